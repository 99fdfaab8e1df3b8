#pragma once

#include <box2d/box2d.h>

#include <vector>

namespace engine {

// Where a body stood before a step: its origin and angle (radians), as Box2D keeps them.
struct BodyStart {
  b2Vec2 position{0, 0};
  float angle = 0;
};

// A sensor fixture that a solid fixture of a moving body touched during one step.
struct SweptTriggerTouch {
  b2Fixture* own = nullptr;      // the moving body's solid fixture
  b2Fixture* trigger = nullptr;  // the sensor it touched
  bool insideAtEnd = false;      // still overlapping where the body stands now
};

// Sensors take no part in Box2D's continuous collision, so a fast body can pass a small trigger
// between two steps. This follows the body's real shapes from `start` to where it stands now
// (translation and rotation, as Box2D's sweep interpolates them) against the sensors near the path, and
// returns each pair that really touches during the step, counting overlap at either end. "Touching"
// uses the reach of Box2D's own sensor test (shapes plus their skins), so a slow body and a fast one
// meet a trigger at the same distance.
// `touches` is cleared and filled (a buffer the caller keeps).
void SweepTriggers(b2World& world, b2Body& body, const BodyStart& start,
                   std::vector<SweptTriggerTouch>& touches);

}  // namespace engine
