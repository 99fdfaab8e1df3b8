/*
 * Turns spawn flags into bursts of flying icons. The FixedUpdate methods clear a flag before they
 * serve it, so one request gives one burst, and the new icons get the counter's position and hop
 * bar and then run on their own. Gem bursts go through GemBurst::Spawn, which also shares out the
 * cash; set cash no later than the flag, because the next burst takes whatever is there.
 */
#include "game/progress/RewardSpawners.h"

#include "engine/ui/Animator.h"
#include "game/core/Logger.h"
#include "game/progress/CurrencyCounter.h"
#include "game/progress/RewardFlyAnimation.h"

namespace capshot {

// ---- StarSpawnAnimation ----

void StarSpawnAnimation::FixedUpdate() {
  // The animator is told before the flag is served, so it sees a new burst one step later.
  if (anim) anim->SetBool("Spawn", spawn);
  if (!starSpawn) return;
  starSpawn = false;
  spawn = true;
  // Without a counter the target stays at zero, which the icon reads as none: it scatters and is
  // destroyed.
  const engine::Vec3 to = _starObj ? _starObj->transform().position() : engine::Vec3{};
  StarBarAnimation* bar = _starObj ? _starObj->GetComponent<StarBarAnimation>() : nullptr;
  for (const engine::Template& t : starFly) {
    engine::GameObject* icon =
        world().Instantiate(t, &gameObject(), transform().position(), transform().rotationZ());
    if (!icon) continue;
    if (auto* fly = icon->GetComponent<StarFlyAnimation>()) {
      fly->_toPosition = to;
      fly->starBar = bar;
    }
  }
}

// ---- GemBurst ----

void GemBurst::FindUnlockScreenParts() {
  // A name that is not found leaves the pointer as it was.
  engine::Scene& scene = gameObject().scene();
  if (engine::GameObject* counter = scene.Find("Gem_Amount")) _gemObj = counter;
  if (engine::GameObject* at = scene.Find("GemSpawnPosition")) gemSpawnPosition = at;
}

int GemBurst::Spawn(size_t count, engine::GameObject* parent) {
  if (count > gemFly.size()) {
    Logger::Error("a gem burst of " + std::to_string(count) + " has only " + std::to_string(gemFly.size()) +
                  " icons");
    count = gemFly.size();
  }
  GemAmount* counter = _gemObj ? _gemObj->GetComponent<GemAmount>() : nullptr;
  GemBarAnimation* bar = _gemObj ? _gemObj->GetComponent<GemBarAnimation>() : nullptr;
  // Taken and zeroed together, so a later burst can't carry the same gems again.
  const int carried = std::exchange(cash, 0);
  const engine::Vec3 to = _gemObj ? _gemObj->transform().position() : engine::Vec3{};
  std::vector<GemFlyAnimation*> made;
  for (size_t i = 0; i < count; ++i) {
    engine::GameObject* icon = world().Instantiate(gemFly[i], parent, parent->transform().position());
    GemFlyAnimation* fly = icon ? icon->GetComponent<GemFlyAnimation>() : nullptr;
    // Icons that lack the component stay out of the list, so shares go only to icons that can
    // deliver them.
    if (!fly) continue;
    fly->speed = kSpawnSpeed;
    fly->_toPosition = to;
    fly->gemBar = bar;
    fly->counter = counter;
    made.push_back(fly);
  }
  if (carried > 0 && counter) {
    if (made.empty()) {
      counter->Release(carried);
    } else {
      const int n = static_cast<int>(made.size());
      const int share = carried / n;
      // 100 gems on 3 icons make 33, 33 and 100 - 66 = 34. With 2 gems on 5 icons the share is 0
      // and the last icon carries both.
      for (int i = 0; i < n; ++i)
        made[static_cast<size_t>(i)]->cash = i + 1 < n ? share : carried - share * (n - 1);
    }
  }
  return static_cast<int>(made.size());
}

// ---- GemSpawnAnimation ----

void GemSpawnAnimation::Start() {
  if (gameObject().tag() == kUnlockTag) FindUnlockScreenParts();
}

void GemSpawnAnimation::FixedUpdate() {
  // On an object with the unlock tag only gemSpawn is served; the wheel flag is not looked at.
  if (gameObject().tag() == kUnlockTag) {
    if (!gemSpawn) return;
    gemSpawn = false;
    Spawn(gemFly.size(), gemSpawnPosition ? gemSpawnPosition : &gameObject());
    return;
  }
  // When both flags are set, the wheel burst goes first and takes the cash, leaving the second as
  // a show only.
  if (gemWheelSpawn) {
    gemWheelSpawn = false;
    // Clamped before the cast: -1 as a size_t would be huge, and Spawn would cut it to the full
    // list instead of none.
    Spawn(static_cast<size_t>(std::max(0, gemWheelAmount)), &gameObject());
  }
  if (gemSpawn) {
    gemSpawn = false;
    Spawn(gemFly.size(), &gameObject());
  }
}

// ---- UnlockGemSpawnAnimation ----

void UnlockGemSpawnAnimation::Start() { FindUnlockScreenParts(); }

void UnlockGemSpawnAnimation::FixedUpdate() {
  if (!gemSpawn) return;
  gemSpawn = false;
  // The icons start from this object when no "GemSpawnPosition" was found or assigned.
  Spawn(gemFly.size(), gemSpawnPosition ? gemSpawnPosition : &gameObject());
}

}  // namespace capshot
