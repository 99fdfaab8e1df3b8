#pragma once

#include <string>

#include "engine/core/Math.h"
#include "game/ui/UiKit.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace capshot {

class BillBoard;
class BillBoardCamera;

// The effects shown on billboards (twinkling sparkles, falling confetti), the camera that draws them
// and the billboards that show them on a canvas.
class BillboardEffects {
 public:
  static constexpr const char* kSparkles = "sparkles";
  static constexpr const char* kConfetti = "confetti";
  // Where the effects play: far below anything a level or its camera pans to.
  static constexpr engine::Vec2 kStage{0, -500};
  // The effects camera sees this many units above and below the stage's centre.
  static constexpr float kStageHalfHeight = 1;

  // "Particles/sparkles" and "Particles/confetti".
  static void RegisterTemplates(engine::World& world);
  // The effects camera on its stage, under `parent`, taking turns with every effect above.
  static BillBoardCamera* Build(engine::World& world, engine::GameObject* parent);
  // A square picture on a canvas showing the effect; it asks for the next effect each time it shows.
  static BillBoard* AddToCanvas(engine::GameObject* parent, const std::string& name, const ui::Place& place);
};

}  // namespace capshot
