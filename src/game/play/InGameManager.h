#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/levels/Level.h"
#include "game/levels/PhysicInfos.h"
#include "game/objects/LevelReport.h"
#include "game/play/AttemptRules.h"
#include "game/play/EndOffers.h"
#include "game/play/LevelBuilder.h"
#include "game/play/PlayParts.h"
#include "game/play/ResultFlow.h"

namespace capshot {

// The controller of one level attempt, as the rest of the game sees it: it loads and builds the level
// (LevelBuilder), keeps the attempt's rules (AttemptRules) and runs the result (ResultFlow). The play
// objects report to it through LevelReport; the play screen fills its parts.
class InGameManager : public engine::SingletonSceneBehavior<InGameManager>, public LevelReport {
 public:
  static constexpr const char* BREAKING_NUMBER = "BREAKING_NUMBER";
  static constexpr const char* TUTORIAL_GEM = "TUTORIAL_GEM";
  static constexpr const char* FACEBOOK_SHOWING_PERDAY = "FACEBOOK_SHOWING_PERDAY";

  // ---- Authored by the play screen builder ----
  LevelSources sources;
  PlayHud hud;
  EndScreen endScreen;

  // ---- Building (play loop) ----
  void OnStartLoadData();
  // The level is built and live: bottle touches and platform or pickup motion only happen while it is.
  bool GameStart() const override { return isGameStart_; }
  // Setting it true from false also runs SetupPhysic.
  void SetGameStart(bool start);
  void InitLevelData();
  // Empties the built lists and destroys what the last attempt built (lids that flew away included).
  void ClearPreviousAttempt();
  void SetupPhysic();
  PhysicRow GetPhysicValue(const std::string& name) const;
  bool IsLoading() const { return isLoading_; }
  const LevelBuilder& Built() const { return builder_; }
  const std::vector<engine::Ref<ForceController>>& listForce() const { return builder_.listForce(); }
  const std::vector<engine::Ref<BaseBottle>>& Bottles(BottleKind kind) const {
    return builder_.Bottles(kind);
  }

  // ---- Attempt callbacks from the play objects ----
  void MakeAShoot() override { attempt_.MakeAShoot(); }
  void SetMoreMovingObject(bool ismore) override;
  void UpdateScoreText(int score) override { attempt_.UpdateScoreText(score); }
  void CheckEndGame() override { attempt_.CheckEndGame(); }
  void BreakBottle(engine::GameObject* obj) override;
  // Once the level is passed a pickup that lands afterwards no longer counts.
  bool TakesPickups() const override { return isGameStart_ && attempt_.TakesPickups(); }
  void OnShowGetGemAnimation(int gem);
  const AttemptRules& Attempt() const { return attempt_; }
  int GetCurrentStar() const { return attempt_.getStar(); }
  int CurrentLevel() const { return attempt_.currentLevel(); }

  // ---- Outcome and result ----
  void OnPassLevel(bool isForceShow = false) { attempt_.OnPassLevel(isForceShow); }
  void TakeScreenShot() { attempt_.TakeScreenShot(world().random()); }
  void ShowRetry(bool isChange) { result_.ShowRetry(isChange); }
  void OnCompleteLevel() { result_.OnCompleteLevel(); }
  void OnClickResultPanel() { result_.OnClickResultPanel(); }
  void OnClickReplayButton() { result_.OnClickReplayButton(); }
  void OnReplayLevel() { result_.OnReplayLevel(); }
  void OnClickHomeButton() { result_.OnClickHomeButton(); }
  void OnClickBackButton() { result_.OnClickBackButton(); }
  void OnReloadGame() { result_.OnReloadGame(); }
  void OnReloadInters() { result_.OnReloadInters(); }
  // The failed result's video button: once a rewarded video has paid and closed, the level counts as
  // passed over and the next one loads.
  void OnRewardedSkipLevel() { result_.OnRewardedSkipLevel(); }
  void OnRewaredSkipLevel() { OnRewardedSkipLevel(); }
  const ResultFlow& Result() const { return result_; }
  ResultFlow& Result() { return result_; }
  int LastLevel() const { return ResultFlow::LastLevel(); }
  int FirstLevelNotPerfect() const { return ResultFlow::FirstLevelNotPerfect(); }
  bool AllLevelsDone() const { return result_.AllLevelsDone(); }

  // ---- End-of-level offers ----
  bool CheckLogicForRewardedVideoButton() { return offers_.CheckLogicForRewardedVideoButton(); }
  void OnShowShareButton() { offers_.OnShowShareButton(); }
  void OnShowFacebookConnect() { offers_.OnShowFacebookConnect(); }
  void OnShowFacebookInvite() { offers_.OnShowFacebookInvite(); }
  void OnShowCrossPromo() { offers_.OnShowCrossPromo(); }
  void OnShowSpin() { offers_.OnShowSpin(); }
  void OnShowRateUs() { offers_.OnShowRateUs(); }
  void OnShowMoreGem() { offers_.OnShowMoreGem(); }
  void OnShowMoreStar() { offers_.OnShowMoreStar(); }
  void OnShowSkip() { offers_.OnShowSkip(); }
  void OnNoAds() { offers_.OnNoAds(); }
  static bool IsShowFacebookConnect() { return EndOffers::IsShowFacebookConnect(); }
  static void OnShowFacebookToday() { EndOffers::OnShowFacebookToday(); }
  // The gift button: the gift of this level is taken.
  void OnGiftOpened() { offers_.OnGiftOpened(); }
  // The spin button: once a rewarded video has paid and closed, the wheel opens.
  void OnRewaredSpin() { offers_.OnRewaredSpin(); }
  const EndOffers& Offers() const { return offers_; }
  EndOffers& Offers() { return offers_; }

  // Hides every tutorial overlay.
  void HideTutorials() { hud.HideTutorials(); }
  // The score counter text: the star icon, collected, "/", required.
  std::string ScoreText() const { return attempt_.ScoreText(); }

 protected:
  void Awake() override;
  // Its waits belong to the attempt on screen: switching the manager off ends them (tasks only pause).
  void OnDisable() override { StopAllTasks(); }

 private:
  engine::Task LoadData();
  void ShowHandHint();
  void SpawnFlyingGem(engine::Vec3 at);

  LevelBuilder builder_{sources};
  AttemptRules attempt_{*this, builder_, hud};
  ResultFlow result_{*this, attempt_, hud, endScreen, isLoading_};
  EndOffers offers_{*this, attempt_, endScreen};
  Level level_;
  DataPhysicPtr dataPhysic_;
  bool isGameStart_ = false;
  bool isLoading_ = false;
};

}  // namespace capshot
