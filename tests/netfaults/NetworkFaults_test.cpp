// The real game, headless, with its backend on a loopback server that misbehaves in one way per case.
// While authentication, configuration and tracking requests hang or fail, frames run at the real
// pace and a level is played to its pass. Each request must end by its time-out and be reported as a
// failure, no frame may stall, and the game must stay playable.
//
// Frame times are wall-clock figures and so depend on the machine: a case fails only on a gross
// overrun (kGrossFrameMs), and the real worst figure of each case and of the suite is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "game/app/GameApp.h"
#include "game/boot/Boot.h"
#include "game/core/Utils.h"
#include "game/objects/ForceController.h"
#include "game/play/InGameManager.h"
#include "game/services/DeviceInfo.h"
#include "game/services/RemoteConfig.h"
#include "game/services/TrackingManager.h"
#include "levelcheck/LevelSession.h"
#include "netfaults/FaultServer.h"
#include "support/LogCapture.h"

namespace capshot::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kRequestTimeout = 2.0;  // every backend request's time-out
// What a loaded machine may add to a time-out before the frame loop sees the request end.
constexpr double kLateBy = 0.5;
// The first frames of a case may carry one-off costs (first touches of the level's objects).
constexpr size_t kWarmUpFrames = 3;
// Half a request time-out: a frame that waited on the network would take the whole time-out, while a
// busy machine (a whole test suite on two cores) can stretch an ordinary frame past 100 ms.
constexpr double kGrossFrameMs = 1000;
constexpr double kCaseSeconds = 8;  // a bound on each case, far above what a passing case takes
// Every case runs at least this long, so that a fault answered at once is met again by the tracking
// retry that follows its failure.
constexpr double kMinCaseSeconds = 2.5;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

engine::Task Authenticating(GameInfo info, std::string& id, bool& ended) {
  co_await DeviceInfo::Instance().RequestingTKUID(info, [&id](const std::string& got) { id = got; });
  ended = true;
}

engine::Task LoadingConfig(GameInfo info, std::optional<GameConfig>& config, bool& ended) {
  co_await RemoteConfig::Instance().StartLoadingConfig(info, [&config](const GameConfig& c) { config = c; });
  ended = true;
}

struct CaseFigures {
  std::string fault;
  double authSeconds = -1;
  double configSeconds = -1;
  double trackingSeconds = -1;
  double passSeconds = -1;
  int trackingAttempts = 0;
  double worstFrameMs = 0;
  size_t frames = 0;
};

std::vector<CaseFigures>& SuiteFigures() {
  static std::vector<CaseFigures> figures;
  return figures;
}

class NetworkFaultsTest : public ::testing::TestWithParam<Fault> {
 protected:
  static void TearDownTestSuite() {
    double worst = 0;
    for (const CaseFigures& f : SuiteFigures()) {
      std::printf(
          "[netfaults] %-18s auth %.3f s  config %.3f s  tracking %.3f s (%d attempts)  level passed %.2f s  "
          "worst frame %.2f ms (%zu frames)\n",
          f.fault.c_str(), f.authSeconds, f.configSeconds, f.trackingSeconds, f.trackingAttempts,
          f.passSeconds, f.worstFrameMs, f.frames);
      worst = std::max(worst, f.worstFrameMs);
    }
    if (!SuiteFigures().empty()) std::printf("[netfaults] worst frame of the suite: %.2f ms\n", worst);
  }
};

TEST_P(NetworkFaultsTest, EveryRequestEndsByItsTimeOutAsAFailureWhileFramesRunAndTheLevelIsPlayed) {
  const Fault fault = GetParam();
  FaultServer server(fault);  // outlives the game, so the game's connections close first
  LogCapture log;
  levelcheck::LevelSession session(CAPSHOT_FIXTURES_DIR "/play",
                                   CAPSHOT_SOURCE_DIR "/assets/config/settings.json");
  engine::World& world = session.world();
  InGameManager* manager = InGameManager::Instance();
  ASSERT_TRUE(manager && manager->GameStart()) << "level 1 is live";
  ASSERT_FALSE(manager->listForce().empty());

  GameInfo info = GameApp::Instance().gameInfo;
  info.apiURL = Utils::EncodeBase64(server.BaseUrl());
  info.proxyURL = server.BaseUrl() + "game/proxy?link=";

  // What the boot sequence asks of the backend, all at once: identity, configuration, and a batch of
  // events (five fill a batch; the identity lets it go).
  std::string id = "unset";
  bool authEnded = false;
  std::optional<GameConfig> config;
  bool configEnded = false;
  world.tasks().Start(Authenticating(info, id, authEnded));
  world.tasks().Start(LoadingConfig(info, config, configEnded));
  TrackingManager& tracking = *TrackingManager::Instance();
  tracking.SetGameInfo(info);
  // Level sessions boot offline; tracking sends only while boot knows the device online.
  ASSERT_NE(Boot::Instance(), nullptr);
  Boot::Instance()->IsInternetConnected = true;
  const std::vector<std::string> raised{"netfault_1", "netfault_2", "netfault_3", "netfault_4", "netfault_5"};
  for (const std::string& name : raised) tracking.SendEvent(name);
  tracking.SetTKUID("netfault-player");
  ASSERT_TRUE(tracking.IsSendingEvent());

  CaseFigures figures;
  figures.fault = FaultName(fault);
  std::vector<double> frameMs;
  bool tapped = false;
  const auto passed = [manager] {
    return manager->Attempt().IsShowEndGame() && manager->GetCurrentStar() >= manager->Attempt().passStar();
  };
  const Clock::time_point start = Clock::now();
  while (Seconds(Clock::now() - start) < kCaseSeconds) {
    const double now = Seconds(Clock::now() - start);
    if (!tapped && now >= 0.2) {
      manager->listForce()[0]->OnTouchMe();  // the level's one wine bottle: its lid flies through the stars
      tapped = true;
    }
    const Clock::time_point frameStart = Clock::now();
    world.RunFrame(kFrameSeconds);
    frameMs.push_back(Seconds(Clock::now() - frameStart) * 1000.0);

    const double after = Seconds(Clock::now() - start);
    if (authEnded && figures.authSeconds < 0) figures.authSeconds = after;
    if (configEnded && figures.configSeconds < 0) figures.configSeconds = after;
    if (tracking.FailuresInARow() > 0 && figures.trackingSeconds < 0) figures.trackingSeconds = after;
    if (passed() && figures.passSeconds < 0) figures.passSeconds = after;
    if (authEnded && configEnded && figures.trackingSeconds >= 0 && passed() && after >= kMinCaseSeconds)
      break;
    // Frames at the real pace, as on a phone: requests hang in real time while the game plays.
    std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(frameMs.size() * kFrameSeconds)));
  }
  figures.frames = frameMs.size();
  figures.trackingAttempts = tracking.FailuresInARow();
  if (frameMs.size() > kWarmUpFrames)
    figures.worstFrameMs = *std::max_element(frameMs.begin() + kWarmUpFrames, frameMs.end());
  SuiteFigures().push_back(figures);
  RecordProperty("worst_frame_ms", std::to_string(figures.worstFrameMs));

  // Each request ended, by its time-out at the latest.
  ASSERT_TRUE(authEnded) << "authentication never ended";
  ASSERT_TRUE(configEnded) << "configuration never ended";
  ASSERT_GE(figures.trackingSeconds, 0) << "the tracking batch never came back";
  EXPECT_LE(figures.authSeconds, kRequestTimeout + kLateBy);
  EXPECT_LE(figures.configSeconds, kRequestTimeout + kLateBy);
  EXPECT_LE(figures.trackingSeconds, kRequestTimeout + kLateBy);

  // Each was reported as the failure it was.
  EXPECT_TRUE(id.empty()) << "no identity from a misbehaving server: " << id;
  EXPECT_TRUE(log.ContainsError("Authen Error"));
  ASSERT_TRUE(config.has_value()) << "a configuration is delivered all the same";
  EXPECT_EQ(config->cfgId, "localConfig") << "the shipped configuration stands in";
  EXPECT_FALSE(RemoteConfig::Instance().IsOnlineConfigLoaded());
  EXPECT_TRUE(log.ContainsError("Send event Error"));
  std::vector<std::string> queued;
  for (const TrackingEvent& e : tracking.Queue()) queued.push_back(e.eventName);
  for (const std::string& name : raised)
    EXPECT_NE(std::find(queued.begin(), queued.end(), name), queued.end()) << name << " was kept for later";

  // No frame stalled, and the game stayed playable: frames ran at their pace and the level passed.
  EXPECT_LE(figures.worstFrameMs, kGrossFrameMs);
  EXPECT_TRUE(passed()) << "the level could not be played to its pass";
  if (figures.authSeconds > 1) {
    EXPECT_LT(figures.passSeconds, figures.authSeconds) << "the level was played while the requests hung";
  }
  const double ran = Seconds(Clock::now() - start);
  EXPECT_GE(static_cast<double>(figures.frames), 0.5 * ran / kFrameSeconds) << "frames stopped running";
}

INSTANTIATE_TEST_SUITE_P(Faults, NetworkFaultsTest,
                         ::testing::Values(Fault::BlackHole, Fault::SilentAfterAccept, Fault::SlowDrip,
                                           Fault::SlowHeaders, Fault::Refused, Fault::Oversized,
                                           Fault::Malformed, Fault::WrongContentType),
                         [](const ::testing::TestParamInfo<Fault>& info) { return FaultName(info.param); });

}  // namespace
}  // namespace capshot::test
