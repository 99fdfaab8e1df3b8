/*
 * Runs the start-up as one coroutine and goes on reacting to pause, focus and connection changes
 * after it has ended. Awake hands the settings to tracking, Start launches the sequence, and the
 * sequence waits for managers, settles the identity, loads a configuration and raises
 * isBootLoaded. Online and offline configurations both come back through ConfigCallback to
 * OnGameConfigResponse, which spreads the values over tracking, storage and the ad rules. The ad,
 * sound and cross-promotion managers are tested at each use, because loading goes on without them
 * after the timeout. Callbacks that use this object check its life token first.
 */
#include "game/boot/Boot.h"

#include <functional>

#include "engine/json/NumberText.h"
#include "engine/json/RecordText.h"
#include "engine/tasks/Awaitables.h"
#include "game/ads/ISMediation.h"
#include "game/audio/SoundManager.h"
#include "game/boot/ConfigLimits.h"
#include "game/core/Logger.h"
#include "game/core/OfflineData.h"
#include "game/core/SaveString.h"
#include "game/i18n/Localization.h"
#include "game/looks/CharacterDataController.h"
#include "game/progress/Constant.h"
#include "game/progress/Define.h"
#include "game/progress/GamePopTopManager.h"
#include "game/services/CrossPromo.h"
#include "game/services/DeviceInfo.h"
#include "game/services/EventsDef.h"
#include "game/services/RemoteConfig.h"
#include "game/services/TarvockSDK.h"
#include "game/services/TrackingManager.h"
#include "platform/attribution/Attribution.h"

namespace capshot {

namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

std::string DoubleText(double value) {
  std::string out;
  engine::json::AppendDoubleText(out, value);
  return out;
}
}  // namespace

Boot* Boot::Build(engine::World& world, const GameInfo& info) {
  engine::Scene& scene = world.scene();
  scene.BeginConstruction();
  Boot* boot = scene.CreateObject("Boot")->AddComponent<Boot>();
  // Awake reads gameInfo, so the settings have to be in place before EndConstruction.
  boot->gameInfo = info;
  scene.EndConstruction();
  return boot;
}

double Boot::Clock() const { return world().time().unscaledTime; }

void Boot::Awake() {
  IsInternetConnected = false;
  if (!gameInfo) {
    // The one start-up condition the game cannot go on without.
    Logger::Error(GameInfo::kMissingMessage, kTag);
    SetEnabled(false);
    return;
  }
  TrackingManager* tracking = TrackingManager::Instance();
  tracking->Initialize(*gameInfo);
  // Tracking sends only while this sequence knows the device online.
  tracking->SetConnectivitySource([life = life(), this] {
    // Tracking can still call this after the Boot object is gone; the member is then out of reach
    // and the SDK is asked directly.
    return life->alive ? IsInternetConnected : TarvockSDK::IsInternetConnected();
  });
}

void Boot::Start() {
  // started_ is raised before the task begins, so a second call cannot launch a second sequence.
  if (!gameInfo || started_) return;
  started_ = true;
  TrackingManager::Instance()->FBAppActive([life = life()] {
    if (life->alive) TrackingManager::Instance()->SendEvent(EventsDef::OPEN);
  });
  IsSplashScreen = false;
  // Ads get a function instead of a value: each call reads the current flag, so a configuration
  // that arrives later counts without being handed over again.
  if (ISMediation* ads = ISMediation::Instance())
    ads->SetAdsFromFirstTimeSource([] { return Constant::IsAdsFromFirstTime; });
  StartTask(StartLoadingGame());
}

// For the pointer holder and the looks controller existing is not enough, they must also report
// that they are ready; for the other three an instance will do.
bool Boot::ManagersMissing() const {
  if (!ISMediation::Instance()) return true;
  const GamePopTopManager* pointer = GamePopTopManager::Instance();
  if (!pointer || !pointer->isReady) return true;
  const CharacterDataController* looks = CharacterDataController::Instance();
  if (!looks || !looks->loadingComplete) return true;
  if (!SoundManager::Instance()) return true;
  return !CrossPromo::Instance();
}

engine::Task Boot::StartLoadingGame() {
  TrackingManager::Instance()->SendEvent(EventsDef::LOADING_START);
  // Set before the first wait, because the minimum loading time and the reported duration are both
  // measured from here.
  startedAt_ = Clock();
  platform::Attribution::Get().Init(gameInfo->attributionKey);
  IsInternetConnected = TarvockSDK::IsInternetConnected();
  DeviceInfo::Instance().Init([] { Logger::Info("device facts gathered", kTag); });
  if (Localization* localization = Localization::Instance()) localization->Initialize();

  // With MaxTimeOutWaiting at 2 the managers are tested at once, after one second and after two;
  // then the loop ends whatever the result. It ends sooner when nothing is missing.
  timeOutWaiting = 0;
  while (ManagersMissing() && timeOutWaiting < MaxTimeOutWaiting) {
    co_await engine::RealSeconds(1);
    ++timeOutWaiting;
  }
  if (ManagersMissing())
    Logger::Error("not every manager is ready; loading goes on without waiting longer", kTag);

  if (ISMediation* ads = ISMediation::Instance()) ads->Initialize(gameInfo->mediationAndroidKey);
  platform::Attribution::Get().Init(gameInfo->attributionKey);
  if (CrossPromo* promo = CrossPromo::Instance()) promo->CheckCrossPromoLink(*gameInfo);

  // The identity is settled before the configuration is requested. Offline, no identity is asked
  // for here; OnInternetConnectionResponse does that once a connection is seen.
  if (IsInternetConnected) {
    const std::string uid = DeviceInfo::Instance().TKUID();
    if (!uid.empty()) {
      TrackingManager::Instance()->SetTKUID(uid);
      if (ISMediation* ads = ISMediation::Instance()) ads->SetUserID(uid);
    } else {
      co_await IdentityRequest();
    }
    if (ForceTestOfflineData)
      co_await OfflineConfig();
    else
      co_await StartLoadingRemoteConfig(*gameInfo);
  } else {
    co_await OfflineConfig();
  }

  // The first start time is copied for the two durations below; startedAt_ was set at the top of
  // this sequence, so it holds a value here.
  const double start = *startedAt_;
  // If loading took 1.2 seconds, 1.8 remain; if it took 4, the result is -1 and the wait is
  // skipped.
  const float remain = static_cast<float>(kMinimumLoadingSeconds - (Clock() - start));
  Logger::Important("-------------- Remain : " + engine::json::FloatText(remain) + " seconds", kTag);
  // Waited to the same point of the clock (not for `remain` from now), so a replay boots on one frame.
  if (remain > 0) co_await engine::Until([this] { return Clock() >= *startedAt_ + kMinimumLoadingSeconds; });
  co_await engine::RealSeconds(kSettleSeconds);

  if (SoundManager* sound = SoundManager::Instance()) sound->OnPlayBackgroundMusic();
  isBootLoaded = true;
  // Stored only now, after the configuration is in: OfflineConfig compares this key with the
  // running build, and an earlier write would make a new build look already seen. A start cut
  // short before this line is treated as the first one again.
  OfflineData::SetString(SaveString::BUILD_NUMBER, gameInfo->buildNumber);
  // Includes the settle wait above but not the one below, so a quick start reports about 3.5
  // seconds.
  const double loadingTime = Clock() - start;
  Logger::Important("-------------- Loading time : " + DoubleText(loadingTime) + " seconds", kTag);
  TrackingManager::Instance()->SendEvent(EventsDef::LOADING_END, DoubleText(loadingTime));
  co_await engine::RealSeconds(kSettleSeconds);
}

engine::Task Boot::OfflineConfig() {
  // On the first start of a new build the shipped configuration wins over the saved one.
  const bool forceLoadDefault = OfflineData::GetString(SaveString::BUILD_NUMBER, "") != gameInfo->buildNumber;
  co_await RemoteConfig::Instance().LoadOfflineConfig(ConfigCallback(), forceLoadDefault);
}

// Named before the co_await that takes it: GCC 12 destroys a lambda written inside a co_await expression
// twice, and this one holds a share of the life token.
RemoteConfig::ConfigCallback Boot::ConfigCallback() {
  return [life = life(), this](const GameConfig& config) {
    if (life->alive) OnGameConfigResponse(config);
  };
}

// The settings are taken by value, so the coroutine holds its own copy across its waits and does
// not depend on the caller's record.
engine::Task Boot::StartLoadingRemoteConfig(GameInfo info) {
  RemoteConfig::ConfigCallback callback = ConfigCallback();
  co_await RemoteConfig::Instance().StartLoadingConfig(std::move(info), std::move(callback));
}

// The answer goes to tracking and, if present, to ads, the same two receivers that get an already
// known identity in the loading sequence.
engine::Task Boot::IdentityRequest() {
  std::function<void(const std::string&)> callback = [life = life()](const std::string& uid) {
    if (!life->alive) return;
    TrackingManager::Instance()->SetTKUID(uid);
    if (ISMediation* ads = ISMediation::Instance()) ads->SetUserID(uid);
  };
  co_await DeviceInfo::Instance().RequestingTKUID(*gameInfo, std::move(callback));
}

engine::Task Boot::NewConfigCheck() {
  RemoteConfig::ConfigCallback callback = ConfigCallback();
  co_await RemoteConfig::Instance().StartCheckingNewConfig(*gameInfo, std::move(callback));
}

// Can run more than once: at loading and again for each newer configuration. Every value therefore
// overwrites the one before it.
void Boot::OnGameConfigResponse(const GameConfig& config) {
  Logger::Important("[GameConfig]: " + engine::json::Write(config, "GameConfig"));
  TrackingManager::Instance()->SetCFGID(config.cfgId);
  OfflineData::SetString(SaveString::CFGID, config.cfgId);

  // A received 0 becomes 1 and 5000 becomes 1000; the difference from the received value is what
  // triggers the log line.
  const int minLevel = ConfigLimits::MinLevelToShowAds(config.MinLevelToShowAds);
  if (minLevel != config.MinLevelToShowAds)
    Logger::Error("MinLevelToShowAds " + std::to_string(config.MinLevelToShowAds) +
                      " is out of range: using " + std::to_string(minLevel),
                  kTag);
  Define::DEFINE_MINIMUMLEVEL_SHOWING_ADS = minLevel;

  // NaN comes back as 30 and equals nothing, itself included, so the test below logs that case as
  // well.
  const float frequency = ConfigLimits::AdsTimeFrequency(config.AdsTimeFrequency);
  if (!(frequency == config.AdsTimeFrequency))
    Logger::Error("AdsTimeFrequency " + engine::json::FloatText(config.AdsTimeFrequency) +
                      " is out of range: using " + engine::json::FloatText(frequency),
                  kTag);
  if (ISMediation* ads = ISMediation::Instance()) ads->SetAdsFrequency(frequency);
  Constant::IsAdsFromFirstTime = config.IsAdsFromFirstTime;

  GamePopTopManager* pointer = GamePopTopManager::Instance();
  if (pointer && pointer->isReady) {
    pointer->SetStarsConfigList(config.StarsConfig);
    return;
  }
  // An empty list is not kept, and it leaves a list that is already pending as it was.
  Logger::Important("TARVOCK: Can't save the stars config");
  // Kept for the holder instead of dropped: levels would otherwise play with the default of three stars.
  if (!config.StarsConfig.empty()) pendingStars_ = config.StarsConfig;
}

void Boot::Update() { ApplyPendingStars(); }

// Runs each frame and returns at once while nothing is pending. The list is cleared after the
// hand-over, so it is applied once.
void Boot::ApplyPendingStars() {
  if (!pendingStars_) return;
  GamePopTopManager* pointer = GamePopTopManager::Instance();
  if (!pointer || !pointer->isReady) return;
  pointer->SetStarsConfigList(*pendingStars_);
  pendingStars_.reset();
  Logger::Info("stars config handed to the level pointer holder", kTag);
}

void Boot::OnApplicationPause(bool pauseStatus) {
  Logger::Important(std::string("OnApplicationPause: ") + TrueFalse(pauseStatus));
  // The attribution SDK is connected again on every resume.
  if (!pauseStatus && isBootLoaded && gameInfo) platform::Attribution::Get().Init(gameInfo->attributionKey);
}

// Focus gained during loading is ignored: the sequence makes its own connection test and requests,
// and a second set would run beside them.
void Boot::OnApplicationFocus(bool focusStatus) {
  Logger::Important(std::string("ApplicationFocus: ") + TrueFalse(focusStatus));
  if (focusStatus && isBootLoaded) OnInternetConnectionResponse(TarvockSDK::IsInternetConnected());
}

void Boot::OnInternetConnectionResponse(bool isConnected) {
  Logger::Important(std::string("OnInternetConnectionResponse: ") + TrueFalse(isConnected));
  // Stored before anything else, also when the connection is lost, because the tracking source set
  // in Awake reads this field.
  IsInternetConnected = isConnected;
  if (!isConnected || !gameInfo) return;
  // A request of a kind already on its way is not started again: two answers could arrive out of
  // order, and the older would overwrite the newer.
  DeviceInfo& device = DeviceInfo::Instance();
  if (device.TKUID().empty() && !device.IsRequestingTKUID()) StartTask(IdentityRequest());
  if (!ForceTestOfflineData && !RemoteConfig::Instance().IsRequestingConfig()) StartTask(NewConfigCheck());
}

}  // namespace capshot
