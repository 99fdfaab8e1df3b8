#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace capshot {

class HintController;
class InGameManager;

// The hint button under the gem counter, its offer card (gems or a video), the ring and the ghost dots
// in the play area, and the timing caption under the top bar, wired to one HintController.
struct HintPanel {
  // `ui`: the play screen's canvas; `playArea`: where the level is built; `topMargin`: the top bar's.
  static HintController* Build(engine::GameObject* ui, engine::GameObject* playArea, InGameManager* manager,
                               float topMargin);
};

}  // namespace capshot
