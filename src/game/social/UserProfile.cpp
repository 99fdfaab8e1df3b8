#include "game/social/UserProfile.h"

#include <utility>

namespace capshot {

void UserProfile::RequestAvatar(AvatarCallback callback, engine::LifeToken owner) {
  if (!callback) return;
  if (_avatar) {
    callback(_avatar);
    return;
  }
  const bool owned = owner != nullptr;
  requestTextureCallbacked.push_back({std::move(callback), std::move(owner), owned});
}

void UserProfile::SetAvatar(Texture2D texture) {
  _avatar = std::move(texture);
  if (!_avatar) return;
  // Taken out first: a callback may ask again, and that one is answered at once.
  std::vector<Waiting> waiting = std::exchange(requestTextureCallbacked, {});
  for (Waiting& w : waiting)
    if (!w.owned || (w.owner && w.owner->alive)) w.callback(_avatar);
}

}  // namespace capshot
