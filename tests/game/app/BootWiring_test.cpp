// The game's start-up through the real scene against the development backend over loopback: what the
// running game asks of the backend, how it boots without it, and the splash around the boot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "backend/BackendServer.h"
#include "engine/app/AppContext.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Engine.h"
#include "game/ads/ISMediation.h"
#include "game/app/GameApp.h"
#include "game/app/GameScene.h"
#include "game/boot/Boot.h"
#include "game/boot/BootLoaded.h"
#include "game/boot/SplashScreen.h"
#include "game/core/OfflineData.h"
#include "game/core/SaveString.h"
#include "game/core/Utils.h"
#include "game/play/InGameManager.h"
#include "game/progress/Constant.h"
#include "game/progress/Define.h"
#include "game/progress/GamePopTopManager.h"
#include "game/services/DeviceInfo.h"
#include "game/services/RemoteConfig.h"
#include "game/services/ServicesTestKit.h"
#include "game/services/TrackingManager.h"
#include "platform/ads/AdMediation.h"
#include "platform/ads/ScriptedAdMediation.h"
#include "platform/attribution/Attribution.h"
#include "platform/attribution/ScriptedAttribution.h"
#include "support/Pump.h"
#include "support/TempDir.h"

namespace capshot::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAuth = "POST /player/auth ->";
constexpr const char* kConfig = "POST /game/config ->";
constexpr const char* kTracking = "POST /player/tracking ->";
constexpr const char* kPromo = "POST /player/promo/fetch ->";

class GameBootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameInfoLoadResult dev = GameInfo::Load(kDevSettings, [](const char*) -> const char* { return nullptr; });
    ASSERT_TRUE(dev.ok) << dev.error;
    devInfo_ = dev.info;
    fs::create_directories(backendDir_.path() / "config");
    options_.dbPath = (backendDir_.path() / "backend.db").string();
    options_.token = devInfo_.tarvockToken;
    options_.configDir = (backendDir_.path() / "config").string();
    options_.housePromotion = true;
  }
  void TearDown() override {
    world_.reset();
    if (server_) server_->Stop();
    Constant::ResetSwitches();
    Define::DEFINE_MINIMUMLEVEL_SHOWING_ADS = 1;
  }

  void StartBackend() {
    server_ = std::make_unique<backend::BackendServer>(options_);
    port_ = server_->Start();
    ASSERT_GT(port_, 0) << server_->LastError();
  }

  // The shipped settings pointed at `port` (the backend, or a port nobody listens on).
  std::string Settings(int port) {
    std::ifstream in(kDevSettings);
    nlohmann::json settings = nlohmann::json::parse(in);
    const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
    settings["apiURL"] = Utils::EncodeBase64(base);
    settings["proxyURL"] = base + "game/proxy?link=";
    const fs::path path = backendDir_.path() / "settings.json";
    std::ofstream(path) << settings.dump();
    return path.string();
  }

  // One start of the game on this installation, as main() builds it.
  void StartGame(int port) {
    world_.reset();
    world_ = std::make_unique<engine::World>();
    engine::AppContext context;
    std::string error;
    ASSERT_TRUE(
        engine::CommandLine::Parse({"--headless", "--online", "--assets", kStreamingAssets, "--config",
                                    Settings(port), "--data-dir", dataDir_.path().string()},
                                   context.commandLine, error))
        << error;
    context.headless = true;
    InstallGameSystems(*world_, context);
    ads_ = &platform::AdMediation::Install(std::make_unique<platform::ScriptedAdMediation>());
    attribution_ = &platform::Attribution::Install(std::make_unique<platform::ScriptedAttribution>());
    GameScene::Build(*world_, GameApp::Instance().gameInfo, GameScene::FirstScreen::Play);
    startedAt_ = world_->time().unscaledTime;
  }

  engine::World& world() { return *world_; }
  bool Booted() {
    return PumpUntil(
        world(), [] { return IsBootLoaded(); }, 20);
  }
  double BootSeconds() { return world().time().unscaledTime - startedAt_; }
  bool SplashGone() {
    return PumpUntil(
        world(), [this] { return world().scene().FindObjectOfType<SplashScreen>() == nullptr; }, 10);
  }
  // Backend lines trail their answers a little: frames go on a while to let any further request show.
  size_t Served(const std::string& what) {
    PumpUntil(
        world(), [] { return false; }, 0.3);
    return log_.Count(what);
  }
  // What tracking said, for a failure message.
  std::string TrackingLines() const {
    std::string out;
    std::istringstream all(log_.All());
    for (std::string line; std::getline(all, line);)
      if (line.find("racking") != std::string::npos && line.find("Send event: ") == std::string::npos)
        out += line + "\n";
    return out;
  }
  fs::path DataFile(const std::string& name) const { return dataDir_.path() / name; }

  SafeLog log_;
  TempDir backendDir_;
  TempDir dataDir_;
  GameInfo devInfo_;
  backend::BackendOptions options_;
  std::unique_ptr<backend::BackendServer> server_;
  int port_ = -1;
  std::unique_ptr<engine::World> world_;
  platform::ScriptedAdMediation* ads_ = nullptr;
  platform::ScriptedAttribution* attribution_ = nullptr;
  double startedAt_ = 0;
};

TEST_F(GameBootTest, OnlineTheGameAsksOnceForItsIdentityAndConfigurationAndItsEventsReachTheBackend) {
  StartBackend();
  StartGame(port_);
  ASSERT_TRUE(Booted());
  EXPECT_GE(BootSeconds(), 3.5);
  ASSERT_TRUE(SplashGone());

  EXPECT_EQ(Served(kAuth), 1u);
  EXPECT_EQ(log_.Count(kConfig), 1u);
  EXPECT_GE(log_.Count(kPromo), 1u);
  const std::string uid = DeviceInfo::Instance().TKUID();
  ASSERT_FALSE(uid.empty());
  EXPECT_EQ(TrackingManager::Instance()->TKUID(), uid);
  EXPECT_EQ(ads_->userId(), uid);
  EXPECT_TRUE(ads_->BannerOnScreen());
  EXPECT_GE(attribution_->calls.size(), 2u);

  // The start-up events arrive, stamped with this installation.
  ASSERT_TRUE(PumpUntil(
      world(),
      [this] {
        return QueryInt(options_.dbPath, "SELECT COUNT(*) FROM events WHERE event_name = 'loading_end'") == 1;
      },
      60))
      << TrackingLines();
  EXPECT_EQ(QueryInt(options_.dbPath, "SELECT COUNT(*) FROM events WHERE event_name = 'loading_start'"), 1);
  EXPECT_GE(log_.Count(kTracking), 1u);
  // Nothing piles up for the next start: with the queue sent, a pause leaves no tracking.bin.
  ASSERT_TRUE(PumpUntil(
      world(), [] { return TrackingManager::Instance()->Queue().empty(); }, 60));
  world().SendPause(true);
  EXPECT_FALSE(fs::exists(DataFile("tracking.bin")));
  world().SendPause(false);

  // A focus gain with the identity known and the backend answered asks nothing more.
  world().SendFocus(true);
  EXPECT_EQ(Served(kAuth), 1u);
  EXPECT_EQ(log_.Count(kConfig), 1u);
}

TEST_F(GameBootTest, WithTheBackendStoppedTheGameBootsOnTheShippedConfigurationAndItHolds) {
  StartGame(DeadPort());
  ASSERT_TRUE(Booted());
  // The minimum, plus at most the manager waits; the refused requests cost no wait of their own.
  EXPECT_GE(BootSeconds(), 3.5);
  EXPECT_LE(BootSeconds(), 3.5 + 2 + 0.5);

  // The shipped configuration is in force and saved.
  EXPECT_EQ(Define::DEFINE_MINIMUMLEVEL_SHOWING_ADS, 10);
  EXPECT_EQ(ISMediation::Instance()->GetAdsFrequency().Interstitial, 30);
  EXPECT_TRUE(fs::exists(DataFile(RemoteConfig::CONFIG_FILE)));
  EXPECT_EQ(OfflineData::GetString(SaveString::BUILD_NUMBER), devInfo_.buildNumber);
  EXPECT_FALSE(OfflineData::GetString(SaveString::CFGID).empty());
  ASSERT_NE(GamePopTopManager::Instance(), nullptr);
  EXPECT_FALSE(GamePopTopManager::Instance()->starsConfig.empty());

  // Below level 10 a level end goes on without an interstitial.
  bool continued = false;
  const int displaysBefore = ads_->bannerDisplays;
  ISMediation::Instance()->ShowLevelEndInterstitial(1, [&continued] { continued = true; });
  EXPECT_TRUE(continued);
  EXPECT_TRUE(log_.Contains("TARVOCK: no to show interstitial"));
  (void)displaysBefore;

  // Playable: the first level is built and takes touches.
  ASSERT_TRUE(PumpUntil(
      world(),
      [] {
        InGameManager* manager = InGameManager::Instance();
        return manager && manager->GameStart() && !manager->IsLoading();
      },
      60));
  ASSERT_TRUE(SplashGone());
  EXPECT_TRUE(ads_->BannerOnScreen());
}

TEST_F(GameBootTest, TheNextOfflineStartOfTheSameBuildLoadsTheSavedConfiguration) {
  StartGame(DeadPort());
  ASSERT_TRUE(Booted());
  GameConfig saved;
  saved.cfgId = "saved-earlier";
  saved.MinLevelToShowAds = 4;
  ASSERT_TRUE(Utils::SaveFile(saved, RemoteConfig::CONFIG_FILE));

  StartGame(DeadPort());
  ASSERT_TRUE(Booted());
  EXPECT_EQ(OfflineData::GetString(SaveString::CFGID), "saved-earlier");
  EXPECT_EQ(Define::DEFINE_MINIMUMLEVEL_SHOWING_ADS, 4);
}

TEST_F(GameBootTest, ASplashBuiltAfterBootGoesAtOnceAndShowsTheBanner) {
  StartGame(DeadPort());
  ASSERT_TRUE(Booted());
  ASSERT_TRUE(SplashGone());
  ASSERT_TRUE(Boot::Instance()->IsSplashScreen);
  ads_->HideBanner();
  ISMediation::Instance()->HideBanner();
  ASSERT_FALSE(ads_->BannerOnScreen());

  SplashScreen::Build(world());
  world().RunFrame(1.0 / 60);
  EXPECT_EQ(world().scene().FindObjectOfType<SplashScreen>(), nullptr);
  EXPECT_TRUE(ISMediation::Instance()->ShouldShowBanner());
  EXPECT_TRUE(ads_->BannerOnScreen());
}

TEST_F(GameBootTest, FocusGainsWhileARequestIsOnItsWayStartNoSecondOne) {
  // Identity and configuration keep failing slowly, so each focus gain finds them still missing.
  options_.faults.delayMs = 800;
  options_.faults.forcedStatusByPath["player/auth"] = 500;
  options_.faults.forcedStatusByPath["game/config"] = 500;
  StartBackend();
  StartGame(port_);
  ASSERT_TRUE(Booted());
  ASSERT_EQ(Served(kAuth), 1u);
  ASSERT_EQ(log_.Count(kConfig), 1u);
  ASSERT_TRUE(DeviceInfo::Instance().TKUID().empty());

  world().SendFocus(true);
  EXPECT_TRUE(DeviceInfo::Instance().IsRequestingTKUID());
  EXPECT_TRUE(RemoteConfig::Instance().IsRequestingConfig());
  world().SendFocus(false);
  world().SendFocus(true);  // back before the first answers
  ASSERT_TRUE(PumpUntil(world(), [] {
    return !DeviceInfo::Instance().IsRequestingTKUID() && !RemoteConfig::Instance().IsRequestingConfig();
  }));
  EXPECT_EQ(Served(kAuth), 2u);
  EXPECT_EQ(log_.Count(kConfig), 2u);
}

}  // namespace
}  // namespace capshot::test
