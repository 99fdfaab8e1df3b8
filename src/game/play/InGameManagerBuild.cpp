// Building a level: the load task, the builders of every kind of object, and going live.
#include <algorithm>
#include <limits>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Logger.h"
#include "game/core/OfflineData.h"
#include "game/core/Utils.h"
#include "game/levels/LevelFile.h"
#include "game/levels/LevelLimits.h"
#include "game/levels/LoadLevelManager.h"
#include "game/looks/ThemeManager.h"
#include "game/physics/BottleAnimation.h"
#include "game/physics/BaseBottle.h"
#include "game/physics/BouncyObject.h"
#include "game/physics/ForceController.h"
#include "game/physics/GateObject.h"
#include "game/physics/LidCheck.h"
#include "game/physics/PhysicLookup.h"
#include "game/physics/PhysicMaterialManager.h"
#include "game/physics/PlatformObject.h"
#include "game/physics/StarCheck.h"
#include "game/physics/StarObject.h"
#include "game/physics/TeleportObject.h"
#include "game/physics/WindsObject.h"
#include "game/play/InGameManager.h"
#include "game/progress/FlyingGemObject.h"
#include "game/progress/GamePopTopManager.h"
#include "game/services/TrackingManager.h"
#include "game/ui/Localization.h"
#include "game/ui/SoundManager.h"
#include "game/ui/TextIds.h"

namespace capshot {

namespace {

// Accepts null, so screen parts that were not assigned can be passed in the lists below without a
// check at each call.
void Show(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

// Without a tracking manager the event is dropped and play goes on.
void Track(const std::string& name) {
  if (TrackingManager* t = TrackingManager::Instance()) t->SendEvent(name);
}

}  // namespace

// Only the step from false to true sets the physics going. LoadData lowers the flag at its start,
// so each new level gets that step once, even if true is set again during play.
void InGameManager::SetGameStart(bool start) {
  const bool wasStarted = isGameStart_;
  isGameStart_ = start;
  if (start && !wasStarted) SetupPhysic();
}

// Two load tasks at once would clear and fill the same lists, so a call made while isLoading is
// set returns without effect.
void InGameManager::OnStartLoadData() {
  if (isLoading) return;
  StartTask(LoadData());
}

// Puts the counters and flags of an attempt back to their starting values. It has to run before
// currentLevel is assigned and before InitStar, which adds to totalStar from whatever value it
// finds.
void InGameManager::ResetAttemptState() {
  level = Level{};
  currentLevel = 0;
  totalStar = 0;
  currentStar = 0;
  getStar = 0;
  // A provisional value: LoadData replaces it with the level's own config.Stars after the build.
  passStar = 3;
  TotalShootableTime = 0;
  TotalShootTime = 0;
  TotalMovingObject = 0;
  isCheckAllShoot = isLastChoose = _isCheckLastChance = IsShowEndGame = false;
  IsTakeScreenShoot = _isScreenShootTaken = isIncreaseLevel = isShowingSpin = false;
}

// Empties the lists of references first, then destroys the objects themselves, so no list still
// names an object that is going away. Objects that have left the containers are looked up in the
// scene by type.
void InGameManager::ClearPreviousAttempt() {
  for (auto& list : bottles_) list.clear();
  stars.clear();
  platforms.clear();
  teleports.clear();
  winds.clear();
  gates.clear();
  bouncies.clear();
  bottleAnimations.clear();
  listForce.clear();
  // The containers themselves stay, since the next level is built under the same ones.
  for (engine::GameObject* container : {parentBottles, parentEnviroments, parentStars})
    if (container) Utils::RemoveAllChildren(&container->transform());
  // Lids that flew off their bottles are no longer under the containers.
  for (LidCheck* lid : world().scene().FindObjectsOfType<LidCheck>(true))
    world().scene().Destroy(&lid->gameObject());
  // A gem still flying to the counter pays now: it must not land (and make the counter hop) in the next
  // attempt.
  for (FlyingGemObject* gem : world().scene().FindObjectsOfType<FlyingGemObject>(true)) {
    gem->OnCallMe();
    world().scene().Destroy(&gem->gameObject());
  }
  level = Level{};
  Show(resultPanel, false);
}

// Runs as a coroutine over several frames: hide the old screen, wait for the physics table, reset,
// load the file, build, go live, then bring back the view and the buttons. Everything before the
// first co_await belongs to hiding, so the player does not watch the old level being taken apart.
engine::Task InGameManager::LoadData() {
  isLoading = true;
  if (LoadingEvent) LoadingEvent->Raise(true);
  for (engine::GameObject* b :
       {btnSkip, btnMoreGem, btnMoreStar, btnSpin, _spinObj, buttonRetry, buttonSetting, btnRetryHome, btnShopHome})
    Show(b, false);
  // The failed title of the last attempt goes with its retry button.
  Show(titleRetry, false);
  // The flag falls before the first wait, so objects of the old attempt that check it stop
  // reacting while they still exist.
  isGameStart_ = false;
  if (mainCamera) {
    // The camera looks away from the play area while the level is built.
    world().tweens().Kill(mainCamera);
    // Only x and y change; z is kept, so the camera's depth relative to the scene stays as it was
    // set up.
    engine::Vec3 p = mainCamera->transform().localPosition();
    mainCamera->transform().SetLocalPosition({0, -60, p.z});
  }
  captionFormat = "COLLECT {0} STARS?";
  captionFormatAll = "COLLECT ALL {0} STARS?";
  if (t_CurrentScore) {
    t_CurrentScore->gameObject().SetActive(false);
    t_CurrentScore->SetText("");
  }
  HideTutorials();

  LoadLevelManager* loader = LoadLevelManager::Instance();
  // Both a missing table and one with no rows keep the load waiting, because InitBottles needs a
  // row for each kind it builds. The wait gives up the frame each time, so the game keeps running.
  while (!loader->DataPhysic() || loader->DataPhysic()->data.empty()) {
    Track("remoteconfig_cant_load_physicdata");
    co_await engine::NextFrame();
  }
  if (ThemeManager* theme = ThemeManager::Instance()) theme->LoadSavingTheme();

  // Zeroes currentLevel, so the level number is assigned further down, after this call.
  ResetAttemptState();
  for (engine::GameObject* b : {btnCrossPromo, btnFacebookConnect, btnFacebookInvite, btnGift, btnMoreGem,
                                btnMoreStar, btnNext, btnRateUs, btnShare, btnSpin})
    Show(b, false);
  dataPhysic = loader->DataPhysic();
  ClearPreviousAttempt();

  allLevelsDone_ = false;
  ShowAllLevelsDone(false);
  GamePopTopManager* pointer = GamePopTopManager::Instance();
  // The valid range is 1 to LastLevel() inclusive. With 50 levels, a stored 0 or 51 is replaced
  // and 50 is kept.
  if (pointer && (pointer->currentLevel < 1 || pointer->currentLevel > LastLevel())) {
    // A pointer stored past the last level (or below the first) names no level: play one that exists.
    const int to = FirstLevelNotPerfect();
    // The old number goes into the message before UpdateCurrentLevel is called with the new one.
    Logger::Warning("level " + std::to_string(pointer->currentLevel) + " does not exist; playing level " +
                    std::to_string(to));
    pointer->UpdateCurrentLevel(to);
  }
  currentLevel = pointer ? pointer->currentLevel : 1;
  // LevelName chooses the file and Stars becomes the pass mark, while currentLevel stays the
  // number for the label, tutorials and random seed.
  StarConfig config = pointer ? pointer->GetCurrentStarConfig() : StarConfig{currentLevel, currentLevel, 3};
  co_await loader->LoadLevelNumber(config.LevelName);
  co_await engine::EndOfFrame();

  const int index = currentLevel - 1;
  // The size checks let a screen with fewer overlays load normally.
  if (index == 0 && _listTutorials.size() > 0) Show(_listTutorials[0], true);
  if (index == 1 && _listTutorials.size() > 1) Show(_listTutorials[1], true);

  // The attempt starts from the same state whatever was played before: random streams from (seed,
  // level), fixed steps counted from this frame, a physics world holding only what lives now.
  world().random().Restart(static_cast<uint64_t>(currentLevel));
  // Both resets come before InitLevelData, so the new objects are created in a physics world that
  // is already clear.
  world().RestartFixedStepPhase();
  if (auto* physics = world().GetSystem<engine::PhysicsWorld2D>()) physics->ResetWorld();
  InitLevelData();
  // Collected from the container in one pass after the build, since InitBottles does not fill this
  // list itself.
  bottleAnimations.clear();
  if (parentBottles)
    for (BottleAnimation* a : parentBottles->GetComponentsInChildren<BottleAnimation>(true)) bottleAnimations.emplace_back(a);
  // Sums the lists of all bottle kinds, as each bottle built is worth one shot: 2 milk and 3 soda
  // bottles give 5. A level whose file could not be read builds none and gives 0.
  size_t built = 0;
  for (const auto& list : bottles_) built += list.size();
  TotalShootableTime = static_cast<int>(built);
  passStar = config.Stars;

  co_await engine::Seconds(0.1);
  // The guard leaves the state alone if play was already started during the 0.1 second wait.
  if (!isGameStart_) SetGameStart(true);
  co_await engine::Seconds(0.2);

  if (mainCamera) {
    engine::Vec3 p = mainCamera->transform().localPosition();
    // By now the bodies have had 0.2 seconds of live physics, so the level is seen after that
    // first stretch and not at the instant it starts.
    mainCamera->transform().SetLocalPosition({0, 0, p.z});
  }
  Show(btnRetryHome, true);
  Show(btnShopHome, true);
  if (t_CurrentScore) {
    t_CurrentScore->gameObject().SetActive(true);
    t_CurrentScore->SetText(ScoreText());
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->ResetStarCount();
  ShowHandHint();
  // Lowered before LoadingEvent is raised with false, so listeners find the flag and the event in
  // agreement.
  isLoading = false;
  Show(objLevelData, true);
  if (LoadingEvent) LoadingEvent->Raise(false);
  for (engine::Button* b : disableButtonsWhenSpin)
    if (b) b->SetInteractable(true);
  Track("level_attempts_" + std::to_string(pointer ? pointer->currentLevel : currentLevel));
}

// Places the helper hand for level 4 on a milk bottle and for level 14 on an energy bottle. It
// reads the built lists, so it has to run after InitLevelData.
void InGameManager::ShowHandHint() {
  if (!objHandHelper) return;
  const int index = currentLevel - 1;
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
      // Centred across the sprite and 62 percent of the way up from drawn.y: y 0 and height 3 give
      // 1.86.
      at = {drawn.Center().x, drawn.y + drawn.height * 0.62f, at.z};
    }
    objHandHelper->transform().SetPosition(at);
    objHandHelper->SetActive(true);
  };
  if (index == 3) place(first(Bottles(BottleKind::Milk)));
  if (index == 13) place(first(Bottles(BottleKind::Energy)));
}

// Turns the loaded file into live objects. InitStar goes first because totalStar must be final
// before it is copied to currentStar and passed to the progress manager.
void InGameManager::InitLevelData() {
  if (levelText) {
    levelText->SetText(Localization::GetTextWithID(TextIds::UI_LEVEL) + " " + std::to_string(currentLevel));
    levelText->gameObject().SetActive(true);
  }
  LoadLevelManager* loader = LoadLevelManager::Instance();
  if (!loader->level) return;  // missing or unreadable file: nothing is built
  // Records are dropped from this member, which the builders below read, and not from the loader's
  // level.
  level = *loader->level;
  LevelLimits::LeaveOutUnusable(level, LevelName(currentLevel));
  InitStar();
  currentStar = totalStar;
  if (GamePopTopManager* pointer = GamePopTopManager::Instance()) pointer->UpdateStarScoreEachLevel(totalStar);
  InitPlatform();
  // The order of kinds fixes the order of listForce, and with it the number each lid is given.
  for (const BottleKindInfo& kind : BottleKinds::All()) InitBottles(kind);
  InitTeleport();
  InitWind();
  InitGate();
  InitBouncyWall();
}

// Builds stars and gems in one pass over the templates, pairing each record with the templates of
// its own sort. With one template of each, 3 star records and 2 gem records make 5 pickups and
// raise totalStar to 3, as gems do not count towards the stars.
void InGameManager::InitStar() {
  if (level.star.empty() || starTemplate.empty()) return;
  for (const PickupTemplate& pickupTemplate : starTemplate) {
    const bool isStarTemplate = pickupTemplate.isStar;
    for (const Star& record : level.star) {
      if (record.isStar != isStarTemplate) continue;
      engine::GameObject* made = world().Instantiate(pickupTemplate.tmpl, parentStars);
      if (!made) continue;
      if (isStarTemplate) {
        // The pickup's own Animator is switched off at build time; for a star it sits on the
        // object that carries StarCheck, for a gem on the one with GemsCheck.
        if (auto* check = made->GetComponentInChildren<StarCheck>(true))
          if (auto* anim = check->GetComponent<engine::Animator>()) anim->SetEnabled(false);
      } else if (auto* check = made->GetComponentInChildren<GemsCheck>(true)) {
        if (auto* anim = check->GetComponent<engine::Animator>()) anim->SetEnabled(false);
      }
      auto* pickup = made->GetComponentInChildren<StarObject>(true);
      if (pickup) {
        // Init gives the pickup its record before it joins the list that SetupPhysic later walks.
        pickup->Init(record);
        stars.emplace_back(pickup);
      }
      if (isStarTemplate) ++totalStar;
    }
  }
}

// A record whose object cannot be made, or has no PlatformObject, adds no entry, so the list holds
// just platforms that have been given their data.
void InGameManager::InitPlatform() {
  for (const Platform& record : level.platform)
    if (engine::GameObject* made = world().Instantiate(platformTemplate, parentEnviroments))
      if (auto* p = made->GetComponentInChildren<PlatformObject>(true)) {
        p->Init(record);
        platforms.emplace_back(p);
      }
}

// Works like InitPlatform, with SetData taking the record; the two share parentEnviroments, so one
// clearing pass removes both.
void InGameManager::InitTeleport() {
  for (const TeleportObjectData& record : level.teleport)
    if (engine::GameObject* made = world().Instantiate(teleportTemplate, parentEnviroments))
      if (auto* t = made->GetComponentInChildren<TeleportObject>(true)) {
        t->SetData(record);
        teleports.emplace_back(t);
      }
}

void InGameManager::InitWind() {
  for (const WindData& record : level.winds)
    if (engine::GameObject* made = world().Instantiate(windTemplate, parentEnviroments))
      if (auto* w = made->GetComponentInChildren<WindsObject>(true)) {
        w->SetData(record);
        winds.emplace_back(w);
      }
}

// Gates are kept in a list of their own but sit under the shared environment container.
void InGameManager::InitGate() {
  for (const GateData& record : level.gates)
    if (engine::GameObject* made = world().Instantiate(gateTemplate, parentEnviroments))
      if (auto* g = made->GetComponentInChildren<GateObject>(true)) {
        g->SetData(record);
        gates.emplace_back(g);
      }
}

void InGameManager::InitBouncyWall() {
  for (const BouncyWallData& record : level.bouncies)
    if (engine::GameObject* made = world().Instantiate(bouncyTemplate, parentEnviroments))
      if (auto* b = made->GetComponentInChildren<BouncyObject>(true)) {
        b->SetData(record);
        bouncies.emplace_back(b);
      }
}

// The qualified name reaches the free lookup in the namespace, which this member would otherwise
// hide. It reads the table LoadData stored, so it has to be called after that point.
PhysicRow InGameManager::GetPhysicValue(const std::string& name) const {
  return capshot::GetPhysicValue(dataPhysic, name);
}

// Builds every bottle of one kind. kind.records is a pointer to member that picks this kind's
// vector out of level, and the same Index selects its templates and its list, so the three always
// match.
void InGameManager::InitBottles(const BottleKindInfo& kind) {
  const std::vector<Bottle>& records = level.*kind.records;
  const std::vector<KindTemplate>& templates = bottleTemplates[BottleKinds::Index(kind.kind)];
  PhysicRow row = GetPhysicValue(std::string(kind.word));
  if (records.empty() || templates.empty()) return;
  std::vector<engine::Ref<BaseBottle>>& list = bottles_[BottleKinds::Index(kind.kind)];
  PhysicMaterialManager* materials = PhysicMaterialManager::Instance();
  // Looked up once for the kind and shared by all its seated lids; without a material manager it
  // is null and the lids keep the material they were made with.
  const engine::PhysicsMaterialPtr seatedLid = materials ? materials->FrictionFor(kind.word) : nullptr;
  // Grouped by template: every record of variant 0, then variant 1, and so on.
  for (const KindTemplate& tmpl : templates) {
    for (const Bottle& record : records) {
      // A record is built where its type equals the template's. With templates 0 and 1 and records
      // of types 1, 0, 1, the build order is the second record, then the first and third.
      if (tmpl.type != record.type) continue;
      engine::GameObject* made = world().Instantiate(tmpl.tmpl, parentBottles);
      if (!made) continue;
      auto* bottle = made->GetComponentInChildren<BaseBottle>(true);
      if (!bottle) continue;
      bottle->Init(record, *row);
      // Listed before the ForceController check, so a bottle without one still counts towards the
      // shots although it has no entry in listForce.
      list.emplace_back(bottle);
      auto* force = made->GetComponentInChildren<ForceController>(true);
      if (!force) continue;
      // Named before the controller is added, so the number equals its index in listForce. The
      // count runs on across kinds: after 4 controllers from earlier kinds, the next lid gets 4
      // and not 0.
      force->NameLid(static_cast<int>(listForce.size()));
      // The seated lid wears its kind's shared lid material until its launch gives it one of its own.
      if (seatedLid && force->lidCheck)
        if (auto* collider = force->lidCheck->GetComponent<engine::PolygonCollider2D>())
          collider->SetSharedMaterial(seatedLid);
      listForce.emplace_back(force);
    }
  }
}

// Starts motion and physics for what the build made. Platforms and pickups are skipped if
// inactive, while every live ForceController is initialised; references that have gone empty are
// passed over.
void InGameManager::SetupPhysic() {
  for (const auto& p : platforms)
    if (p && p->gameObject().activeInHierarchy()) p->CheckMovingPlatform();
  for (const auto& s : stars)
    if (s && s->gameObject().activeInHierarchy()) s->CheckMovingPlatform();
  for (const auto& f : listForce)
    if (f) f->InitPhysic();
}

void InGameManager::SpawnFlyingGem(engine::Vec3 at) {
  // Made with no parent, so emptying the containers does not reach it; ClearPreviousAttempt finds
  // such gems by type.
  if (_gemFlyTemplate) world().Instantiate(_gemFlyTemplate, nullptr, at);
}

// Level 2 takes the tutorial path and does not touch the break counter; all other levels count the
// break, perhaps drop a gem and return early.
void InGameManager::BreakBottle(engine::GameObject* obj) {
  if (!obj) return;
  std::string upper = obj->name();
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  if (currentLevel != 2) {
    const int n = OfflineData::GetInt(BREAKING_NUMBER, 0);
    // The remainder is tested first, so the stream advances on every fifth break alone: stored
    // counts 0, 5 and 10 draw a number, 1 to 4 do not.
    if (n % 5 == 0 && world().random().Stream("glass").RangeInt(1, 9) >= 3)
      SpawnFlyingGem(obj->transform().position());
    // A stored count at the top of the range stays there rather than wrapping negative.
    OfflineData::SetInt(BREAKING_NUMBER, n < std::numeric_limits<int>::max() ? n + 1 : n);
    return;
  }
  // The gem tutorial of the second level.
  if (OfflineData::GetInt(TUTORIAL_GEM, 0) == 0 && upper.find("SODA3") != std::string::npos) {
    SpawnFlyingGem(obj->transform().position());
    OfflineData::SetInt(TUTORIAL_GEM, 1);
  }
  BaseBottle* target = nullptr;
  BaseBottle* lastUnbroken = nullptr;
  for (const engine::Ref<BaseBottle>& alive : Bottles(BottleKind::Soda)) {
    BaseBottle* soda = alive.get();
    if (!soda) continue;
    auto* anim = soda->gameObject().GetComponentInChildren<BottleAnimation>(true);
    // A bottle with no BottleAnimation cannot be marked broken, so it counts as whole.
    if (anim && anim->broken) continue;
    lastUnbroken = soda;
    std::string name = soda->gameObject().name();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    // The first match is kept, while lastUnbroken moves on to the end of the list as the fallback.
    if (!target && (name.find("SODA1") != std::string::npos || name.find("SODA3") != std::string::npos)) target = soda;
  }
  if (!target) target = lastUnbroken;
  // No whole soda bottle is left to point at, so the overlays go away.
  if (!target) {
    HideTutorials();
    return;
  }
  // A target at x 0 puts the hand at -1.9, to the left of the bottle.
  const float x = target->transform().position().x - 1.9f;
  // Walks backwards and stops at the first active overlay, so one hand at most is moved.
  for (auto it = _listTutorials.rbegin(); it != _listTutorials.rend(); ++it)
    if (*it && (*it)->activeSelf()) {
      if (tutorialHandMover) tutorialHandMover(*it, x);
      break;
    }
}

}  // namespace capshot
