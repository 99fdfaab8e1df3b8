/*
 * Runs one level attempt from loading to live play, handing object creation to builder_, shot and
 * star rules to attempt_, the outcome to result_ and the extra buttons to offers_. OnStartLoadData
 * starts the LoadData task, which resets those parts, loads the level, has InitLevelData build it
 * and goes live through SetGameStart. The order matters: the level number is set before the file
 * is picked, and bottles are counted after they are built. isLoading_ holds off a second load
 * while one runs, and isGameStart_ tells the play objects whether they may act. During play,
 * BreakBottle handles gem drops and moves the hand of the second level's tutorial.
 */
#include "game/play/InGameManager.h"

#include <algorithm>
#include <limits>

#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/Logger.h"
#include "game/core/OfflineData.h"
#include "game/i18n/Localization.h"
#include "game/i18n/TextIds.h"
#include "game/levels/LevelFile.h"
#include "game/levels/LevelLimits.h"
#include "game/levels/LoadLevelManager.h"
#include "game/levels/PhysicLookup.h"
#include "game/looks/ThemeManager.h"
#include "game/objects/BaseBottle.h"
#include "game/objects/BottleAnimation.h"
#include "game/progress/GamePopTopManager.h"
#include "game/services/TrackingManager.h"

namespace capshot {

namespace {

// The lambda takes unsigned char because std::toupper is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

}  // namespace

// attempt_ is constructed before result_, and result_ before offers_, so the calls that run
// forward along that chain are hooked up here. The lambdas capture this, which owns all three
// parts.
void InGameManager::Awake() {
  LevelReport::Install(this, life());
  attempt_.end = [this] { result_.ShowResult(); };
  result_.chooseOffers = [this] { offers_.CheckLogicForRewardedVideoButton(); };
}

// SetupPhysic runs on the change from false to true, so a repeated true does not start the objects
// twice. The flag is stored first, so whatever SetupPhysic wakes already reads GameStart() as
// true.
void InGameManager::SetGameStart(bool start) {
  const bool wasStarted = isGameStart_;
  isGameStart_ = start;
  if (start && !wasStarted) SetupPhysic();
}

// A request that arrives during a load is dropped, not queued.
void InGameManager::OnStartLoadData() {
  if (isLoading_) return;
  StartTask(LoadData());
}

void InGameManager::ClearPreviousAttempt() {
  builder_.Clear(world());
  level_ = Level{};
  ShowObject(endScreen.resultPanel, false);
}

void InGameManager::SetupPhysic() { builder_.StartPlay(); }

PhysicRow InGameManager::GetPhysicValue(const std::string& name) const {
  // The capshot:: prefix selects the free function; inside the class the plain name finds this
  // member instead.
  return capshot::GetPhysicValue(dataPhysic_, name);
}

engine::Task InGameManager::LoadData() {
  isLoading_ = true;
  if (endScreen.LoadingEvent) endScreen.LoadingEvent->Raise(true);
  for (engine::GameObject* b :
       {endScreen.btnSkip, endScreen.btnMoreGem, endScreen.btnMoreStar, endScreen.btnSpin, endScreen._spinObj,
        endScreen.buttonRetry, endScreen.buttonSetting, endScreen.btnRetryHome, endScreen.btnShopHome})
    ShowObject(b, false);
  // The failed title of the last attempt goes with its retry button.
  ShowObject(endScreen.titleRetry, false);
  // Dropping the flag here keeps touches and motion off through every wait below, and makes the
  // later SetGameStart(true) a fresh change that runs SetupPhysic.
  isGameStart_ = false;
  if (hud.mainCamera) {
    // The camera looks away from the play area while the level is built.
    world().tweens().Kill(hud.mainCamera);
    engine::Vec3 p = hud.mainCamera->transform().localPosition();
    hud.mainCamera->transform().SetLocalPosition({0, -60, p.z});
  }
  if (hud.t_CurrentScore) {
    hud.t_CurrentScore->gameObject().SetActive(false);
    hud.t_CurrentScore->SetText("");
  }
  hud.HideTutorials();

  LoadLevelManager* loader = LoadLevelManager::Instance();
  // The table is polled once a frame until it has rows, and an event goes out on each frame spent
  // waiting. Bottles take their physics values from it, so nothing is built earlier.
  while (!loader->DataPhysic() || loader->DataPhysic()->data.empty()) {
    TrackingManager::Send("remoteconfig_cant_load_physicdata");
    co_await engine::NextFrame();
  }
  if (ThemeManager* theme = ThemeManager::Instance()) theme->LoadSavingTheme();

  level_ = Level{};
  attempt_.Reset();
  result_.Reset();
  offers_.Reset();
  for (engine::GameObject* b :
       {endScreen.btnCrossPromo, endScreen.btnFacebookConnect, endScreen.btnFacebookInvite, endScreen.btnGift,
        endScreen.btnMoreGem, endScreen.btnMoreStar, endScreen.btnNext, endScreen.btnRateUs,
        endScreen.btnShare, endScreen.btnSpin})
    ShowObject(b, false);
  dataPhysic_ = loader->DataPhysic();
  ClearPreviousAttempt();

  result_.ShowAllLevelsDone(false);
  GamePopTopManager* pointer = GamePopTopManager::Instance();
  if (pointer && (pointer->currentLevel < 1 || pointer->currentLevel > LastLevel())) {
    // A pointer stored past the last level (or below the first) names no level: play one that exists.
    const int to = FirstLevelNotPerfect();
    // Logged before the update, while currentLevel still holds the number that was rejected.
    Logger::Warning("level " + std::to_string(pointer->currentLevel) + " does not exist; playing level " +
                    std::to_string(to));
    pointer->UpdateCurrentLevel(to);
  }
  attempt_.SetLevel(pointer ? pointer->currentLevel : 1);
  const int currentLevel = attempt_.currentLevel();
  // The file comes from config.LevelName, which need not equal the level number shown to the
  // player. With no progress manager the level is 1 and the fallback is {1, 1, 3}.
  StarConfig config = pointer ? pointer->GetCurrentStarConfig() : StarConfig{currentLevel, currentLevel, 3};
  co_await loader->LoadLevelNumber(config.LevelName);
  co_await engine::EndOfFrame();

  // Levels count from 1 and the tutorial list from 0, so levels 1 and 2 show entries 0 and 1; a
  // shorter list shows nothing.
  const int index = currentLevel - 1;
  if (index == 0 && hud._listTutorials.size() > 0) ShowObject(hud._listTutorials[0], true);
  if (index == 1 && hud._listTutorials.size() > 1) ShowObject(hud._listTutorials[1], true);

  // The attempt starts from the same state whatever was played before: random streams from (seed,
  // level), fixed steps counted from this frame, a physics world holding only what lives now.
  world().random().Restart(static_cast<uint64_t>(currentLevel));
  world().RestartFixedStepPhase();
  if (auto* physics = world().GetSystem<engine::PhysicsWorld2D>()) physics->ResetWorld();
  InitLevelData();
  // Must follow InitLevelData, which creates the bottles: a level with 5 built bottles allows 5
  // shots.
  attempt_.SetShotsAllowed(static_cast<int>(builder_.BottleCount()));
  attempt_.SetStarsNeeded(config.Stars);

  co_await engine::Seconds(0.1);
  // Something else may have started play during the wait, in which case there is nothing left to
  // do here.
  if (!isGameStart_) SetGameStart(true);
  co_await engine::Seconds(0.2);

  if (hud.mainCamera) {
    engine::Vec3 p = hud.mainCamera->transform().localPosition();
    // The view returns about 0.3 seconds after the build, once play has been live for 0.2, so the
    // objects' first movements happen out of sight.
    hud.mainCamera->transform().SetLocalPosition({0, 0, p.z});
  }
  ShowObject(endScreen.btnRetryHome, true);
  ShowObject(endScreen.btnShopHome, true);
  if (hud.t_CurrentScore) {
    hud.t_CurrentScore->gameObject().SetActive(true);
    hud.t_CurrentScore->SetText(ScoreText());
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->ResetStarCount();
  ShowHandHint();
  // Cleared before the event is raised, so a listener that asks IsLoading() gets false.
  isLoading_ = false;
  ShowObject(hud.objLevelData, true);
  if (endScreen.LoadingEvent) endScreen.LoadingEvent->Raise(false);
  for (engine::Button* b : endScreen.disableButtonsWhenSpin)
    if (b) b->SetInteractable(true);
  TrackingManager::Send("level_attempts_" + std::to_string(pointer ? pointer->currentLevel : currentLevel));
}

// Pickups are built first because their star count feeds both the attempt and the stored progress.
// Unusable records are taken out of level_, the manager's own copy, before anything is built from
// it.
void InGameManager::InitLevelData() {
  const int currentLevel = attempt_.currentLevel();
  if (hud.levelText) {
    hud.levelText->SetText(Localization::GetTextWithID(TextIds::UI_LEVEL) + " " +
                           std::to_string(currentLevel));
    hud.levelText->gameObject().SetActive(true);
  }
  LoadLevelManager* loader = LoadLevelManager::Instance();
  if (!loader->level) return;  // missing or unreadable file: nothing is built
  level_ = *loader->level;
  LevelLimits::LeaveOutUnusable(level_, LevelName(currentLevel));
  const int stars = builder_.BuildPickups(world(), level_);
  attempt_.SetStarsBuilt(stars);
  if (GamePopTopManager* pointer = GamePopTopManager::Instance()) pointer->UpdateStarScoreEachLevel(stars);
  builder_.BuildObjectsAndBottles(world(), level_, dataPhysic_);
}

void InGameManager::ShowHandHint() {
  if (!hud.objHandHelper) return;
  const int index = attempt_.currentLevel() - 1;
  // Returns the first bottle whose reference is still alive, or null when there is none, which
  // place then ignores.
  auto first = [](const auto& list) -> engine::GameObject* {
    for (const auto& b : list)
      if (b) return &b->gameObject();
    return nullptr;
  };
  auto place = [this](engine::GameObject* bottle) {
    if (!bottle) return;
    // The hand's fingertip sits at its root: put it on the bottle's drawn body.
    engine::Vec3 at = bottle->transform().position();
    if (auto* body = bottle->GetComponent<engine::SpriteRenderer>()) {
      // The upper body: the face on the lower part stays in view.
      const engine::Rect drawn = body->bounds();
      // With drawn.y at 1 and a height of 2, the fingertip lands at 1 + 2 * 0.62 = 2.24.
      at = {drawn.Center().x, drawn.y + drawn.height * 0.62f, at.z};
    }
    hud.objHandHelper->transform().SetPosition(at);
    hud.objHandHelper->SetActive(true);
  };
  // Index 3 is level 4 and index 13 is level 14; other levels leave the hand as it is.
  if (index == 3) place(first(Bottles(BottleKind::Milk)));
  if (index == 13) place(first(Bottles(BottleKind::Energy)));
}

void InGameManager::SetMoreMovingObject(bool ismore) {
  attempt_.SetMoreMovingObject(ismore, gameObject().activeInHierarchy());
}

void InGameManager::OnShowGetGemAnimation(int /*gem*/) {
  if (endScreen._panelAnimator) endScreen._panelAnimator->SetBool("disappear", true);
}

void InGameManager::SpawnFlyingGem(engine::Vec3 at) {
  if (sources._gemFlyTemplate) world().Instantiate(sources._gemFlyTemplate, nullptr, at);
}

// Outside level 2 each break raises a stored counter that paces the gem drops. Level 2 leaves that
// counter alone, gives its one tutorial gem and points the hand at a bottle that is still whole.
void InGameManager::BreakBottle(engine::GameObject* obj) {
  if (!obj) return;
  if (attempt_.currentLevel() != 2) {
    const int n = OfflineData::GetInt(BREAKING_NUMBER, 0);
    // n is the count before this break, so breaks 1, 6, 11 and so on may drop a gem. The random
    // draw comes second, so the other breaks take nothing from the "glass" stream.
    if (n % 5 == 0 && world().random().Stream("glass").RangeInt(1, 9) >= 3)
      SpawnFlyingGem(obj->transform().position());
    // A stored count at the top of the range stays there rather than wrapping negative.
    OfflineData::SetInt(BREAKING_NUMBER, n < std::numeric_limits<int>::max() ? n + 1 : n);
    return;
  }
  // The gem tutorial of the second level: the gem comes from the tutorial's own soda bottle.
  if (OfflineData::GetInt(TUTORIAL_GEM, 0) == 0 && Upper(obj->name()).find("SODA3") != std::string::npos) {
    SpawnFlyingGem(obj->transform().position());
    OfflineData::SetInt(TUTORIAL_GEM, 1);
  }
  BaseBottle* target = nullptr;
  BaseBottle* lastUnbroken = nullptr;
  // Picks the first whole SODA1 or SODA3 bottle, else the last whole one of any name. With SODA2,
  // SODA3 and SODA1 whole, SODA3 wins; with SODA2 and SODA4 left, SODA4 does.
  for (const engine::Ref<BaseBottle>& alive : Bottles(BottleKind::Soda)) {
    BaseBottle* soda = alive.get();
    if (!soda) continue;
    auto* anim = soda->gameObject().GetComponentInChildren<BottleAnimation>(true);
    if (anim && anim->broken) continue;
    lastUnbroken = soda;
    const std::string name = Upper(soda->gameObject().name());
    if (!target && (name.find("SODA1") != std::string::npos || name.find("SODA3") != std::string::npos))
      target = soda;
  }
  if (!target) target = lastUnbroken;
  if (!target) {
    hud.HideTutorials();
    return;
  }
  // The hand goes 1.9 units left of the bottle: a bottle at x 2.5 gives 0.6.
  const float x = target->transform().position().x - 1.9f;
  // Searched from the end, so if several overlays are active the last in the list gets the hand.
  for (auto it = hud._listTutorials.rbegin(); it != hud._listTutorials.rend(); ++it)
    if (*it && (*it)->activeSelf()) {
      if (hud.tutorialHandMover) hud.tutorialHandMover(*it, x);
      break;
    }
}

}  // namespace capshot
