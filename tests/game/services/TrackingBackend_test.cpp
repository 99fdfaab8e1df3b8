// Event tracking against the development backend over loopback.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "ServicesTestKit.h"
#include "game/services/DeviceInfo.h"
#include "game/services/TrackingManager.h"

namespace capshot::test {
namespace {

class TrackingBackendTest : public BackendFixture {
 protected:
  void SetUp() override {
    BackendFixture::SetUp();
    StartBackend();
  }

  // The identity from the backend, as the boot sequence obtains it.
  std::string Identity() {
    bool ended = false;
    std::string id;
    world().tasks().Start(Authenticating(id, ended));
    EXPECT_TRUE(PumpUntil(world(), [&] { return ended; }));
    EXPECT_FALSE(id.empty());
    return id;
  }
  engine::Task Authenticating(std::string& id, bool& ended) {
    co_await DeviceInfo::Instance().RequestingTKUID(Info(), [&id](const std::string& got) { id = got; });
    ended = true;
  }

  TrackingManager& Tracking() {
    TrackingManager& tracking = *TrackingManager::Instance();
    tracking.Initialize(Info());
    return tracking;
  }
  void Send(int from, int to) {
    for (int i = from; i <= to; ++i) Tracking().SendEvent("e" + std::to_string(i), std::to_string(i));
  }
  long long Stored() const { return Count("events"); }
  std::vector<std::string> StoredNames() const { return Texts("SELECT event_name FROM events ORDER BY id"); }
  std::vector<std::string> QueuedNames() {
    std::vector<std::string> names;
    for (const auto& e : Tracking().Queue()) names.push_back(e.eventName);
    return names;
  }
  double Now() { return world().time().unscaledTime; }
  // Frames until the backend holds `count` events; the first count it was seen to hold on the way.
  long long PumpUntilStored(long long count, long long* firstSeen = nullptr) {
    long long seen = 0;
    PumpUntil(world(), [&] {
      seen = Stored();
      if (firstSeen && *firstSeen == 0 && seen > 0) *firstSeen = seen;
      return seen >= count;
    });
    return seen;
  }
};

TEST_F(TrackingBackendTest, FourEventsGoTogetherWhenTheTenSecondWaitEnds) {
  Tracking().SetTKUID(Identity());
  const double start = Now();
  Send(1, 4);
  world().RunSeconds(9.5);
  EXPECT_EQ(Stored(), 0);
  EXPECT_TRUE(Tracking().IsWaiting());
  long long firstSeen = 0;
  EXPECT_EQ(PumpUntilStored(4, &firstSeen), 4);
  EXPECT_EQ(firstSeen, 4);  // one request, not several
  EXPECT_GE(Now() - start, TrackingManager::WAITING_TIME);
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"e1", "e2", "e3", "e4"}));
  // What the backend stored is what the event carried.
  EXPECT_EQ(Texts("SELECT value FROM events WHERE event_name = 'e3'"), std::vector<std::string>{"3"});
  EXPECT_EQ(Texts("SELECT DISTINCT app_version FROM events"), std::vector<std::string>{Info().AppVersion()});
  EXPECT_EQ(Texts("SELECT DISTINCT session_id FROM events"),
            std::vector<std::string>{Tracking().SessionId()});
  EXPECT_EQ(Texts("SELECT DISTINCT platform FROM events"), std::vector<std::string>{"Android"});
  EXPECT_EQ(Texts("SELECT DISTINCT sdk_version FROM events"), std::vector<std::string>{"0.1.2"});
}

TEST_F(TrackingBackendTest, AFifthEventSendsAllFiveAtOnceAndCancelsTheWait) {
  Tracking().SetTKUID(Identity());
  const double start = Now();
  Send(1, 4);
  world().RunSeconds(3);
  ASSERT_TRUE(Tracking().IsWaiting());
  Send(5, 5);
  EXPECT_FALSE(Tracking().IsWaiting());
  EXPECT_TRUE(Tracking().IsSendingEvent());
  long long firstSeen = 0;
  EXPECT_EQ(PumpUntilStored(5, &firstSeen), 5);
  EXPECT_EQ(firstSeen, 5);
  EXPECT_LT(Now() - start, TrackingManager::WAITING_TIME);
  // The cancelled wait sends nothing more later.
  world().RunSeconds(12);
  EXPECT_EQ(Stored(), 5);
}

TEST_F(TrackingBackendTest, TwelveEventsGoAsFiveFiveAndTwoOneSecondApart) {
  Tracking().SetTKUID(Identity());
  Send(1, 12);
  // The fifth event started a run: five are on their way, seven wait.
  ASSERT_EQ(Tracking().Queue().size(), 7u);
  struct Step {
    double time;
    size_t queued;
    long long stored;
  };
  std::vector<Step> steps{{Now(), 7, Stored()}};
  PumpUntil(world(), [&] {
    size_t queued = Tracking().Queue().size();
    if (queued != steps.back().queued) steps.push_back({Now(), queued, Stored()});
    return queued == 0 && !Tracking().IsSendingEvent();
  });
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[1].queued, 2u);  // the second batch of five taken...
  EXPECT_EQ(steps[1].stored, 5);   // ...once the first was stored
  EXPECT_EQ(steps[2].queued, 0u);  // the last two taken...
  EXPECT_EQ(steps[2].stored, 10);  // ...once the second was stored
  EXPECT_GE(steps[1].time - steps[0].time, 1.0);
  EXPECT_GE(steps[2].time - steps[1].time, 1.0);
  EXPECT_EQ(PumpUntilStored(12), 12);
  EXPECT_EQ(StoredNames().front(), "e1");
  EXPECT_EQ(StoredNames().back(), "e12");
}

TEST_F(TrackingBackendTest, NothingIsSentBeforeTheIdentityThenEverythingAtOnce) {
  const std::string id = Identity();
  Send(1, 6);
  world().RunSeconds(15);  // past the wait, a full batch: still no identity
  PumpUntil(
      world(), [] { return false; }, 0.3);
  EXPECT_EQ(Stored(), 0);
  EXPECT_EQ(Tracking().Queue().size(), 6u);
  EXPECT_FALSE(Tracking().IsSendingEvent());

  Tracking().SetTKUID(id);
  EXPECT_TRUE(Tracking().IsSendingEvent());
  EXPECT_EQ(Tracking().Queue().size(), 1u);  // the first batch left at once
  EXPECT_EQ(PumpUntilStored(6), 6);
  EXPECT_EQ(Texts("SELECT DISTINCT tkuid FROM events"), std::vector<std::string>{id});
}

TEST_F(TrackingBackendTest, AFailingBackendGetsTheBatchBackInOrder) {
  Tracking().SetTKUID(Identity());
  server_->SetForcedStatusForPath("player/tracking", 503);
  Send(1, 7);
  ASSERT_TRUE(PumpUntil(world(), [&] { return log_.ContainsError("503 - Send event Error: "); }));
  EXPECT_TRUE(log_.Contains("[TrackingEvent]"));
  // The failed batch went behind the newer events, in its own order.
  EXPECT_EQ(QueuedNames(), (std::vector<std::string>{"e6", "e7", "e1", "e2", "e3", "e4", "e5"}));
  EXPECT_EQ(Stored(), 0);
  server_->ClearFaults();
  EXPECT_EQ(PumpUntilStored(7), 7);
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"e6", "e7", "e1", "e2", "e3", "e4", "e5"}));
  // Everything is out: a pause leaves no file behind.
  PumpUntil(world(), [&] { return !Tracking().IsSendingEvent(); });
  world().SendPause(true);
  EXPECT_FALSE(Utils::IsSaveFileExist(TrackingManager::TRACKING_SAVE));
}

TEST_F(TrackingBackendTest, AFullQueueStaysAtItsCapWhenAFailedBatchComesBack) {
  Tracking().SetTKUID(Identity());
  server_->SetForcedStatusForPath("player/tracking", 503);
  // The fifth event sends e1..e5; the rest fill the queue to its cap while that batch is away.
  const int total = static_cast<int>(TrackingManager::MAX_QUEUE) + 5;
  Send(1, total);
  ASSERT_EQ(Tracking().Queue().size(), TrackingManager::MAX_QUEUE);
  size_t largest = 0;
  int failures = 0;
  // Several failed batches come back while the backend keeps answering 503.
  ASSERT_TRUE(PumpUntil(world(), [&] {
    largest = std::max(largest, Tracking().Queue().size());
    failures = static_cast<int>(log_.Count("503 - Send event Error: "));
    return failures >= 3;
  }));
  EXPECT_LE(largest, TrackingManager::MAX_QUEUE);
  // The oldest events went, the newest stayed.
  std::vector<std::string> names = QueuedNames();
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(std::count(names.begin(), names.end(), "e" + std::to_string(i)), 0) << "e" << i;
  EXPECT_EQ(std::count(names.begin(), names.end(), "e" + std::to_string(total)), 1);

  server_->ClearFaults();
  ASSERT_TRUE(PumpUntil(
      world(),
      [&] {
        largest = std::max(largest, Tracking().Queue().size());
        return Tracking().Queue().empty() && !Tracking().IsSendingEvent();
      },
      60));
  EXPECT_LE(largest, TrackingManager::MAX_QUEUE);
  // Exactly the newest MAX_QUEUE events reached the backend, each once.
  EXPECT_EQ(Stored(), static_cast<long long>(TrackingManager::MAX_QUEUE));
  EXPECT_EQ(Count("events", "event_name IN ('e1','e2','e3','e4','e5')"), 0);
  EXPECT_EQ(Texts("SELECT COUNT(DISTINCT event_name) FROM events"),
            std::vector<std::string>{std::to_string(TrackingManager::MAX_QUEUE)});
}

// Frames of 1/60 s whose clock stands still while a request is away, so the waits the game chooses can
// be read exactly from the virtual clock however long loopback answers take on a busy machine.
bool PumpWithClockStoppedForRequests(engine::World& world, const std::function<bool()>& pred,
                                     double realSeconds = 20) {
  engine::HttpClient& client = world.GetSystem<engine::HttpSystem>()->client();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (client.Pending() > 0) {
      client.Poll();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      continue;
    }
    world.RunFrame(1.0 / 60.0);
  }
  return true;
}

class TrackingRetryTest : public TrackingBackendTest, public ::testing::WithParamInterface<int> {
 protected:
  // Virtual times at which a batch left the queue, while the queue holds a single batch.
  struct Attempts {
    std::vector<double> starts;
    size_t lastSize = 0;
    void Watch(size_t queued, double now) {
      if (queued < lastSize) starts.push_back(now);
      lastSize = queued;
    }
    std::vector<double> Intervals() const {
      std::vector<double> out;
      for (size_t i = 1; i < starts.size(); ++i) out.push_back(starts[i] - starts[i - 1]);
      return out;
    }
  };
};

TEST_P(TrackingRetryTest, FailedBatchesAreRetriedLessAndLessOftenUpToTheCapThenAtTheNormalPaceAgain) {
  constexpr double kFrame = 1.0 / 60.0;
  Tracking().SetTKUID(Identity());
  server_->SetForcedStatusForPath("player/tracking", GetParam());
  Send(1, 5);  // one batch, sent at once
  ASSERT_TRUE(Tracking().Queue().empty());
  Attempts attempts{{Now()}, 0};
  // Enough failures to reach the cap and stay there a while.
  constexpr size_t kFailures = 13;
  ASSERT_TRUE(PumpWithClockStoppedForRequests(world(), [&] {
    attempts.Watch(Tracking().Queue().size(), Now());
    return attempts.starts.size() > kFailures;
  }));
  EXPECT_EQ(Tracking().FailuresInARow(), static_cast<int>(kFailures));
  EXPECT_EQ(Stored(), 0);
  EXPECT_TRUE(log_.ContainsError(std::to_string(GetParam()) + " - Send event Error: "));

  const std::vector<double> waits = attempts.Intervals();
  std::string figures;
  for (double w : waits) figures += std::to_string(w).substr(0, 6) + " ";
  SCOPED_TRACE("waits between attempts: " + figures);
  // The i-th wait lies between half and all of its doubling step: so each wait is at least the one
  // before while the steps double, and once the cap is reached the waits stay between half of it and it.
  int offStep = 0;
  for (size_t i = 0; i < waits.size(); ++i) {
    const double doubled = TrackingManager::RETRY_FIRST_DELAY * std::ldexp(1.0, static_cast<int>(i));
    const double step = std::min(TrackingManager::RETRY_MAX_DELAY, doubled);
    EXPECT_GE(waits[i], step / 2 - kFrame) << "wait " << i;
    EXPECT_LE(waits[i], step + kFrame) << "wait " << i;
    if (i > 0 && doubled <= TrackingManager::RETRY_MAX_DELAY) {
      EXPECT_GE(waits[i], waits[i - 1] - kFrame) << "wait " << i;
    }
    offStep += std::abs(waits[i] - step) > 0.1;  // jitter: not the bare steps
  }
  EXPECT_GE(TrackingManager::RETRY_FIRST_DELAY * std::ldexp(1.0, static_cast<int>(waits.size()) - 1),
            2 * TrackingManager::RETRY_MAX_DELAY)
      << "the cap was reached and held for a few attempts";
  EXPECT_GT(offStep, static_cast<int>(waits.size()) / 2);

  // The backend recovers: the next retry goes through and the pace is one batch a second again.
  server_->ClearFaults();
  ASSERT_TRUE(PumpWithClockStoppedForRequests(world(), [&] {
    attempts.Watch(Tracking().Queue().size(), Now());
    return Stored() == 5 && !Tracking().IsSendingEvent();
  }));
  EXPECT_EQ(Tracking().FailuresInARow(), 0);
  Send(6, 20);  // three batches: the first leaves at once
  Attempts paced{{Now()}, Tracking().Queue().size()};
  ASSERT_TRUE(PumpWithClockStoppedForRequests(world(), [&] {
    paced.Watch(Tracking().Queue().size(), Now());
    return Tracking().Queue().empty() && !Tracking().IsSendingEvent();
  }));
  ASSERT_EQ(paced.starts.size(), 3u);
  for (double w : paced.Intervals()) EXPECT_NEAR(w, 1.0, 2 * kFrame);

  // Nothing was lost or doubled on the way.
  EXPECT_EQ(PumpUntilStored(20), 20);
  EXPECT_EQ(Stored(), 20);
  EXPECT_EQ(Texts("SELECT COUNT(DISTINCT event_name) FROM events"), std::vector<std::string>{"20"});
}

// A server error and a refusal of the request alike: the batch is kept and retried.
INSTANTIATE_TEST_SUITE_P(Statuses, TrackingRetryTest, ::testing::Values(503, 400),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Status" + std::to_string(info.param);
                         });

TEST_F(TrackingBackendTest, AnUnreachableBackendKeepsTheEvents) {
  Tracking().SetTKUID(Identity());
  ASSERT_TRUE(server_->SetRefuse(true));
  Send(1, 5);
  ASSERT_TRUE(PumpUntil(world(), [&] { return log_.ContainsError("0 - Send event Error: "); }));
  EXPECT_EQ(Tracking().Queue().size(), 5u);
  ASSERT_TRUE(server_->SetRefuse(false));
  EXPECT_EQ(PumpUntilStored(5), 5);
}

TEST_F(TrackingBackendTest, AnotherStatusDropsTheBatch) {
  // A status that is neither success nor an error: the batch is not retried.
  StubServer created("{}", 202);
  Tracking().SetTKUID(Identity());
  GameInfo info = Info();
  info.apiURL = Utils::EncodeBase64(created.BaseUrl());
  Tracking().SetGameInfo(info);
  for (int i = 1; i <= 5; ++i) TrackingManager::Instance()->SendEvent("e" + std::to_string(i));
  ASSERT_TRUE(PumpUntil(world(), [&] { return log_.Contains("Send Event fail code : 202"); }));
  PumpUntil(world(), [&] { return !TrackingManager::Instance()->IsSendingEvent(); });
  EXPECT_TRUE(TrackingManager::Instance()->Queue().empty());
  EXPECT_EQ(created.Hits(), 1);
}

TEST_F(TrackingBackendTest, AQueueWrittenOnPauseIsSentByTheNextProcess) {
  // The first run lives in a child process: it raises events, is paused and then dies without any
  // clean-up, as a phone may kill a paused game. Nothing of this process's world crosses the fork.
  server_->Stop();
  game_.reset();
  const std::string appVersion = Info().AppVersion();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int code = 1;
    {
      ServicesWorld run(dataDir_.path());
      GameInfo info = devInfo_;
      TrackingManager& tracking = *TrackingManager::Instance();
      tracking.Initialize(info);
      for (const char* name : {"open", "loading_start", "level_attempts_1"}) tracking.SendEvent(name);
      run->SendPause(true);
      if (Utils::IsSaveFileExist(TrackingManager::TRACKING_SAVE)) code = 0;
      _exit(code);
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  RestartGame();
  StartBackend();
  EXPECT_EQ(QueuedNames(), (std::vector<std::string>{"open", "loading_start", "level_attempts_1"}));
  const std::string childSession = Tracking().Queue().front().id;
  EXPECT_NE(childSession, Tracking().SessionId());  // a new process, a new session
  Tracking().SetTKUID(Identity());
  world().RunSeconds(11);
  EXPECT_EQ(PumpUntilStored(3), 3);
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"open", "loading_start", "level_attempts_1"}));
  EXPECT_EQ(Texts("SELECT DISTINCT session_id FROM events"), std::vector<std::string>{childSession});
  EXPECT_EQ(Texts("SELECT DISTINCT app_version FROM events"), std::vector<std::string>{appVersion});
}

}  // namespace
}  // namespace capshot::test
