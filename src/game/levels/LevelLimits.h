#pragma once

#include <string>
#include <string_view>

#include "game/levels/Level.h"

// The numbers a level can use. A level file is outside data: a value that is not finite or is far
// past anything a level is laid out with (1e20 as a platform height) would reach Box2D, whose
// assertions end the program. Such objects are left out when the level is built, each logged with
// the level and the member; the rest of the level builds.
//
// Ranges, in world units unless said otherwise (the play area is about 6 by 11):
//   positions (x, y, position, postition)            -20 .. 20
//   sizes and scale factors (scaleX/Y, sx, sy, scale) -20 .. 20
//   movement offsets (speed)                          -20 .. 20
//   angles in degrees (rotationX/Y/Z, angle, rotate, maxRotate)  -3600 .. 3600
//   durations in seconds (timeMoving, speedRotate)    0 .. 60
//   launch forces (force)                             -1000 .. 1000
//   colour channels (r, g, b)                         any finite value
//   freezeConstraints                                 0 .. 7 (its three flags)
namespace capshot {

struct LevelLimits {
  static constexpr float kMaxPosition = 20;
  static constexpr float kMaxSize = 20;
  static constexpr float kMaxOffset = 20;
  static constexpr float kMaxAngle = 3600;
  static constexpr float kMaxDuration = 60;
  static constexpr float kMaxForce = 1000;

  // Why an object cannot be built ("scaleY = 1e+20 is outside -20..20"), or empty when it can.
  static std::string Problem(const Star& object);
  static std::string Problem(const Platform& object);
  static std::string Problem(const TeleportObjectData& object);
  static std::string Problem(const WindData& object);
  static std::string Problem(const GateData& object);
  static std::string Problem(const BouncyWallData& object);
  static std::string Problem(const Bottle& object);

  // Removes every object with a problem from the level, logging each; returns how many went.
  static int LeaveOutUnusable(Level& level, std::string_view levelName);
};

}  // namespace capshot
