#pragma once

#include "engine/core/Engine.h"
#include "game/progress/CurrencyCounter.h"
#include "game/progress/GemBarAnimation.h"

namespace engine {
class RectTransform;
}

namespace capshot {

// A UI element created this frame has not been laid out yet, and its first layout would put it back
// on its anchor, undoing any move made before it: this lays it out at once (nothing for an element
// laid out already, or for a plain object).
void LayOutNow(engine::Component& element);

// Flying reward icons on a canvas: each bursts out to a random point near where it was won, scatters
// there for about a second, then flies to its counter and makes it hop. Positions are canvas units
// (a UI element's world position), the same on every canvas of the game.
class StarFlyAnimation : public engine::Component {
 public:
  // Canvas units a step covers for each unit of the speed draw (a flight crosses the screen in about
  // a third of a second).
  static constexpr float kCanvasUnitsPerSpeed = 100.0f;

  engine::RectTransform* rect = nullptr;
  engine::Vec3 bloomCoordinate;
  bool bloom = false;
  float bloomTime = 0;
  engine::Vec3 _toPosition;  // the counter; (0, 0) means none, and the icon goes after its scatter
  float scale = 1;
  StarBarAnimation* starBar = nullptr;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  engine::RandomStream& Draws();
  bool started_ = false;
};

// A flying gem: as the star, and it may carry gems the counter holds back until it lands (or is
// gone: destroyed 2 seconds after it was created in any case, or at a pause of the application).
class GemFlyAnimation : public engine::Component {
 public:
  static constexpr float kLifeSeconds = 2.0f;
  static constexpr float kMinSpeed = 100.0f;

  engine::RectTransform* rect = nullptr;
  engine::Vec3 bloomCoordinate;
  bool bloom = false;
  float bloomTime = 0;
  engine::Vec3 _toPosition;
  float speed = 1000;
  float scale = 1;
  GemBarAnimation* gemBar = nullptr;

  // What it carries to `counter` (see GemAmount::Hold); landed once, whatever ends the flight.
  int cash = 0;
  engine::Ref<GemAmount> counter;

  bool landed() const { return landed_; }

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  engine::Task DestroyLater();
  engine::RandomStream& Draws();
  void Land();
  void Die();
  bool started_ = false;
  bool landed_ = false;
};

}  // namespace capshot
