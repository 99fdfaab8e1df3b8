/*
 * Animates a face by switching eight drawings and moving two objects. FixedUpdate calls Step,
 * which first settles the smile and blink timers, then lets ShowLook pick the drawings from them,
 * and last drifts the face and the pupils on timers of their own. Other code steers it through the
 * flags happy, win and lose or through OnHappy and OnTalking, which set the smile timer. ShowLook
 * remembers what it last showed to avoid needless switching.
 */
#include "game/looks/FaceAnimation.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/Logger.h"
#include "game/looks/Drift.h"
#include "game/looks/FaceRandom.h"

namespace capshot {

namespace {

void Show(const engine::Ref<engine::GameObject>& part, bool on) {
  if (engine::GameObject* g = part.get()) g->SetActive(on);
}

// Counts a timer down by dt, stopping at 0.
void CountDownToZero(float& t, float dt) {
  // Stopping at exactly 0 matters, because Step tests timeClose == 0 to let the blink timer run.
  t -= dt;
  if (t < 0) t = 0;
}

}  // namespace

// Replaces the time left rather than adding to it, as OnTalking does too.
void FaceAnimation::OnHappy() { timeHappy = FaceRandom::Range(1.5f, 3.0f); }

void FaceAnimation::OnTalking() { timeHappy = FaceRandom::Range(0.5f, 1.0f); }

engine::Vec2 FaceAnimation::FaceTarget(int direction) { return DriftOffset(direction, kFaceOffset); }

engine::Vec2 FaceAnimation::IrisOffset(int direction) { return DriftOffset(direction, kIrisOffset); }

bool FaceAnimation::SkipsSidewaysDrift() const {
  const engine::GameObject& g = gameObject();
  return g.CompareTag("thickbeard") || g.CompareTag("reindeer") || g.CompareTag("unicorn");
}

void FaceAnimation::Awake() {
  // Taken here as well as in Start, so a Step that runs between the two already has a resting
  // place.
  if (engine::GameObject* g = iris.get()) {
    irisRest_ = g->transform().localPosition();
    restTaken_ = true;
  }
}

void FaceAnimation::Start() {
  // The builder may have moved the pupils after Awake; the resting place is where they start.
  if (engine::GameObject* g = iris.get()) {
    irisRest_ = g->transform().localPosition();
    restTaken_ = true;
  }
}

void FaceAnimation::FixedUpdate() { Step(world().time().deltaTime); }

// Sets all eight drawings, as ShowIdle and ShowSad do, so no part of the previous look is left on.
// It ignores timeClose: a smile hides a blink.
void FaceAnimation::ShowSmile() {
  Show(eyeIris, true);
  Show(eyeOpen, false);
  Show(eyeHappy, true);
  Show(mouthHappy, true);
  Show(eyeClose, false);
  Show(eyeSad, false);
  Show(mouthIdle, false);
  Show(mouthSad, false);
}

void FaceAnimation::ShowIdle() {
  Show(mouthIdle, true);
  Show(mouthHappy, false);
  Show(mouthSad, false);
  if (timeClose > 0) {
    Show(eyeClose, true);
    Show(eyeIris, false);
    Show(eyeOpen, false);
    Show(eyeHappy, false);
    Show(eyeSad, false);
  } else {
    Show(eyeIris, true);
    Show(eyeOpen, true);
    Show(eyeClose, false);
    Show(eyeHappy, false);
    Show(eyeSad, false);
  }
}

// A sad face still blinks: closed eyes replace the sad ones while timeClose runs, and the sad
// mouth stays.
void FaceAnimation::ShowSad() {
  if (timeClose > 0) {
    Show(eyeClose, true);
    Show(eyeIris, false);
    Show(eyeOpen, false);
    Show(eyeHappy, false);
    Show(eyeSad, false);
  } else {
    Show(eyeIris, true);
    Show(eyeOpen, false);
    Show(eyeSad, true);
    Show(eyeClose, false);
    Show(eyeHappy, false);
  }
  Show(mouthIdle, false);
  Show(mouthHappy, false);
  Show(mouthSad, true);
}

// The pointers serve only for comparison and are not followed. SameParts checks them by index, so
// a change of order here must be made there too.
std::array<const engine::GameObject*, 8> FaceAnimation::Parts() const {
  return {eyeIris.raw(), eyeOpen.raw(),   eyeClose.raw(),   eyeHappy.raw(),
          eyeSad.raw(),  mouthIdle.raw(), mouthHappy.raw(), mouthSad.raw()};
}

bool FaceAnimation::SameParts() const {
  const std::array<const engine::GameObject*, 8>& s = shownParts_;
  return eyeIris.raw() == s[0] && eyeOpen.raw() == s[1] && eyeClose.raw() == s[2] && eyeHappy.raw() == s[3] &&
         eyeSad.raw() == s[4] && mouthIdle.raw() == s[5] && mouthHappy.raw() == s[6] &&
         mouthSad.raw() == s[7];
}

void FaceAnimation::ShowLook() {
  // Most steps show the look the last one did; switching eight drawings to what they already show is
  // skipped while nobody has switched any object since.
  const bool plain = !win && !lose;
  // Smiling outranks closed eyes: timeHappy 0.4 with timeClose 0.2 gives Smile, and once timeHappy
  // is 0 the same blink gives EyesClosed.
  const Look look = timeHappy > 0 ? Look::Smile : (timeClose > 0 ? Look::EyesClosed : Look::EyesOpen);
  const engine::Scene& scene = gameObject().scene();
  // Skipping needs the same look, the same part objects and an unchanged scene count; a replaced
  // drawing or a switch made elsewhere forces a full redraw. A pending win or lose rules skipping
  // out.
  if (plain && look == shownLook_ && scene.activeFlagVersion() == shownActiveFlags_ && SameParts()) return;

  // 4-5. Smile or idle look.
  if (timeHappy > 0)
    ShowSmile();
  else
    ShowIdle();

  // 6. A one-shot win smile.
  if (win) {
    // Cleared at once, so the smile holds for this step and the next one goes back to the timers'
    // look.
    win = false;
    Show(eyeOpen, false);
    ShowSmile();
  }

  // 7. A cracked bottle stays sad.
  if (lose) ShowSad();

  // None matches no look computed above, so the step after a win or sad look always redraws.
  shownLook_ = plain ? look : Look::None;
  shownParts_ = Parts();
  // Read after the switching above. An earlier value would make this step's own switches look like
  // someone else's, and the next step would redraw for nothing.
  shownActiveFlags_ = scene.activeFlagVersion();
}

bool FaceAnimation::Drift(engine::GameObject& part, engine::Vec2 target, int direction, float dt) {
  engine::Transform& t = part.transform();
  engine::Vec3 p = t.localPosition();
  const float step = FaceRandom::Range(kDriftSpeedMin, kDriftSpeedMax) * dt;
  const float dx = target.x - p.x, dy = target.y - p.y;
  const float distance = std::sqrt(dx * dx + dy * dy);
  // Snaps onto the target instead of overshooting, and keeps a zero distance away from the
  // division. With dt 0.02 a step is 0.02 to 0.04, so a 0.2 drift takes about five to ten steps.
  if (distance <= step || distance == 0) {
    p.x = target.x;
    p.y = target.y;
  } else {
    p.x += dx / distance * step;
    p.y += dy / distance * step;
  }
  // Only x and y were changed, so the part keeps its depth.
  t.SetLocalPosition(p);
  return direction <= 2 ? p.x == target.x : p.y == target.y;
}

void FaceAnimation::Step(float dt) {
  // 1. A one-shot happy moment.
  if (happy) {
    // Set before the countdown below, so this step's dt already comes off the new smile.
    timeHappy = FaceRandom::Range(0.5f, 1.5f);
    happy = false;
    Logger::Info("WHyyyyyy", "[Face]");
  }

  // 2. Timers run down to 0.
  CountDownToZero(timeHappy, dt);
  CountDownToZero(timeClose, dt);

  // 3. Blinking, only while the eyes are open.
  if (timeClose == 0) {
    // Paused while the eyes are shut, so the drawn wait counts from their opening. It goes on
    // during a smile.
    timeBlink -= dt;
    if (timeBlink < 0) {
      timeClose = FaceRandom::Range(0.1f, 0.7f);
      timeBlink = FaceRandom::Range(0.1f, 5.0f);
    }
  }

  ShowLook();

  // 8-9. The face drifts to one of five places now and then.
  timeFace -= dt;
  if (timeFace < 0) {
    faceMove = true;
    faceDirection = FaceRandom::RangeInt(0, 4);
    timeFace = FaceRandom::Range(2.0f, 5.0f);
  }
  // With the eyepatch tag the face stays put, while its timer and direction keep changing; the
  // pupils below still move.
  if (faceMove && !gameObject().CompareTag("eyepatch")) {
    if ((faceDirection == 1 || faceDirection == 2) && SkipsSidewaysDrift()) {
      // Gives up this move, leaving the face where it is until the timer picks another direction.
      faceMove = false;
    } else if (engine::GameObject* f = face.get()) {
      if (Drift(*f, FaceTarget(faceDirection), faceDirection, dt)) faceMove = false;
    }
  }

  // 10. The pupils look around on their own timer.
  timeIris -= dt;
  if (timeIris < 0) {
    irisMove = true;
    irisDirection = FaceRandom::RangeInt(0, 4);
    timeIris = FaceRandom::Range(2.0f, 5.0f);
  }
  if (irisMove) {
    if (engine::GameObject* g = iris.get()) {
      if (!restTaken_) {
        irisRest_ = g->transform().localPosition();
        restTaken_ = true;
      }
      // The pupils' offset is added to their resting place, while the face target is used as a
      // local position directly.
      engine::Vec2 target{irisRest_.x + IrisOffset(irisDirection).x,
                          irisRest_.y + IrisOffset(irisDirection).y};
      if (Drift(*g, target, irisDirection, dt)) irisMove = false;
    }
  }
}

}  // namespace capshot
