/*
 * Fills and reuses the rows of the gifting tabs. A tab resets its pool, takes a hidden row from
 * it, calls Show to bind an id and text, and then activates the row itself. The avatar is set
 * separately through SetAvatar, and SetState decides whether the button, the busy mark or the sent
 * mark is visible.
 */
#include "game/social/GiftFriendItem.h"

#include "engine/render/Sprite.h"
#include "game/core/Logger.h"
#include "game/social/SocialText.h"

namespace capshot {

namespace {
// Reads the length of the first UTF-8 character from its lead byte, so a multi-byte letter is not
// cut: 0x41 takes 1 byte, 0xE4 takes 3. The min keeps a cut-off name in bounds.
std::string FirstLetter(const std::string& name) {
  if (name.empty()) return "?";
  const auto lead = static_cast<unsigned char>(name[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  return name.substr(0, std::min(length, name.size()));
}
}  // namespace

void GiftFriendItem::Show(const std::string& id, const std::string& name, const std::string& detail) {
  itemID = id;
  const std::string shown = SocialText::Plain(name, SocialText::kNameLength);
  if (PlayerName) PlayerName->SetText(shown);
  if (Initial) {
    Initial->SetText(FirstLetter(shown));
    Initial->gameObject().SetActive(true);
  }
  if (Detail) {
    Detail->SetText(SocialText::Plain(detail, SocialText::kMessageLength));
    Detail->gameObject().SetActive(!detail.empty());
  }
  // A reused row may still carry the last person's picture, so the plain panel stands in until
  // SetAvatar.
  if (Avatar) Avatar->SetSprite(engine::Sprite::Art("ui/panel_dark"));
  SetState(State::Ready);
}

void GiftFriendItem::SetAvatar(const Texture2D& texture) {
  if (!texture || !Avatar) return;
  Avatar->SetSprite(engine::Sprite::FromImage(texture, "avatar_" + itemID));
  Avatar->SetType(engine::ImageType::Simple);
  Avatar->SetColor(engine::Color::White());
  if (Initial) Initial->gameObject().SetActive(false);
}

void GiftFriendItem::SetState(State state) {
  state_ = state;
  if (button) button->SetActive(state == State::Ready);
  if (busyMark) busyMark->SetActive(state == State::Sending);
  if (sentMark) sentMark->SetActive(state == State::Sent);
}

void GiftFriendItem::OnClickButton() {
  if (ButtonCallback) ButtonCallback(this);
}

void GiftRowPool::Reset() {
  for (const auto& item : poolItems)
    if (GiftFriendItem* row = item.get()) row->gameObject().SetActive(false);
}

GiftFriendItem* GiftRowPool::Get(engine::World& world) {
  // Hidden means free: the caller must activate the row before the next Get, or the same row is
  // handed out twice.
  for (const auto& item : poolItems)
    if (GiftFriendItem* row = item.get(); row && !row->gameObject().activeSelf()) return row;
  if (!itemTemplate || !content) {
    Logger::Error("a gifting tab has no row template", "[Gifting]");
    return nullptr;
  }
  engine::GameObject* made = world.Instantiate(itemTemplate, content);
  GiftFriendItem* row = made ? made->GetComponent<GiftFriendItem>() : nullptr;
  if (!row) {
    Logger::Error("the gifting row template made no row", "[Gifting]");
    return nullptr;
  }
  // Starts hidden like a reused row, so ShownCount leaves it out until the caller has filled and
  // activated it.
  made->SetActive(false);
  poolItems.emplace_back(row);
  return row;
}

int GiftRowPool::ShownCount() const {
  int n = 0;
  for (const auto& item : poolItems)
    if (GiftFriendItem* row = item.get(); row && row->gameObject().activeSelf()) ++n;
  return n;
}

}  // namespace capshot
