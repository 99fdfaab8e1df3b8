#pragma once

#include <optional>

#include "engine/core/Engine.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace capshot {

class InGameManager;

// A tutorial banner and its hand. Once the level is live the banner takes the highest band under the
// top bar that no pickup crosses, above the bottles; the hand's fingertip stays on the bottle to tap
// (the first bottle not yet shot, or the one the level aimed it at), following it as it moves.
class TutorialOverlay : public engine::Component {
 public:
  engine::RectTransform* banner = nullptr;  // the card with the hint, inside this object
  engine::RectTransform* hand = nullptr;
  InGameManager* manager = nullptr;
  // Canvas units the banner keeps below the top of the canvas (the top bar's height and a margin).
  float topMargin = 250;
  // The fingertip of the hand picture, as a fraction of its size from its centre (y up).
  engine::Vec2 fingertip{-0.107f, 0.43f};

  // Aims the hand at the bottle nearest this world x.
  void AimAt(float worldX) { aimX_ = worldX; }
  bool placed() const { return placed_; }

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void PlaceBanner();
  void PlaceHand();

  bool placed_ = false;
  std::optional<float> aimX_;
};

}  // namespace capshot
