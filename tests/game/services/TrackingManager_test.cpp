// Event tracking without a backend: stamping, the queue bound, sessions, the social SDK, the saved queue.
#include "game/services/TrackingManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "game/core/OfflineData.h"
#include "game/core/SaveString.h"
#include "game/core/Utils.h"
#include "game/services/EventsDef.h"
#include "platform/social/RecordingSocialAnalytics.h"
#include "platform/social/SocialAnalytics.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

namespace capshot::test {
namespace {

using platform::RecordingSocialAnalytics;
using Clock = std::chrono::system_clock;

// Members are built in the order they are declared, so the game world exists before the recorder
// is installed. Install takes ownership of the recorder, and `social` is a reference kept to read
// what reached it. The manager itself is looked up through Instance() on each call and never
// stored.
class TrackingManagerTest : public ::testing::Test {
 protected:
  TrackingManager& Tracking() { return *TrackingManager::Instance(); }
  // Keeps queue order, so one comparison checks both which events are there and which is oldest.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& e : Tracking().Queue()) names.push_back(e.eventName);
    return names;
  }

  GameWorld game;
  LogCapture log;
  RecordingSocialAnalytics& social =
      platform::SocialAnalytics::Install(std::make_unique<RecordingSocialAnalytics>());
};

TEST_F(TrackingManagerTest, EventsAreStampedWithTimeSessionConfigurationAndVersion) {
  // Stored before the manager is initialised, so the first event carries cfg-7 although SetCFGID
  // has not been called yet.
  OfflineData::SetString(SaveString::CFGID, "cfg-7");
  GameInfo info;
  info.buildVersion = "1.4.2";
  info.buildNumber = "31";
  Tracking().Initialize(info);
  // The stamp is bracketed by a reading before the send and one after it. Both bounds allow
  // equality, because the readings can fall on the same tick.
  const std::int64_t before = Utils::GetTimeStamp();
  Tracking().SendEvent(EventsDef::LOADING_START);
  // Changed between the two sends: the id is copied into an event when it is sent, so the first
  // keeps cfg-7 and only the second gets cfg-8.
  Tracking().SetCFGID("cfg-8");
  Tracking().SendEvent(EventsDef::Numbered(EventsDef::COMPLETED_LEVEL_, 12), "3");
  ASSERT_EQ(Tracking().Queue().size(), 2u);
  // These refer into the queue itself, so no event may be sent while they are in use.
  const TrackingEvent& first = Tracking().Queue()[0];
  const TrackingEvent& second = Tracking().Queue()[1];
  EXPECT_EQ(first.eventName, "loading_start");
  EXPECT_EQ(first.value, "");
  EXPECT_GE(first.timeInMs, before);
  EXPECT_LE(first.timeInMs, Utils::GetTimeStamp());
  EXPECT_EQ(first.id.size(), 36u);
  EXPECT_EQ(first.cfgId, "cfg-7");
  // The build version and build number are joined with a hyphen: "1.4.2" and "31" give "1.4.2-31".
  EXPECT_EQ(first.appVersion, "1.4.2-31");
  EXPECT_EQ(second.eventName, "completed_level_12");
  EXPECT_EQ(second.value, "3");
  EXPECT_EQ(second.cfgId, "cfg-8");
  EXPECT_EQ(second.id, first.id);
  EXPECT_TRUE(log.Contains("[TrackingManager]Send event: loading_start"));
  // A short queue waits for more.
  EXPECT_TRUE(Tracking().IsWaiting());
}

TEST_F(TrackingManagerTest, WithoutAStoredIdTheConfigurationIsLocal) {
  Tracking().SendEvent("a");
  EXPECT_EQ(Tracking().Queue()[0].cfgId, "localConfig");
}

TEST_F(TrackingManagerTest, The501stEventPushesOutTheOldest) {
  // Sends e0 to e500, one more than the queue holds, so e0 is dropped and e1 becomes the front.
  for (int i = 0; i < 501; ++i) Tracking().SendEvent("e" + std::to_string(i));
  ASSERT_EQ(Tracking().Queue().size(), TrackingManager::MAX_QUEUE);
  EXPECT_EQ(Tracking().Queue().front().eventName, "e1");
  EXPECT_EQ(Tracking().Queue().back().eventName, "e500");
  // Once the queue is full, each new event costs exactly one old one: e501 comes in and e1 goes
  // out.
  Tracking().SendEvent("e501");
  EXPECT_EQ(Tracking().Queue().front().eventName, "e2");
}

TEST_F(TrackingManagerTest, APauseOfMoreThanAMinuteStartsANewSession) {
  Clock::time_point now = Clock::now();
  // The lambda reads `now` by reference, so adding to `now` below moves the manager's clock and no
  // test time is spent waiting.
  Tracking().SetClock([&now] { return now; });
  Tracking().SendEvent("a");
  const std::string first = Tracking().Queue().back().id;

  game->SendPause(true);
  // One second short of the minute, so the session id must survive the resume.
  now += std::chrono::seconds(59);
  game->SendPause(false);
  Tracking().SendEvent("b");
  EXPECT_EQ(Tracking().Queue().back().id, first);

  game->SendPause(true);
  // Each pause is measured from its own start. This one lasts 61 seconds and is over the limit by
  // itself, without the earlier 59.
  now += std::chrono::seconds(61);
  game->SendPause(false);
  Tracking().SendEvent("c");
  EXPECT_NE(Tracking().Queue().back().id, first);
  EXPECT_EQ(Tracking().Queue().back().id.size(), 36u);
}

TEST_F(TrackingManagerTest, TheSocialSdkGetsNumbersOnlyWhenTheValueIsOne) {
  Tracking().SendEvent("early");
  EXPECT_TRUE(log.Contains("[TrackingManager]FB NOT READY"));
  EXPECT_TRUE(social.events.empty());

  social.initialized = true;
  Tracking().SendEvent("loading_end", "3.5");
  Tracking().SendEvent("named", "abc");
  Tracking().SendEvent("plain");
  // Three and not four: "early" was sent before the SDK was ready and is not replayed once it is.
  ASSERT_EQ(social.events.size(), 3u);
  EXPECT_EQ(social.events[0].name, "loading_end");
  EXPECT_EQ(social.events[0].valueToSum, std::optional<double>(3.5));
  EXPECT_EQ(social.events[1].valueToSum, std::nullopt);
  EXPECT_EQ(social.events[2].valueToSum, std::nullopt);
  // The backend gets the text either way.
  EXPECT_EQ(Tracking().Queue()[2].value, "abc");

  // The whole text has to be a finite number. A sign or an exponent is fine, while a leading
  // space, trailing letters, "nan" and empty text give no value instead of 0.
  const std::vector<std::pair<std::string, std::optional<double>>> values = {
      {"-2", -2.0},           {"1e3", 1000.0},      {"0", 0.0},
      {"3.5x", std::nullopt}, {" 3", std::nullopt}, {"True", std::nullopt},
      {"nan", std::nullopt},  {"", std::nullopt}};
  for (const auto& [text, number] : values) EXPECT_EQ(TrackingManager::ValueToSum(text), number) << text;
}

TEST_F(TrackingManagerTest, AppActivationInitialisesTheSdkOnce) {
  // Holds the initialisation open, so the second activation call arrives while the first is still
  // in progress.
  social.completeInitAtOnce = false;
  int first = 0;
  int second = 0;
  Tracking().FBAppActive([&] { ++first; });
  Tracking().FBAppActive([&] { ++second; });  // someone already initialises: nothing happens
  EXPECT_EQ(social.initializeCalls, 1);
  EXPECT_TRUE(platform::SocialAnalytics::IsInitStarted());
  EXPECT_EQ(first, 0);
  // Completion runs the callback of the call that started it and reports one activation. The
  // second callback was dropped, not queued, so its count stays 0.
  ASSERT_TRUE(social.CompleteInitialization());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(social.activations, 1);

  // With the SDK ready, the callback runs during the call and initializeCalls does not grow.
  Tracking().FBAppActive([&] { ++second; });
  EXPECT_EQ(second, 1);
  EXPECT_EQ(social.activations, 2);
  // A resume reports activation too.
  game->SendPause(true);
  game->SendPause(false);
  EXPECT_EQ(social.activations, 3);
  EXPECT_EQ(social.initializeCalls, 1);
}

TEST_F(TrackingManagerTest, APauseWritesTheWholeQueueOldestFirst) {
  Tracking().SendEvent("a");
  Tracking().SendEvent("b", "2");
  game->SendPause(true);
  ASSERT_TRUE(Utils::IsSaveFileExist("tracking.bin"));
  TrackingEventList saved = Utils::LoadFile<TrackingEventList>("tracking.bin");
  ASSERT_EQ(saved.events.size(), 2u);
  // Compared with the live queue, which also shows that saving leaves the events in memory.
  EXPECT_EQ(saved.events[0], Tracking().Queue()[0]);
  EXPECT_EQ(saved.events[1], Tracking().Queue()[1]);
}

TEST_F(TrackingManagerTest, AQueueSavedByAnEarlierRunIsReadOnFirstUseAndNotLostByAnEarlyPause) {
  TrackingEventList earlier;
  for (const char* name : {"x", "y", "z"}) earlier.events.push_back({name, "", 1700000000000, "s", "c", "v"});
  // Written before anything in this test touches the manager, since the saved queue is read on
  // first use.
  ASSERT_TRUE(Utils::SaveFile(earlier, "tracking.bin"));
  // The first pause comes before any event of this run.
  game->SendPause(true);
  ASSERT_TRUE(Utils::IsSaveFileExist("tracking.bin"));
  // The pause has to read the old file before saving. Otherwise it would write an empty queue over
  // x, y and z.
  EXPECT_EQ(Names(), (std::vector<std::string>{"x", "y", "z"}));
  // New events go behind the saved ones, which keeps the front the oldest, the one a full queue
  // drops.
  Tracking().SendEvent("w");
  EXPECT_EQ(Names(), (std::vector<std::string>{"x", "y", "z", "w"}));
  EXPECT_TRUE(Utils::IsSaveFileExist("tracking.bin"));  // kept after reading
}

TEST_F(TrackingManagerTest, AnUnreadableSavedQueueIsLoggedAndStartsEmpty) {
  const std::string broken = "\xd9\xd9\xf7 broken";
  // Raw bytes go in directly, not through SaveFile. The stream is a temporary, so the file is
  // closed at the end of this statement, before the first event makes the manager read it.
  std::ofstream(game.dir().path() / "data" / "tracking.bin", std::ios::binary) << broken;
  Tracking().SendEvent("a");
  EXPECT_EQ(Names(), std::vector<std::string>{"a"});
  EXPECT_TRUE(log.ContainsError("[TrackingEvents]: "));
  // What could not be read is kept beside, untouched, before the queue is saved over it.
  game->SendPause(true);
  // Opened as binary so that the comparison with the broken bytes is exact.
  std::ifstream kept(game.dir().path() / "data" / "tracking.bin_backup", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), broken);
  EXPECT_EQ(Utils::LoadFile<TrackingEventList>("tracking.bin").events.size(), 1u);
}

TEST_F(TrackingManagerTest, NothingIsSentOffline) {
  Tracking().SetConnectivitySource([] { return false; });
  Tracking().SetTKUID("someone");
  for (int i = 0; i < 6; ++i) Tracking().SendEvent("e" + std::to_string(i));
  game->RunSeconds(2);
  EXPECT_TRUE(log.ContainsError("Cannot send event when you're offline"));
  // Being offline costs no events: all six stay queued, and the check below shows that no send is
  // left in progress.
  EXPECT_EQ(Tracking().Queue().size(), 6u);
  EXPECT_FALSE(Tracking().IsSendingEvent());
}

}  // namespace
}  // namespace capshot::test
