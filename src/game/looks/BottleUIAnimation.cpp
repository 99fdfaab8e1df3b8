/*
 * Blinks and moves a small screen-space face and tints its images for the open or locked look.
 * FixedUpdate hands the frame time to Step, which runs separate countdowns for blinking, face
 * drift and iris drift; each drift asks Target for an offset and lets Drift move the part until it
 * reports arrival. Start notes where the iris rests, because its offsets are added to that place.
 * setActive changes colours and the face's visibility but leaves the countdowns running.
 */
#include "game/looks/BottleUIAnimation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/looks/Drift.h"
#include "game/looks/FaceRandom.h"

namespace capshot {

engine::Vec2 BottleUIAnimation::Target(int direction, float offset) { return DriftOffset(direction, offset); }

void BottleUIAnimation::setActive(bool isActive) {
  active_ = isActive;
  for (const auto& i : listImage)
    if (engine::Image* image = i.get()) image->SetColor(isActive ? engine::Color::White() : deactiveColor);
  // This pass must come second: an image held in both lists first turns white, then takes
  // activeColor.
  if (isActive)
    for (const auto& i : listColorImage)
      if (engine::Image* image = i.get()) image->SetColor(activeColor);
  if (engine::RectTransform* f = face.get()) f->gameObject().SetActive(isActive);
}

void BottleUIAnimation::Start() {
  if (engine::RectTransform* r = iris.get()) {
    irisRest_ = r->anchoredPosition();
    restTaken_ = true;
  }
}

void BottleUIAnimation::FixedUpdate() { Step(world().time().deltaTime); }

bool BottleUIAnimation::Drift(engine::RectTransform& part, engine::Vec2 target, int direction, float speed,
                              float dt) {
  engine::Vec2 p = part.anchoredPosition();
  const float step = speed * dt;
  const float dx = target.x - p.x, dy = target.y - p.y;
  const float distance = std::sqrt(dx * dx + dy * dy);
  // Snapping avoids overshoot and also catches distance 0 before the division. At speed 100 and dt
  // 0.02 a step is 2 units, so a 20 unit drift takes about ten steps.
  if (distance <= step)
    p = target;
  else
    p = {p.x + dx / distance * step, p.y + dy / distance * step};
  part.SetAnchoredPosition(p);
  return direction <= 2 ? p.x == target.x : p.y == target.y;
}

void BottleUIAnimation::Step(float dt) {
  timeClose -= dt;
  if (timeClose < 0) timeClose = 0;
  if (timeClose == 0) {
    // The wait for the next blink runs only with open eyes: after drawing 0.3 and 2.0, the eyes
    // stay shut 0.3 s, then open about 2 s.
    timeBlink -= dt;
    if (timeBlink < 0) {
      timeClose = FaceRandom::Range(0.1f, 0.7f);
      timeBlink = FaceRandom::Range(0.1f, 5.0f);
    }
  }
  const bool closed = timeClose > 0;
  if (engine::GameObject* g = eyeOpen.get()) g->SetActive(!closed);
  if (engine::GameObject* g = eyeBlink.get()) g->SetActive(closed);

  timeFace -= dt;
  if (timeFace < 0) {
    faceMove = true;
    faceDirection = FaceRandom::RangeInt(0, 4);
    timeFace = FaceRandom::Range(2.0f, 5.0f);
  }
  if (faceMove) {
    if (engine::RectTransform* f = face.get()) {
      const float speed = faceDirection == 0 ? FaceRandom::Range(kCentreSpeedMin, kCentreSpeedMax)
                                             : FaceRandom::Range(kSpeedMin, kSpeedMax);
      if (Drift(*f, Target(faceDirection, kOffset), faceDirection, speed, dt)) faceMove = false;
    }
  }

  timeIris -= dt;
  if (timeIris < 0) {
    irisMove = true;
    irisDirection = FaceRandom::RangeInt(0, 4);
    timeIris = FaceRandom::Range(2.0f, 5.0f);
  }
  if (irisMove) {
    if (engine::RectTransform* r = iris.get()) {
      // Covers an iris that was not there yet when Start ran.
      if (!restTaken_) {
        irisRest_ = r->anchoredPosition();
        restTaken_ = true;
      }
      const engine::Vec2 offset = Target(irisDirection, kOffset);
      const engine::Vec2 target{irisRest_.x + offset.x, irisRest_.y + offset.y};
      if (Drift(*r, target, irisDirection, FaceRandom::Range(kSpeedMin, kSpeedMax), dt)) irisMove = false;
    }
  }
}

}  // namespace capshot
