// The boot object on its own: the configuration it applies, the star requirements it keeps for the
// level pointer holder, the focus rules and the missing settings record.
#include "game/boot/Boot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "game/ads/ISMediation.h"
#include "game/boot/AutoDestroy.h"
#include "game/boot/BootLoaded.h"
#include "game/boot/ConfigLimits.h"
#include "game/core/OfflineData.h"
#include "game/core/SaveString.h"
#include "game/progress/Constant.h"
#include "game/progress/Define.h"
#include "game/progress/GamePopTopManager.h"
#include "game/services/DeviceInfo.h"
#include "game/services/EventsDef.h"
#include "game/services/RemoteConfig.h"
#include "game/services/ServicesTestKit.h"
#include "game/services/TrackingManager.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/ScriptedDeviceFacts.h"
#include "support/LogCapture.h"
#include "support/Pump.h"
#include "support/TempDir.h"

namespace capshot::test {
namespace {

// Drives Boot in a bare services world, either handing it configurations directly or letting its
// own sequence run frame by frame, and reads the outcome from singletons, statics, saved data and
// the log. The fixture supplies a valid settings record and a device that reports no network, so a
// sequence left to run finishes offline. Tests that feed configurations by hand keep the sequence
// parked in its manager wait, so that it does not apply one of its own in between. The clamping
// rules are also tested alone, without a world.
class BootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lookup answers null for any name, so nothing from the machine running the test gets into
    // the record through it.
    GameInfoLoadResult dev = GameInfo::Load(kDevSettings, [](const char*) -> const char* { return nullptr; });
    ASSERT_TRUE(dev.ok) << dev.error;
    info_ = dev.info;
    // Whatever a test makes the boot ask goes to a port nobody listens on.
    info_.apiURL = Utils::EncodeBase64("http://127.0.0.1:" + std::to_string(DeadPort()) + "/");
    facts_ = &platform::DeviceFacts::Install(std::make_unique<platform::ScriptedDeviceFacts>());
    facts_->networkReachable = false;
  }
  // These are statics shared by the whole process, and the tests here change them: one leaves the
  // minimum level at 1000 and ads from the first time switched on. Without the reset the next test
  // would start from those values.
  void TearDown() override {
    Constant::ResetSwitches();
    Define::DEFINE_MINIMUMLEVEL_SHOWING_ADS = 1;
  }
  // A boot whose sequence stays in its manager wait (nothing it waits for exists), unless `run`.
  Boot* MakeBoot(bool run = false) {
    Boot* boot = Boot::Build(world(), info_);
    if (!run) boot->MaxTimeOutWaiting = 1000000;
    return boot;
  }
  engine::World& world() { return game_.world(); }

  TempDir dir_;
  // Declared after dir_ because it is built from its path. Members are destroyed in reverse order,
  // so the world is gone before the folder object.
  ServicesWorld game_{dir_.path()};
  GameInfo info_;
  // Not owned: the unique_ptr went to DeviceFacts::Install, and this only points at the installed
  // object so that a test can switch the network during a run.
  platform::ScriptedDeviceFacts* facts_ = nullptr;
};

TEST(ConfigLimits, AdRulesFromADocumentStayWithinSaneBounds) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // NaN compares false with both bounds, so a plain clamp would let it through; it has to become
  // 30. The infinities go to the nearest bound, 3600 or 0, and 0 itself is a permitted value.
  struct Case {
    float given;
    float expected;
  } frequencies[] = {{45.9f, 45.9f}, {0, 0}, {-5, 0}, {nan, 30}, {1e30f, 3600}, {inf, 3600}, {-inf, 0}};
  for (const Case& c : frequencies)
    EXPECT_FLOAT_EQ(ConfigLimits::AdsTimeFrequency(c.given), c.expected) << c.given;
  // Both bounds are inclusive: 1 and 1000 stay as they are, 0 and -3 rise to 1, and the largest
  // int drops to 1000.
  struct Level {
    int given;
    int expected;
  } levels[] = {{10, 10},
                {1, 1},
                {0, 1},
                {-3, 1},
                {1000, 1000},
                {std::numeric_limits<int>::max(), 1000},
                {std::numeric_limits<int>::min(), 1}};
  for (const Level& c : levels) EXPECT_EQ(ConfigLimits::MinLevelToShowAds(c.given), c.expected) << c.given;
}

TEST_F(BootTest, AReceivedConfigurationIsAppliedWithItsAdRulesClamped) {
  // The mediation has to exist before the first response, since the interval is read back from its
  // instance.
  world().scene().CreateObject("ISMediation")->AddComponent<ISMediation>();
  Boot* boot = MakeBoot();
  // The interval is a whole number, so 45.9 seconds is cut to 45 and not rounded to 46. In the
  // last row 1 << 30, over a thousand million, comes down to level 1000.
  struct Case {
    float frequency;
    int minLevel;
    int expectedInterval;
    int expectedMinLevel;
  } cases[] = {{45.9f, 6, 45, 6},
               {std::numeric_limits<float>::quiet_NaN(), -4, 30, 1},
               {-20, 0, 0, 1},
               {1e30f, 1 << 30, 3600, 1000}};
  for (const Case& c : cases) {
    GameConfig config;
    // The id differs in each round ("cfg-6", then "cfg--4"), so the checks of the saved and the
    // tracked id cannot pass on a value left by the round before.
    config.cfgId = "cfg-" + std::to_string(c.minLevel);
    config.AdsTimeFrequency = c.frequency;
    config.MinLevelToShowAds = c.minLevel;
    config.IsAdsFromFirstTime = true;
    boot->OnGameConfigResponse(config);
    EXPECT_EQ(ISMediation::Instance()->GetAdsFrequency().Interstitial, c.expectedInterval) << c.frequency;
    EXPECT_EQ(Define::DEFINE_MINIMUMLEVEL_SHOWING_ADS, c.expectedMinLevel) << c.minLevel;
    EXPECT_EQ(OfflineData::GetString(SaveString::CFGID), config.cfgId);
    EXPECT_EQ(TrackingManager::Instance()->CFGID(), config.cfgId);
    EXPECT_TRUE(Constant::IsAdsFromFirstTime);
  }
}

TEST_F(BootTest, StarRequirementsThatArriveBeforeTheLevelPointerHolderAreAppliedWhenItAppears) {
  LogCapture log;
  Boot* boot = MakeBoot();
  GameConfig config;
  config.StarsConfig = {{1, 1, 2}, {2, 2, 1}, {3, 3, 3}};
  boot->OnGameConfigResponse(config);
  EXPECT_TRUE(log.Contains("TARVOCK: Can't save the stars config"));
  ASSERT_TRUE(boot->PendingStarsConfig());
  // A later configuration without requirements leaves the kept ones in force.
  boot->OnGameConfigResponse(GameConfig{});
  world().RunFrames(3);

  auto* pointer = world().scene().CreateObject("GamePopTopManager")->AddComponent<GamePopTopManager>();
  // One frame is enough for the boot to notice the new holder, hand over the three entries and
  // drop its kept copy.
  world().RunFrame(1.0 / 60);
  ASSERT_EQ(pointer->starsConfig.size(), 3u);
  EXPECT_EQ(pointer->starsConfig[0].Stars, 2);
  EXPECT_EQ(pointer->starsConfig[1].Stars, 1);
  EXPECT_FALSE(boot->PendingStarsConfig());
  // Level 2 picks the entry {2, 2, 1}, whose last number is the stars required, so the answer is
  // 1. Level 1 would give 2, which shows that the entry follows the level.
  pointer->UpdateCurrentLevel(2);
  EXPECT_EQ(pointer->GetCurrentStarConfig().Stars, 1);

  // Once the holder is there, a configuration goes straight to it.
  config.StarsConfig = {{1, 1, 1}};
  // The new list replaces the old one: the size goes from three to one, not to four.
  boot->OnGameConfigResponse(config);
  EXPECT_EQ(pointer->starsConfig.size(), 1u);
  EXPECT_FALSE(boot->PendingStarsConfig());
}

TEST_F(BootTest, WithoutTheSettingsRecordNothingStarts) {
  LogCapture log;
  engine::Scene& scene = world().scene();
  scene.BeginConstruction();
  // Added as a bare component instead of through Boot::Build, which is what hands over the
  // settings record.
  Boot* boot = scene.CreateObject("Boot")->AddComponent<Boot>();
  scene.EndConstruction();
  world().RunFrames(5);
  EXPECT_TRUE(log.ContainsError(GameInfo::kMissingMessage));
  EXPECT_FALSE(boot->LoadingStartedAt());
  EXPECT_FALSE(IsBootLoaded());
}

TEST_F(BootTest, OfflineTheSequenceBootsOnTheShippedConfigurationAfterTheMinimumTime) {
  LogCapture log;
  Boot* boot = MakeBoot(true);
  world().RunFrame(1.0 / 60);
  ASSERT_TRUE(boot->LoadingStartedAt());
  // The start is an optional that the first frame fills. Measuring from it keeps the time before
  // the sequence began out of the result.
  const double start = *boot->LoadingStartedAt();
  ASSERT_TRUE(PumpUntil(
      world(), [] { return IsBootLoaded(); }, 20));
  // No manager here: the sequence waited its two seconds for them, then the minimum was already over.
  const double loaded = world().time().unscaledTime - start;
  // The two-second wait counts towards the 3.5-second minimum; added on top it would give 5.5. The
  // upper margin of 0.1 second leaves room for a few frames of 1/60 second.
  EXPECT_GE(loaded, 3.5);
  EXPECT_LE(loaded, 3.5 + 0.1);
  EXPECT_TRUE(log.Contains("-------------- Remain : "));
  EXPECT_TRUE(log.Contains("-------------- Loading time : "));
  EXPECT_FALSE(boot->IsInternetConnected);
  EXPECT_EQ(OfflineData::GetString(SaveString::BUILD_NUMBER), info_.buildNumber);
  // The fixture puts this back to 1 after each test, so 10 shows that the shipped configuration
  // was really applied.
  EXPECT_EQ(Define::DEFINE_MINIMUMLEVEL_SHOWING_ADS, 10);
  // The stars config waits for a holder this world never builds.
  EXPECT_TRUE(boot->PendingStarsConfig());

  // "loading_end" carries the loading time, never under the minimum.
  const auto& queue = TrackingManager::Instance()->Queue();
  std::string value;
  bool started = false;
  for (const TrackingEvent& event : queue) {
    if (event.eventName == EventsDef::LOADING_END) value = event.value;
    if (event.eventName == EventsDef::LOADING_START) started = true;
  }
  EXPECT_TRUE(started);
  // std::stod throws on an empty string, so a missing "loading_end" event has to stop the test
  // here.
  ASSERT_FALSE(value.empty());
  EXPECT_GE(std::stod(value), 3.5);
  // Offline no identity was asked for.
  EXPECT_FALSE(DeviceInfo::Instance().IsRequestingTKUID());
}

TEST_F(BootTest, FocusBeforeBootOnlyLogsAndAfterItTestsTheConnectionAgain) {
  LogCapture log;
  Boot* boot = MakeBoot(true);
  world().RunFrame(1.0 / 60);
  // The network comes up while the boot is still loading, so a connection test on this focus would
  // report True. The flag staying false shows that the focus was only logged.
  facts_->networkReachable = true;
  world().SendFocus(true);
  EXPECT_TRUE(log.Contains("ApplicationFocus: True"));
  EXPECT_FALSE(log.Contains("OnInternetConnectionResponse"));
  EXPECT_FALSE(boot->IsInternetConnected);

  // Taken down again so that the rest of the sequence still finishes offline, then raised once
  // loading is over.
  facts_->networkReachable = false;
  ASSERT_TRUE(PumpUntil(
      world(), [] { return IsBootLoaded(); }, 20));
  facts_->networkReachable = true;
  boot->ForceTestOfflineData = true;  // nothing to ask of a configuration host here
  OfflineData::SetString(SaveString::TKUID, "");
  world().SendFocus(true);
  EXPECT_TRUE(log.Contains("OnInternetConnectionResponse: True"));
  EXPECT_TRUE(boot->IsInternetConnected);
  world().SendPause(true);
  EXPECT_TRUE(log.Contains("OnApplicationPause: True"));
}

TEST_F(BootTest, AutoDestroyRemovesOnlyWhatIsCreatedAfterBoot) {
  MakeBoot(true);
  engine::GameObject* early = world().scene().CreateObject("Early");
  early->AddComponent<AutoDestroy>();
  world().RunFrame(1.0 / 60);
  EXPECT_TRUE(early->IsAlive());
  ASSERT_TRUE(PumpUntil(
      world(), [] { return IsBootLoaded(); }, 20));
  // The object outlives the end of the boot as well: the component decides when it is added and
  // does not look again later.
  EXPECT_TRUE(early->IsAlive());
  engine::GameObject* late = world().scene().CreateObject("Late");
  late->AddComponent<AutoDestroy>();
  // No frame runs between adding the component and this check, so the removal takes place inside
  // AddComponent.
  EXPECT_FALSE(late->IsAlive());
}

}  // namespace
}  // namespace capshot::test
