#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Texture2D.h"

namespace capshot {

// One row of the gifting tabs: a friend's picture and name and the row's button (send in the send tab,
// collect in the inbox). `itemID` is the friend's id in the send tab and the message id in the inbox.
class GiftFriendItem : public engine::Component {
 public:
  enum class State { Ready, Sending, Sent };

  // Authored.
  engine::Text* PlayerName = nullptr;
  engine::Image* Avatar = nullptr;
  engine::Text* Initial = nullptr;  // the name's first letter, until the picture arrives
  engine::Text* Detail = nullptr;   // the gift's words (inbox), empty in the send tab
  engine::GameObject* button = nullptr;
  engine::GameObject* sentMark = nullptr;  // "Sent!" once a gift went out
  engine::GameObject* busyMark = nullptr;  // while a gift is on its way

  std::string itemID;
  std::function<void(GiftFriendItem*)> ButtonCallback;

  // The row for one person: names are another player's text, shown plain and capped.
  void Show(const std::string& id, const std::string& name, const std::string& detail = "");
  void SetAvatar(const Texture2D& texture);
  void SetState(State state);
  State state() const { return state_; }
  void OnClickButton();

 private:
  State state_ = State::Ready;
};

// The rows of a tab, made from one template and reused: a reset hides them all; a row is the first
// hidden one in the order they were made, or a new one under `content`.
class GiftRowPool {
 public:
  engine::Template itemTemplate;
  engine::GameObject* content = nullptr;

  void Reset();
  GiftFriendItem* Get(engine::World& world);
  const std::vector<engine::Ref<GiftFriendItem>>& items() const { return poolItems; }
  int ShownCount() const;

 private:
  std::vector<engine::Ref<GiftFriendItem>> poolItems;
};

}  // namespace capshot
