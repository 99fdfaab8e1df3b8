#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "game/levels/Level.h"
#include "game/physics/PhysicInfos.h"
#include "game/play/LevelReport.h"
#include "game/ui/EventChannels.h"

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

namespace capshot {

class BottleAnimation;
class BouncyObject;
class CokeBottle;
class EnergyBottle;
class ForceController;
class GateObject;
class MilkBottle;
class PlatformObject;
class SodaBottle;
class SprayBottle;
class StarObject;
class TeleportObject;
class WindsObject;
class WineBottle;

// The controller of one level attempt: builds the level from its record, counts shots, moving lids
// and collected pickups, decides the outcome and runs the result screen.
class InGameManager : public engine::SingletonSceneBehavior<InGameManager>, public LevelReport {
 public:
  static constexpr const char* BREAKING_NUMBER = "BREAKING_NUMBER";
  static constexpr const char* TUTORIAL_GEM = "TUTORIAL_GEM";
  static constexpr const char* FACEBOOK_SHOWING_PERDAY = "FACEBOOK_SHOWING_PERDAY";
  static constexpr const char* FIRST_PLAY = "firstPlay";

  // ---- Authored references (set by the play screen builder) ----
  engine::GameObject* parentBottles = nullptr;
  engine::GameObject* parentEnviroments = nullptr;
  engine::GameObject* parentStars = nullptr;
  std::vector<engine::Template> wineTemplate, sodaTemplate, milkTemplate, cokeTemplate, energyTemplate,
      sprayTemplate;
  std::vector<engine::Template> starTemplate;
  engine::Template platformTemplate, teleportTemplate, windTemplate, gateTemplate, bouncyTemplate, _gemFlyTemplate;
  BoolEvent* LoadingEvent = nullptr;
  BasicEvent* ResetGameEvent = nullptr;
  std::vector<engine::GameObject*> _listTutorials;
  engine::GameObject* objHandHelper = nullptr;
  engine::Text* levelText = nullptr;
  engine::Text* t_CurrentScore = nullptr;
  engine::GameObject* objLevelData = nullptr;
  engine::GameObject* resultPanel = nullptr;
  engine::GameObject* objPraticle = nullptr;
  engine::GameObject* titleRetry = nullptr;
  engine::GameObject* titleComplete = nullptr;
  engine::GameObject *btnNext = nullptr, *btnSkip = nullptr, *buttonRetry = nullptr, *buttonNextLevel = nullptr,
                     *buttonSetting = nullptr, *btnRetryHome = nullptr, *btnShopHome = nullptr, *btnGift = nullptr,
                     *btnCrossPromo = nullptr, *btnFacebookConnect = nullptr, *btnFacebookInvite = nullptr,
                     *btnShare = nullptr, *btnRateUs = nullptr, *btnMoreGem = nullptr, *btnMoreStar = nullptr,
                     *btnSpin = nullptr, *_spinObj = nullptr;
  std::vector<engine::Button*> disableButtonsWhenSpin;
  engine::Animator* _panelAnimator = nullptr;
  // The camera that looks away while a level is built and travels up when it ends.
  engine::GameObject* mainCamera = nullptr;
  // Moves the hand of a tutorial overlay to a world x (the overlay's tutorial animation).
  std::function<void(engine::GameObject* overlay, float x)> tutorialHandMover;

  // ---- Built objects (weak: a bottle can break and go before the next load) ----
  std::vector<engine::Ref<WineBottle>> wineBottles;
  std::vector<engine::Ref<SodaBottle>> sodaBottles;
  std::vector<engine::Ref<MilkBottle>> milkBottles;
  std::vector<engine::Ref<CokeBottle>> cokeBottles;
  std::vector<engine::Ref<EnergyBottle>> energyBottles;
  std::vector<engine::Ref<SprayBottle>> sprayBottles;
  std::vector<engine::Ref<StarObject>> stars;
  std::vector<engine::Ref<PlatformObject>> platforms;
  std::vector<engine::Ref<TeleportObject>> teleports;
  std::vector<engine::Ref<WindsObject>> winds;
  std::vector<engine::Ref<GateObject>> gates;
  std::vector<engine::Ref<BouncyObject>> bouncies;
  std::vector<engine::Ref<BottleAnimation>> bottleAnimations;
  std::vector<engine::Ref<ForceController>> listForce;

  // ---- Attempt state ----
  Level level;
  DataPhysicPtr dataPhysic;
  int currentLevel = 0;
  bool isLoading = false;
  int totalStar = 0;
  int currentStar = 0;
  int getStar = 0;
  int passStar = 3;
  int TotalShootableTime = 0;
  int TotalShootTime = 0;
  int TotalMovingObject = 0;
  bool isCheckAllShoot = false, isLastChoose = false, _isCheckLastChance = false, IsShowEndGame = false,
       IsTakeScreenShoot = false, _isScreenShootTaken = false, isIncreaseLevel = false, isShowingSpin = false;
  bool isWaitSkipRv = false, isWaitSpin = false, isWaitingReloadInter = false;
  std::string captionFormat = "COLLECT {0} STARS?";
  std::string captionFormatAll = "COLLECT ALL {0} STARS?";

  // The level is built and live: bottle touches and platform or pickup motion only happen while it is.
  bool GameStart() const override { return isGameStart_; }
  // Setting it true from false also runs SetupPhysic.
  void SetGameStart(bool start);

  // ---- Building (play loop) ----
  void OnStartLoadData();
  void InitLevelData();
  // Empties the built lists and destroys what the last attempt built (lids that flew away included).
  void ClearPreviousAttempt();
  void SetupPhysic();
  PhysicRow GetPhysicValue(const std::string& name) const;

  // ---- Attempt callbacks from the play objects ----
  void MakeAShoot() override;
  void SetMoreMovingObject(bool ismore) override;
  void UpdateScoreText(int score) override;
  void CheckEndGame() override;
  void BreakBottle(engine::GameObject* obj) override;
  // Once the level is passed a pickup that lands afterwards no longer counts.
  bool TakesPickups() const override { return isGameStart_ && !(IsShowEndGame && getStar >= passStar); }
  void OnShowGetGemAnimation(int gem);
  int GetCurrentStar() const { return getStar; }

  // ---- Outcome and result ----
  void OnPassLevel(bool isForceShow = false);
  // Once per attempt: whether this pass is worth offering to share (bottles still standing in the shot).
  void TakeScreenShoot();
  void ShowRetry(bool isChange);
  void OnCompleteLevel();
  void OnClickResultPanel();
  void OnClickReplayButton();
  void OnReplayLevel();
  void OnClickHomeButton();
  void OnClickBackButton();
  void OnReloadGame();
  void OnReloadInters();
  // The failed result's video button: once a rewarded video has paid and closed, the level counts as
  // passed over and the next one loads.
  void OnRewaredSkipLevel();

  // The last level the game ships (the level index's count).
  int LastLevel() const;
  // Where a player who has passed every level goes: the first level with fewer than 3 stars, or
  // level 1 when every level is perfect.
  int FirstLevelNotPerfect() const;
  // The pass just shown was of the last level.
  bool AllLevelsDone() const { return allLevelsDone_; }

  // Hides every tutorial overlay.
  void HideTutorials();
  // The score counter text: the star icon, collected, "/", required.
  std::string ScoreText() const;

 protected:
  void Awake() override { LevelReport::Install(this, life()); }
  // Its waits belong to the attempt on screen: switching the manager off ends them (tasks only pause).
  void OnDisable() override { StopAllTasks(); }

 private:
  engine::Task LoadData();
  engine::Task AllShotCheck();
  engine::Task LastChanceWait();
  engine::Task ResultTask();
  engine::Task ReloadIntersTask();
  engine::Task SkipAfterReward();
  void LastChanceCheck();
  void ResetAttemptState();
  void InitStar();
  void InitPlatform();
  void InitTeleport();
  void InitWind();
  void InitGate();
  void InitBouncyWall();
  template <class BottleKind>
  void InitBottles(const std::vector<Bottle>& records, const std::vector<engine::Template>& templates,
                   const std::string& rowName);
  void ShowHandHint();
  void SpawnFlyingGem(engine::Vec3 at);

  // What a template builds: a star or gem pickup, and a bottle's variant (-1 for none).
  struct TemplateTraits {
    bool star = false;
    bool gem = false;
    int variant = -1;
  };
  const TemplateTraits& TraitsOf(const engine::Template& tmpl);

  // The passed title says every level is done (or the plain pass again for the next attempt).
  void ShowAllLevelsDone(bool done);

  bool isGameStart_ = false;
  bool allLevelsDone_ = false;
  // The interstitial asked for by ReloadIntersTask has closed (or none was shown).
  bool interstitialClosed_ = false;
  std::map<std::string, TemplateTraits> templateTraits_;
};

}  // namespace capshot
