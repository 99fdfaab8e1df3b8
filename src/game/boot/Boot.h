#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/tasks/Task.h"
#include "game/services/GameConfig.h"
#include "game/services/GameInfo.h"
#include "game/services/RemoteConfig.h"
#include "game/services/StarConfig.h"

namespace capshot {

// The start-up of the game: it starts the maker's services, waits a bounded time for the other
// persistent managers, gets the configuration (online, else the saved or shipped copy), holds the
// splash for at least 3.5 seconds and then raises IsBootLoaded, which every screen waits for (through
// IsBootLoaded() of BootLoaded.h). After that it looks for a newer configuration and a missing
// identity each time the application regains focus online.
//
// Every wait runs on unscaled time and every duration is measured on the world's clock: the clock of
// a window is the wall clock, a headless run's is virtual, so a replay boots on the same frame.
class Boot : public engine::SingletonPersistent<Boot> {
 public:
  static constexpr const char* kTag = "[Boot]";
  static constexpr double kMinimumLoadingSeconds = 3;  // then half a second more
  static constexpr double kSettleSeconds = 0.5;

  // Authored: the build's settings record. Required; without it the sequence never starts.
  std::optional<GameInfo> gameInfo;
  // Authored test switch: the offline configuration even when online.
  bool ForceTestOfflineData = false;
  // One-second waits allowed in each waiting step.
  int MaxTimeOutWaiting = 2;
  int timeOutWaiting = 0;
  bool IsInternetConnected = false;
  // The splash has finished once.
  bool IsSplashScreen = false;

  bool IsBootLoaded() const { return isBootLoaded; }

  // The boot object of the scene, with the build's settings.
  static Boot* Build(engine::World& world, const GameInfo& info);

  // The loading sequence (a frame task), started once from Start.
  engine::Task StartLoadingGame();
  // Downloads the configuration for `gameInfo`; whatever comes back goes to OnGameConfigResponse.
  engine::Task StartLoadingRemoteConfig(GameInfo info);
  // Applies a received configuration: its id, the ad rules (kept within ConfigLimits) and the star
  // requirements (kept until the level pointer holder exists when it does not yet).
  void OnGameConfigResponse(const GameConfig& config);
  // Reacts to a fresh connectivity test: with a connection, asks for a missing identity and looks for a
  // newer configuration, neither while one of the same kind is still on its way.
  void OnInternetConnectionResponse(bool isConnected);

  void OnApplicationPause(bool pauseStatus) override;
  void OnApplicationFocus(bool focusStatus) override;

  // Star requirements waiting for the level pointer holder, if any.
  const std::optional<std::vector<StarConfig>>& PendingStarsConfig() const { return pendingStars_; }
  // The world-clock second the sequence started at, once it has.
  std::optional<double> LoadingStartedAt() const { return startedAt_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  bool ManagersMissing() const;
  engine::Task OfflineConfig();
  engine::Task IdentityRequest();
  engine::Task NewConfigCheck();
  void ApplyPendingStars();
  RemoteConfig::ConfigCallback ConfigCallback();
  double Clock() const;

  bool isBootLoaded = false;
  bool started_ = false;
  std::optional<double> startedAt_;
  std::optional<std::vector<StarConfig>> pendingStars_;
};

}  // namespace capshot
