#pragma once

#include <cstdint>

#include "engine/core/Engine.h"
#include "game/social/GiftFriendItem.h"

namespace capshot {

// The send tab of the social screen: one row per friend who plays, each with a button that sends that
// friend a gift. Rebuilt each time it is shown, so a friend sent to shows the button again; logged
// out, it shows `NotLoginContent` instead. A gift on its way shows the row busy; a refused one gives
// the button back, a delivered one shows "Sent!".
class GiftingTab : public engine::Component {
 public:
  static constexpr const char* GIFT_TEXT = "{0} sent you a gift! Check it out!";
  static constexpr const char* GIFT_MESSAGE = "1 heart";

  // Authored.
  engine::Template ItemTemplate;
  engine::GameObject* Content = nullptr;
  engine::GameObject* NotLoginContent = nullptr;

  void Refresh();
  void SendGift(GiftFriendItem* row);
  const GiftRowPool& pool() const { return pool_; }
  bool IsStarted() const { return isStarted; }

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  GiftRowPool pool_;
  bool isStarted = false;
  std::uint64_t refresh_ = 0;  // an answer for an earlier showing is dropped
};

// The inbox tab: one row per gift from a friend, each with a collect button; `EmptyObject` when there
// is nothing to collect (logged out, a failed fetch, no gifts, or gifts only from strangers).
class GiftsInboxTab : public engine::Component {
 public:
  // Authored.
  engine::Template InboxItemPref;
  engine::GameObject* Content = nullptr;
  engine::GameObject* EmptyObject = nullptr;

  void Refresh();
  void Collect(GiftFriendItem* row);
  const GiftRowPool& pool() const { return pool_; }

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  void ShowGifts(bool fetched);
  void ShowEmpty(bool empty);

  GiftRowPool pool_;
  bool isStarted = false;
  std::uint64_t refresh_ = 0;
};

}  // namespace capshot
