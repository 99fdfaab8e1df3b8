/*
 * Drives the send tab and the inbox tab. Each Refresh takes a new number, hides the rows and asks
 * for data; the answer builds rows only while the tab is alive and that number is still current.
 * Sending moves a row from Ready to Sending and on to Sent, or back to Ready on failure.
 * Collecting hides the row at once and brings it back if the mark fails. Start has to give the
 * pool its template and parent before a Refresh can make rows.
 */
#include "game/social/GiftingTab.h"

#include "game/core/Logger.h"
#include "game/social/FBManager.h"
#include "game/social/Messenger.h"

namespace capshot {

namespace {
constexpr const char* kGiftingTabTag = "[Gifting]";

// The profile may not have arrived yet (or its answer was refused): the gift still says who sent it.
std::string GiftText(const std::string& name) {
  std::string text = GiftingTab::GIFT_TEXT;
  // The placeholder is three characters long, so "Ann" gives "Ann sent you a gift! Check it out!".
  // GIFT_TEXT must keep its "{0}": without it find returns npos and replace throws.
  text.replace(text.find("{0}"), 3, name.empty() ? std::string("A friend") : name);
  return text;
}
}  // namespace

// ---- Send ----

void GiftingTab::Start() {
  pool_.itemTemplate = ItemTemplate;
  pool_.content = Content;
  isStarted = true;
  Refresh();
}

void GiftingTab::OnEnable() {
  // An enable that comes before Start would find no template in the pool, so the first Refresh is
  // left to Start.
  if (isStarted) Refresh();
}

void GiftingTab::Refresh() {
  // Counted up before the login check, so an answer still on its way is dropped even when this
  // showing turns out to be logged out.
  const std::uint64_t refresh = ++refresh_;
  pool_.Reset();
  FBManager* fb = FBManager::Instance();
  if (!fb || !fb->HasAccessToken()) {
    if (NotLoginContent) NotLoginContent->SetActive(true);
    return;
  }
  if (NotLoginContent) NotLoginContent->SetActive(false);
  fb->RequestFriendList([this, life = life(), refresh](const std::vector<UserProfilePtr>& friends) {
    if (!life->alive || refresh != refresh_) return;
    for (const UserProfilePtr& profile : friends) {
      GiftFriendItem* row = pool_.Get(world());
      // No row for one friend means none for the rest either, so the whole loop ends; the pool has
      // logged the reason.
      if (!row) return;
      row->Show(profile->Id, profile->Name);
      row->ButtonCallback = [this](GiftFriendItem* r) { SendGift(r); };
      const engine::Ref<GiftFriendItem> self(row);
      const std::string id = profile->Id;
      profile->RequestAvatar(
          [self, id](Texture2D texture) {
            // The row may show someone else by now.
            if (GiftFriendItem* r = self.get(); r && r->itemID == id) r->SetAvatar(texture);
          },
          row->life());
      row->gameObject().SetActive(true);
    }
  });
}

void GiftingTab::SendGift(GiftFriendItem* row) {
  if (!row || row->state() != GiftFriendItem::State::Ready) return;
  FBManager* fb = FBManager::Instance();
  Messenger* messenger = Messenger::Instance();
  if (!fb || !messenger || !fb->HasAccessToken()) {
    Logger::Error("a gift needs a login", kGiftingTabTag);
    return;
  }
  // One gift per friend until the list is rebuilt.
  row->SetState(GiftFriendItem::State::Sending);
  const engine::Ref<GiftFriendItem> self(row);
  const std::string to = row->itemID;
  messenger->SendMessage(fb->GetUserID(), to, GiftText(fb->GetUserName()), GIFT_MESSAGE, Messenger::GIFT,
                         [self, to](bool sent) {
                           GiftFriendItem* r = self.get();
                           // After a Refresh the row may hold another friend, or the same one back
                           // at Ready; in both cases this answer changes nothing.
                           if (!r || r->itemID != to || r->state() != GiftFriendItem::State::Sending) return;
                           if (!sent)
                             Logger::Error("the gift did not go out; it can be sent again", kGiftingTabTag);
                           r->SetState(sent ? GiftFriendItem::State::Sent : GiftFriendItem::State::Ready);
                         });
}

// ---- Inbox ----

void GiftsInboxTab::Start() {
  pool_.itemTemplate = InboxItemPref;
  pool_.content = Content;
  isStarted = true;
  Refresh();
}

void GiftsInboxTab::OnEnable() {
  if (isStarted) Refresh();
}

void GiftsInboxTab::ShowEmpty(bool empty) {
  if (EmptyObject) EmptyObject->SetActive(empty);
}

void GiftsInboxTab::Refresh() {
  const std::uint64_t refresh = ++refresh_;
  pool_.Reset();
  FBManager* fb = FBManager::Instance();
  Messenger* messenger = Messenger::Instance();
  // Logged out there is nobody to ask for: the empty state, and no request.
  if (!fb || !messenger || !fb->HasAccessToken()) {
    ShowEmpty(true);
    return;
  }
  // Two answers are awaited in turn, the gifts and then the friends. The tab and the refresh
  // number are checked after each, as another Refresh can come in between.
  messenger->FetchGifts(fb->GetUserID(), [this, life = life(), refresh](bool fetched) {
    if (!life->alive || refresh != refresh_) return;
    if (!fetched) {
      ShowGifts(false);
      return;
    }
    // The senders are looked up among the friends, fetched first when not held yet.
    FBManager* fbNow = FBManager::Instance();
    if (!fbNow) return ShowGifts(false);
    fbNow->RequestFriendList([this, life, refresh](const std::vector<UserProfilePtr>&) {
      if (life->alive && refresh == refresh_) ShowGifts(true);
    });
  });
}

void GiftsInboxTab::ShowGifts(bool fetched) {
  Messenger* messenger = Messenger::Instance();
  FBManager* fb = FBManager::Instance();
  if (!fetched || !messenger || !fb || messenger->GiftCount() == 0) {
    ShowEmpty(true);
    return;
  }
  ShowEmpty(false);
  int shown = 0;
  messenger->ForEachGift([&](const MessageInfo& gift) {
    UserProfilePtr from = fb->GetFriend(gift.fromFacebookId);
    // Returning here skips this gift only; ForEachGift goes on with the next one.
    if (!from) {
      Logger::Warning("Friend null", kGiftingTabTag);
      return;
    }
    GiftFriendItem* row = pool_.Get(world());
    if (!row) return;
    // The row is keyed by the message, not the sender: one friend may have several gifts waiting,
    // and Collect passes this id to MarkRead.
    row->Show(gift.messageId, from->Name, gift.text);
    row->ButtonCallback = [this](GiftFriendItem* r) { Collect(r); };
    const engine::Ref<GiftFriendItem> self(row);
    const std::string id = gift.messageId;
    from->RequestAvatar(
        [self, id](Texture2D texture) {
          if (GiftFriendItem* r = self.get(); r && r->itemID == id) r->SetAvatar(texture);
        },
        row->life());
    row->gameObject().SetActive(true);
    ++shown;
  });
  // Gifts only from strangers leave nothing to collect.
  if (shown == 0) ShowEmpty(true);
}

void GiftsInboxTab::Collect(GiftFriendItem* row) {
  Messenger* messenger = Messenger::Instance();
  if (!row || !messenger) return;
  row->gameObject().SetActive(false);
  const engine::Ref<GiftFriendItem> self(row);
  const std::string id = row->itemID;
  messenger->MarkRead(id, [this, life = life(), self, id](bool marked) {
    if (marked || !life->alive) return;
    // Not marked: the gift is still there to collect.
    Logger::Error("the gift could not be collected; it stays in the inbox", kGiftingTabTag);
    // The row may have been given to another gift by now; its id then differs and it is left as it
    // is.
    if (GiftFriendItem* r = self.get(); r && r->itemID == id) {
      r->gameObject().SetActive(true);
      ShowEmpty(false);
    }
  });
  // Counted after the row was hidden above: with two rows, the first collect leaves 1 and the
  // second leaves 0, which brings up the empty state.
  if (pool_.ShownCount() == 0) ShowEmpty(true);
}

}  // namespace capshot
