/*
 * Collects star and gem pickups when a freed lid flies through them, once per pickup.
 * PickupTrigger passes a contact up to the nearest rule, whose HandleTriggerEnter filters it, sets
 * its collected flag, stops the pickup's motion, plays the animation, updates the counts and
 * starts the delayed removal. The stars left in the level are shared through GamePopTopManager, so
 * each star works from the manager's count and not from its own copy.
 */
#include "game/objects/StarCheck.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Animator.h"
#include "game/audio/HapticFeedback.h"
#include "game/events/GameChannels.h"
#include "game/objects/BottleSounds.h"
#include "game/objects/LevelReport.h"
#include "game/objects/LidCheck.h"
#include "game/objects/StarObject.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/GamePopTopManager.h"

namespace capshot {

namespace {

void PlayCollect(engine::Animator* animator) {
  if (!animator) return;
  animator->SetEnabled(true);
  if (animator->HasState(StarCheck::kCollectState)) animator->Play(StarCheck::kCollectState);
}

// Only a lid that has left its bottle collects: a lid still seated rides through pickups untouched,
// and nothing counts once the level is over.
bool CollectingLid(engine::GameObject& entering) {
  const LidCheck* lid = entering.GetComponent<LidCheck>();
  if (!lid || !lid->IsFree()) return false;
  const LevelReport* report = LevelReport::Current();
  // Without a level report there is nothing to say the level is over, so the lid collects.
  return !report || report->TakesPickups();
}

// Works on a lower-cased copy, so "Lid" and "bottleLID" both match. The unsigned char parameter
// matters: std::tolower is undefined for negative char values.
bool TagHasLid(const std::string& tag) {
  std::string lower = tag;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("lid") != std::string::npos;
}

}  // namespace

void StarCheck::Start() {
  if (GamePopTopManager* top = GamePopTopManager::Instance()) starEachLevel = top->starScoreEachLevel;
}

void StarCheck::HandleTriggerEnter(engine::Collider2D& other) {
  // The flag has to be tested because the pickup stays in the scene for kRemoveDelay after it is
  // collected, and a second lid may cross it in that time.
  if (isGetTheStar || !other.IsAlive() || !other.gameObject().IsAlive()) return;
  if (!CollectingLid(other.gameObject())) return;
  isGetTheStar = true;
  if (auto* motion = GetComponent<StarObject>()) motion->OnStopMoving();
  PlayCollect(animator);
  UpdateScore();
  StartTask(RemoveLater());
}

void StarCheck::UpdateScore() {
  GamePopTopManager* top = GamePopTopManager::Instance();
  if (top) {
    top->UpdateStarScore(top->starScore + 1);
    // Read again here because other stars may have lowered the count since Start. With 3 left,
    // this star writes back 2 and reports 2.
    starEachLevel = top->starScoreEachLevel;
  }
  starEachLevel -= 1;
  if (top) top->starScoreEachLevel = starEachLevel;
  if (LevelReport* report = LevelReport::Current()) {
    report->UpdateScoreText(starEachLevel);
    // Comes after the manager and the score text have the new count, so the end check sees this
    // star included.
    report->CheckEndGame();
  }
  HapticFeedback::Generate(UIFeedbackType::Success);
  BottleSounds::CountStars();
}

engine::Task StarCheck::RemoveLater() {
  co_await engine::Seconds(kRemoveDelay);
  // Destroy stays the last step, as it takes this component with it.
  gameObject().scene().Destroy(&gameObject());
}

void GemsCheck::HandleTriggerEnter(engine::Collider2D& other) {
  if (isGetGem || !other.IsAlive() || !other.gameObject().IsAlive()) return;
  engine::GameObject& entering = other.gameObject();
  // Unlike a star, a gem also needs "lid" somewhere in the entering object's tag.
  if (!TagHasLid(entering.tag()) || !CollectingLid(entering)) return;
  isGetGem = true;
  if (auto* motion = GetComponent<StarObject>()) motion->OnStopMoving();
  PlayCollect(animator);
  UpdateScore();
  StartTask(RemoveLater());
}

void GemsCheck::UpdateScore() {
  GamePopTopManager* top = GamePopTopManager::Instance();
  // A gem leaves the star count as it is and passes it on unchanged, or 0 when there is no
  // manager.
  if (LevelReport* report = LevelReport::Current())
    report->UpdateScoreText(top ? top->starScoreEachLevel : 0);
  if (CurrencyManager* currency = CurrencyManager::Instance()) {
    currency->SetCurrencyValue(CurrencyEnum::Type::Gems, 1);
    currency->Save();
  }
  BasicEvent* channel = GemChangeEvent ? GemChangeEvent : &GameChannels::Instance().GemChangeEvent;
  channel->Raise();
  BottleSounds::OnGetGems();
}

engine::Task GemsCheck::RemoveLater() {
  co_await engine::Seconds(StarCheck::kRemoveDelay);
  gameObject().scene().Destroy(&gameObject());
}

void PickupTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
  // The search starts at the parent, not at this object, and ends at the first ancestor with a
  // rule; a star wins over a gem on the same object. With no rule above, the contact is dropped.
  for (engine::GameObject* o = gameObject().parent(); o; o = o->parent()) {
    if (auto* star = o->GetComponent<StarCheck>()) return star->HandleTriggerEnter(other);
    if (auto* gem = o->GetComponent<GemsCheck>()) return gem->HandleTriggerEnter(other);
  }
}

}  // namespace capshot
