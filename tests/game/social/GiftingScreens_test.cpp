// The social screen's tabs through the real scene: the home screen's Friends button, the rows, and the
// development backend behind them.
#include <gtest/gtest.h>

#include "SocialBackendKit.h"
#include "game/looks/CharacterDataController.h"
#include "game/menus/UIManager.h"
#include "game/play/ButtonNotification.h"
#include "game/progress/Constant.h"
#include "game/screens/SocialScreens.h"
#include "game/social/BtnGift.h"
#include "game/social/GiftingTab.h"
#include "game/social/SocialMenu.h"
#include "support/LogCapture.h"

namespace capshot::test {
namespace {

// Hidden rows stay in the pool for reuse and may still carry an old name, so only active ones
// count. Returns null when no shown row matches; callers that use the result directly must first
// wait for the rows.
GiftFriendItem* RowNamed(const GiftRowPool& pool, const std::string& name) {
  for (const auto& item : pool.items())
    if (GiftFriendItem* row = item.get();
        row && row->gameObject().activeSelf() && row->PlayerName->text() == name)
      return row;
  return nullptr;
}

class GiftingScreensTest : public SocialBackendTest {
 protected:
  // Goes through the home screen's button, so that screen must be showing: call Close before
  // opening again. If another menu is on top, the cast gives null, which is reported here and
  // still returned.
  SocialMenu* Open() {
    scene_->Tap(scene_->Find("Friends"));
    scene_->Settle();
    auto* menu = dynamic_cast<SocialMenu*>(UIManager::Instance()->GetCurrentMenu());
    EXPECT_NE(menu, nullptr);
    return menu;
  }
  void Close() {
    UIManager::Instance()->PopMenu();
    scene_->Settle();
  }
  // Waits until the shown tab has `rows` rows.
  bool WaitRows(const GiftRowPool& pool, int rows) {
    // Wants the exact number, so too many rows fail as well as too few. Returns false when the
    // wait runs out.
    return PumpUntil(
        world(), [&] { return pool.ShownCount() == rows; }, 5);
  }
  // Bypasses the screen and uses the Messenger of the game now running, so `from` should be the
  // player last given to Play. A refused send leaves `sent` false and fails when the wait ends.
  void Send(const Person& from, const Person& to) {
    bool sent = false;
    Messenger::Instance()->SendMessage(from.id, to.id, from.name + " sent you a gift! Check it out!",
                                       "1 heart", "gift", [&](bool ok) { sent = ok; });
    ASSERT_TRUE(PumpUntil(
        world(), [&] { return sent; }, 5));
  }
};

TEST_F(GiftingScreensTest, TheSendTabListsTheFriendsAndAGiftReachesTheBackend) {
  Play(kAlex, {kRobin, kSam});
  SocialMenu* menu = Open();
  ASSERT_NE(menu, nullptr);
  const GiftRowPool& pool = menu->sendTab->pool();
  ASSERT_TRUE(WaitRows(pool, 2));
  EXPECT_FALSE(menu->sendTab->NotLoginContent->activeSelf());
  EXPECT_TRUE(menu->logoutButton->activeSelf());
  scene_->Tap(RowNamed(pool, "Robin")->button);
  // The mark appears only after the send is answered, so this also waits until the backend holds
  // the row counted below.
  ASSERT_TRUE(PumpUntil(
      world(), [&] { return RowNamed(pool, "Robin")->sentMark->activeSelf(); }, 5));
  EXPECT_FALSE(RowNamed(pool, "Robin")->button->activeSelf());
  EXPECT_TRUE(RowNamed(pool, "Sam")->button->activeSelf());
  // The two strings have different jobs: `message` carries what is given, `text` is what the
  // receiver reads.
  EXPECT_EQ(Count("from_facebook_id = '1001' AND to_facebook_id = '1002' AND message = '1 heart' AND "
                  "text = 'Alex sent you a gift! Check it out!'"),
            1);
  // Shown again: the list is rebuilt and Robin can be sent another gift; the rows are reused.
  const size_t made = pool.items().size();
  Close();
  menu = Open();
  // `pool` is still the reference taken at the first opening, so these checks rely on the menu
  // object outliving Close.
  ASSERT_TRUE(WaitRows(pool, 2));
  EXPECT_TRUE(RowNamed(pool, "Robin")->button->activeSelf());
  EXPECT_FALSE(RowNamed(pool, "Robin")->sentMark->activeSelf());
  // An unchanged size shows that the second opening filled the old rows instead of making two
  // more.
  EXPECT_EQ(pool.items().size(), made);
}

TEST_F(GiftingScreensTest, ARefusedSendGivesTheButtonBack) {
  Play(kAlex, {kRobin});
  // Only the send path is made to fail, so the friend rows still load as usual.
  server_->SetForcedStatusForPath("player/messages/send", 500);
  SocialMenu* menu = Open();
  const GiftRowPool& pool = menu->sendTab->pool();
  ASSERT_TRUE(WaitRows(pool, 1));
  GiftFriendItem* robin = RowNamed(pool, "Robin");
  scene_->Tap(robin->button);
  // Read before any pumping: the button must be gone while the answer is pending, or a second tap
  // could send twice.
  EXPECT_EQ(robin->state(), GiftFriendItem::State::Sending);
  EXPECT_FALSE(robin->button->activeSelf());
  // Waits for any way out of Sending and leaves it to the checks below to say which one it was.
  ASSERT_TRUE(PumpUntil(
      world(), [&] { return robin->state() != GiftFriendItem::State::Sending; }, 5));
  EXPECT_TRUE(robin->button->activeSelf());
  EXPECT_FALSE(robin->sentMark->activeSelf());
  // "1 = 1" matches every message, so the refused send left nothing behind. After the retry the
  // same count must be exactly one.
  EXPECT_EQ(Count("1 = 1"), 0);
  // The backend is back: the same button sends.
  server_->SetForcedStatusForPath("player/messages/send", 0);
  scene_->Tap(robin->button);
  ASSERT_TRUE(PumpUntil(
      world(), [&] { return robin->sentMark->activeSelf(); }, 5));
  EXPECT_EQ(Count("1 = 1"), 1);
}

TEST_F(GiftingScreensTest, TheInboxShowsGiftsFromFriendsOnlyAndCollectingMarksThemRead) {
  Play(kAlex, {kRobin});
  // Each Play replaces the game and its installation, while the backend keeps running. The gifts
  // reach Robin only through its database.
  Send(kAlex, kRobin);
  Play(kSam, {kRobin});
  Send(kSam, kRobin);
  Play(kRobin, {kAlex});  // Sam is no friend of Robin's
  SocialMenu* menu = Open();
  menu->ShowTab(SocialMenu::Tab::Inbox);
  const GiftRowPool& pool = menu->inboxTab->pool();
  ASSERT_TRUE(WaitRows(pool, 1));
  EXPECT_FALSE(menu->inboxTab->EmptyObject->activeSelf());
  GiftFriendItem* row = RowNamed(pool, "Alex");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Detail->text(), "Alex sent you a gift! Check it out!");
  // Sam's gift is fetched too and dropped when no friend matches its sender. The log line shows it
  // was met and skipped, not just absent.
  EXPECT_TRUE(log_.Contains("Friend null"));
  // Copied before the tap, because the row is hidden by it and may be given to another gift later.
  const std::string id = row->itemID;
  scene_->Tap(row->button);
  EXPECT_FALSE(row->gameObject().activeSelf());
  // Shown again while the mark is on its way: the gift being collected is not offered again.
  menu->ShowTab(SocialMenu::Tab::Send);
  menu->ShowTab(SocialMenu::Tab::Inbox);
  EXPECT_EQ(pool.ShownCount(), 0);
  // A finished mark makes the held list stale. Waiting for that ensures the next showing asks the
  // backend again.
  ASSERT_TRUE(PumpUntil(
      world(), [&] { return !Messenger::Instance()->AreMessagesFetched(); }, 5));
  EXPECT_EQ(Count("message_id = '" + id + "' AND state = 'read'"), 1);
  scene_->Settle();
  // Shown again: the gift from Sam is all that is left, and it is nobody's the player knows.
  menu->ShowTab(SocialMenu::Tab::Send);
  menu->ShowTab(SocialMenu::Tab::Inbox);
  ASSERT_TRUE(PumpUntil(
      world(), [&] { return menu->inboxTab->EmptyObject->activeSelf(); }, 5));
  EXPECT_EQ(pool.ShownCount(), 0);
  // The gift from a stranger is hidden, never marked: of the two messages one is read and Sam's
  // stays unread.
  EXPECT_EQ(Count("state = 'unread'"), 1);
}

TEST_F(GiftingScreensTest, LoggingInFromTheScreenShowsTheFriends) {
  Play(kAlex, {kRobin, kSam}, false);
  SocialMenu* menu = Open();
  EXPECT_TRUE(menu->sendTab->NotLoginContent->activeSelf());
  EXPECT_EQ(menu->sendTab->pool().ShownCount(), 0);
  ASSERT_TRUE(menu->loginButton->activeSelf());
  // The screen stays open throughout, so the tab itself must react to the login and later to the
  // logout.
  scene_->Tap(menu->loginButton);
  ASSERT_TRUE(WaitRows(menu->sendTab->pool(), 2));
  EXPECT_FALSE(menu->sendTab->NotLoginContent->activeSelf());
  EXPECT_TRUE(menu->logoutButton->activeSelf());
  scene_->Tap(menu->logoutButton);
  scene_->Settle();
  EXPECT_TRUE(menu->sendTab->NotLoginContent->activeSelf());
  EXPECT_EQ(menu->sendTab->pool().ShownCount(), 0);
  EXPECT_TRUE(menu->loginButton->activeSelf());
}

// A logged-out inbox asks nobody.
TEST(GiftingInboxTest, LoggedOutTheInboxShowsItsEmptyStateWithoutAskingTheBackend) {
  RecordingServer server({{200, "[]"}});
  TempDir dir;
  SocialSceneOptions options;
  options.backendBase = server.Base();
  SocialTestScene scene(dir.File("data"), options);
  auto* menu = SocialScreens::Open(scene.world());
  ASSERT_NE(menu, nullptr);
  scene.Settle();
  menu->ShowTab(SocialMenu::Tab::Inbox);
  // Gives a stray request time to arrive; a count of zero taken at once would prove little.
  scene.Settle(1);
  EXPECT_TRUE(menu->inboxTab->EmptyObject->activeSelf());
  // Counts only paths that begin with "/player/messages"; other requests of the game are not
  // recorded.
  EXPECT_EQ(server.Count(), 0u);
}

TEST(GiftButtonTest, ItShowsALockedFaceAndKeepsItsPictureWhenNoneIsLocked) {
  TempDir dir;
  SocialTestScene scene(dir.File("data"));
  CharacterDataController* looks = CharacterDataController::Instance();
  ASSERT_TRUE(looks && looks->loadingComplete);
  engine::GameObject* gift = scene.Find("Gift");
  ASSERT_NE(gift, nullptr);
  auto* button = gift->GetComponent<BtnGift>();
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->ShowLockedFace());
  bool locked = false;
  // A face must match the shown id and be locked as well, so showing an unlocked one leaves this
  // false.
  for (const FaceData& face : looks->GetFaces()) locked |= face.itemID == button->shownFace() && !face.unlock;
  EXPECT_TRUE(locked);
  const engine::Sprite before = button->i_face->sprite();
  // Taken by reference so the change reaches the controller's own faces; with copies the button
  // would still find a locked one.
  for (FaceData& face : looks->GetFaces()) face.unlock = true;
  // Created only now, so it hears the second call alone.
  LogCapture log;
  EXPECT_FALSE(button->ShowLockedFace());
  EXPECT_TRUE(log.Contains("No sprite: "));
  EXPECT_EQ(button->i_face->sprite().name(), before.name());
}

TEST(ShopNotificationTest, TheMarkerShowsExactlyWhileAnUnlockedItemWaits) {
  engine::World world;
  engine::GameObject* shop = world.scene().CreateObject("Shop");
  engine::GameObject* marker = world.scene().CreateObject("Marker", shop);
  // Inactive while the component is added, so `badge` is set before the shop is first switched on.
  shop->SetActive(false);
  shop->AddComponent<BtnShopNotication>()->badge = marker;
  // -1 means no item waits, while 0 is a real item and must show the marker. The closing -1 checks
  // that a marker once shown is hidden again.
  for (int last : {-1, 0, 3, -1}) {
    Constant::lastUnlockItem = last;
    shop->SetActive(true);
    EXPECT_EQ(marker->activeSelf(), last >= 0) << last;
    // Switched off so that the next round's activation is a real change; the marker is refreshed
    // then, not when the value is set.
    shop->SetActive(false);
  }
  // The value is static and outlives this world, so it is put back for the tests that follow.
  Constant::ResetSwitches();
}

}  // namespace
}  // namespace capshot::test
