#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Life.h"
#include "game/core/Texture2D.h"

namespace capshot {

// One user of the social network, with a picture that arrives later.
class UserProfile {
 public:
  using AvatarCallback = std::function<void(Texture2D)>;

  UserProfile(std::string id, std::string name, std::string photoUrl)
      : Id(std::move(id)), Name(std::move(name)), PhotoURL(std::move(photoUrl)) {}

  std::string Id;
  std::string Name;
  std::string PhotoURL;

  // At once when the picture is here; otherwise queued until SetAvatar, each callback called once, in
  // order. A callback with an owner (a row, a screen) is dropped once that owner has gone.
  void RequestAvatar(AvatarCallback callback, engine::LifeToken owner = nullptr);
  void SetAvatar(Texture2D texture);
  const Texture2D& avatar() const { return _avatar; }
  std::size_t WaitingCallbacks() const { return requestTextureCallbacked.size(); }

 private:
  struct Waiting {
    AvatarCallback callback;
    engine::LifeToken owner;
    bool owned = false;
  };
  Texture2D _avatar;
  std::vector<Waiting> requestTextureCallbacked;
};

using UserProfilePtr = std::shared_ptr<UserProfile>;

}  // namespace capshot
