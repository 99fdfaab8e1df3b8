// The connect and invite rewards through the real scene and a scripted social network.
#include <gtest/gtest.h>

#include "SocialTestScene.h"
#include "engine/ui/Button.h"
#include "game/boot/TarvockPopUp.h"
#include "game/core/OfflineData.h"
#include "game/progress/CurrencyManager.h"
#include "game/social/FBManager.h"
#include "game/social/FacebookManager.h"
#include "game/social/SocialChannels.h"
#include "game/social/SocialIds.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace capshot::test {
namespace {

using Outcome = platform::ScriptedSocialSdk::Outcome;

// 2026-12-30 12:00 UTC and the days around it.
constexpr std::int64_t kDec30 = 1798632000;
// Seconds in a day. 1798632000 is 20817 whole days and 43200 seconds, so adding multiples of this
// to kDec30 stays at noon UTC, well away from a change of day.
constexpr std::int64_t kDay = 86400;

// Counts lines, not occurrences: a line that holds the text twice still adds one. Tag and message
// are joined with nothing between them, so the text may lie in either.
int CountLines(const LogCapture& log, const std::string& text) {
  int n = 0;
  for (const auto& line : log.Lines()) n += (line.tag + line.message).find(text) != std::string::npos;
  return n;
}

class FacebookRewardsTest : public ::testing::Test {
 protected:
  // The clocks capture the fixture and read `now` at each call, so a test that sets `now` moves
  // all three together. The friends given here stand until a test scripts others.
  void SetUp() override {
    scene = std::make_unique<SocialTestScene>(dir.File("data"));
    social = scene->social;
    social->clock = [this] { return now; };
    FacebookManager::Instance()->clock = [this] { return now; };
    FBManager::Instance()->clock = [this] { return now; };
    social->script.friendList = {{"2001", "Robin", ""}, {"2002", "Sam", ""}, {"2003", "Kai", ""}};
  }
  int Gems() { return CurrencyManager::Instance()->GetCurrencyValue(CurrencyEnum::Type::Gems); }
  // The ASSERT leaves only this helper, so a missing button is reported but the test runs on. The
  // three frames let what the click started go on before the caller checks anything.
  void Click(const char* name) {
    engine::GameObject* o = scene->Find(name);
    ASSERT_NE(o, nullptr) << name;
    o->GetComponent<engine::Button>()->onClick().Invoke();
    scene->world().RunFrames(3);
  }
  // False both when no popup exists and when its panel is hidden, so it can be asked at any
  // moment.
  bool ErrorShown() {
    TarvockPopUp* popup = TarvockPopUp::Instance();
    return popup && popup->_panelErrorFB && popup->_panelErrorFB->activeSelf();
  }
  // Scripts whom the invite will report before the click that asks for it; the other order would
  // use the previous list.
  void Invite(std::vector<std::string> ids) {
    social->script.invited = std::move(ids);
    Click("FacebookInvite");
  }
  // Writes the record of a payment made at `at` without paying any gems. The value under the
  // "week" suffix is a day number, not a week. The key is dereferenced unchecked, so pass only ids
  // of digits.
  void Reward(const std::string& friendId, std::int64_t at) {
    OfflineData::SetBool(*SocialIds::FriendKey(friendId), true);
    OfflineData::SetInt(*SocialIds::FriendKey(friendId) + "week",
                        static_cast<int>(FacebookManager::DayOf(at)));
  }

  // Members are destroyed in reverse order: the scene goes before the directory its data lies in
  // and before the log. `social` is a borrowed pointer taken from the scene.
  LogCapture log;
  TempDir dir;
  std::unique_ptr<SocialTestScene> scene;
  platform::ScriptedSocialSdk* social = nullptr;
  std::int64_t now = kDec30;
};

TEST_F(FacebookRewardsTest, ConnectPaysAHundredGemsOnceAndLogInAgainPaysNothing) {
  const int before = Gems();
  int rewards = 0, logins = 0;
  auto* listener = scene->world().scene().CreateObject("Listener")->AddComponent<IntEventListener>();
  listener->Event = &SocialChannels::Instance().GemRewardEvent;
  listener->Response.push_back([&](int gem) { rewards += gem; });
  engine::GameObject* loginObject = scene->world().scene().CreateObject("Login");
  // Kept inactive while the listener gets its event and response, so both are in place when the
  // object is switched on.
  loginObject->SetActive(false);
  auto* loginListener = loginObject->AddComponent<BasicEventListener>();
  loginListener->Event = &SocialChannels::Instance().LoginSuccessEvent;
  loginListener->Response.push_back([&] { ++logins; });
  loginObject->SetActive(true);
  scene->world().RunFrames(2);

  Click("FacebookConnect");
  EXPECT_EQ(Gems(), before + 100);
  EXPECT_EQ(rewards, 100);
  EXPECT_TRUE(OfflineData::GetBool("fbconnect"));
  // The day is stored beside the flag, under the same key with "week" added, as for the friends.
  EXPECT_EQ(OfflineData::GetInt("fbconnectweek"), FacebookManager::DayOf(now));
  EXPECT_EQ(logins, 1);  // the rest of the game hears of this login too
  ASSERT_EQ(social->loginPermissions.size(), 1u);
  EXPECT_EQ(social->loginPermissions[0], FBManager::Permissions());

  FBManager::Instance()->onFacebookLogoutRequest();
  EXPECT_FALSE(social->IsLoggedIn());
  Click("FacebookConnect");  // logs in again
  EXPECT_TRUE(social->IsLoggedIn());
  EXPECT_EQ(Gems(), before + 100);
  Click("FacebookConnect");  // tapped while logged in
  EXPECT_EQ(Gems(), before + 100);
  EXPECT_EQ(rewards, 100);
  // Three clicks but two logins: the first, and the one after the logout. The click made while
  // logged in starts none.
  EXPECT_EQ(social->loginCalls, 2);
}

TEST_F(FacebookRewardsTest, ACancelledOrFailedConnectPaysNothing) {
  const int before = Gems();
  // The outcomes run one after another in one scene, and the gems are compared once at the end, so
  // a payment by any of them would show. NeverCallBack is last because nothing ends its login.
  for (Outcome outcome : {Outcome::Cancel, Outcome::Fail, Outcome::NeverCallBack}) {
    social->script.login = outcome;
    Click("FacebookConnect");
  }
  EXPECT_EQ(Gems(), before);
  EXPECT_FALSE(OfflineData::GetBool("fbconnect"));
  EXPECT_TRUE(log.Contains("User cancelled login"));
}

TEST_F(FacebookRewardsTest, ThreeInvitesWithOneFriendInsideTheLimitPayTwentyAndShowTheErrorOnce) {
  social->StartLoggedIn();
  // Two days back is still inside the limit, so of the three friends invited below only 2001 and
  // 2003 pay: 2 x 10 = 20.
  Reward("2002", now - 2 * kDay);
  const int before = Gems();
  Invite({"2001", "2002", "2003"});
  EXPECT_EQ(Gems(), before + 20);
  EXPECT_TRUE(ErrorShown());
  EXPECT_EQ(CountLines(log, "Show Error FB invite"), 1);
  EXPECT_TRUE(OfflineData::GetBool(*SocialIds::FriendKey("2001")));
  // A payment stamps the day it was made. A blocked invite must leave the old stamp alone, or
  // repeated tries would keep pushing the next payment away.
  EXPECT_EQ(OfflineData::GetInt(*SocialIds::FriendKey("2003") + "week"), FacebookManager::DayOf(now));
  // The friend paid two days ago keeps the day of that payment.
  EXPECT_EQ(OfflineData::GetInt(*SocialIds::FriendKey("2002") + "week"),
            FacebookManager::DayOf(now - 2 * kDay));
}

TEST_F(FacebookRewardsTest, TheInviteLimitCountsWholeDaysAcrossANewYear) {
  social->StartLoggedIn();
  struct Case {
    std::int64_t rewardedAt, invitedAt;
    bool paid;
  };
  // Rewarded on 30 December: blocked on the 31st and on 1 January, paid again on 2 January; day 10 and
  // day 13 of a year are three days apart and both paid; a day stored in the future blocks nothing.
  const Case cases[] = {{kDec30, kDec30 + kDay, false},
                        {kDec30, kDec30 + 2 * kDay, false},
                        {kDec30, kDec30 + 3 * kDay, true},
                        {kDec30 + 10 * kDay, kDec30 + 13 * kDay, true},
                        {kDec30 + 30 * kDay, kDec30 + 40 * kDay, true},
                        {kDec30 + 5 * kDay, kDec30, true}};
  // One scene serves all cases. Reward overwrites the friend's flag and day each time, so a
  // payment in one case cannot decide the next. `now` also moves backwards: the last case returns
  // to 30 December with a stored day five days ahead.
  for (const Case& c : cases) {
    Reward("2001", c.rewardedAt);
    now = c.invitedAt;
    const int before = Gems();
    Invite({"2001"});
    // Gems pile up over the cases, so each one compares its own difference. The two times are
    // printed to tell which case failed.
    EXPECT_EQ(Gems() - before, c.paid ? 10 : 0) << c.rewardedAt << " " << c.invitedAt;
  }
}

TEST_F(FacebookRewardsTest, AFriendIdThatIsNotDigitsNeverBecomesAKey) {
  social->StartLoggedIn();
  // Stored as false on purpose: the key then exists, and the check at the end would notice an
  // invite that turned it true.
  OfflineData::SetBool("fbconnect", false);
  const int before = Gems();
  // The last id is made of full-width digits, which look like numbers but are several bytes each
  // in UTF-8 and not the characters 0 to 9.
  const std::vector<std::string> bad = {"../x", "1;DROP", "fbconnect", "", "12 34", "１２"};
  Invite(bad);
  EXPECT_EQ(Gems(), before);
  for (const std::string& id : bad) {
    // The empty id and "fbconnect" are let through here, the latter because this test stored that
    // key itself. The two checks below cover them: "fbconnectweek" and the bare prefix must not
    // exist either.
    EXPECT_FALSE(OfflineData::ContainsKey(id) && !id.empty() && id != "fbconnect") << id;
    EXPECT_FALSE(OfflineData::ContainsKey(id + "week")) << id;
    EXPECT_FALSE(OfflineData::ContainsKey(std::string(SocialIds::kFriendKeyPrefix) + id)) << id;
  }
  EXPECT_FALSE(OfflineData::GetBool("fbconnect"));  // an invited "fbconnect" cannot pay the connect
  // A friend key of digits can never be any other key of the game.
  EXPECT_EQ(*SocialIds::FriendKey("2001"), "fbfriend_2001");
}

TEST_F(FacebookRewardsTest, AFriendListWithABadIdLeavesItOut) {
  social->StartLoggedIn();
  // Bad ids stand before and after the good one, so the list must skip them and go on, not stop at
  // the first.
  social->script.friendList = {{"../x", "Sneaky", ""}, {"2001", "Robin", ""}, {"1;DROP", "Bobby", ""}};
  std::vector<std::string> ids;
  FBManager::Instance()->RequestFriendList([&](const std::vector<UserProfilePtr>& list) {
    for (const auto& p : list) ids.push_back(p->Id);
  });
  scene->world().RunFrames(3);
  EXPECT_EQ(ids, (std::vector<std::string>{"2001"}));
  // Leaving an id out of the list is not enough: it must not be found by lookup either.
  EXPECT_EQ(FBManager::Instance()->GetFriend("../x"), nullptr);
}

TEST_F(FacebookRewardsTest, InviteWhileLoggedOutOrCancelledPaysNothing) {
  const int before = Gems();
  Invite({"2001"});  // logged out: no request at all
  EXPECT_TRUE(social->inviteMessages.empty());
  social->StartLoggedIn();
  social->script.invite = Outcome::Cancel;
  Invite({"2001"});
  // Exactly one message: the logged-out try sent none, and this one did reach the network. The
  // missing payment is therefore due to the cancel and not to a request that was never made.
  EXPECT_EQ(social->inviteMessages, (std::vector<std::string>{"Invite friend get more fun!!!"}));
  EXPECT_EQ(Gems(), before);
  EXPECT_TRUE(log.Contains("User cancel invite friend"));
}

}  // namespace
}  // namespace capshot::test
