#pragma once

#include "engine/core/Engine.h"

namespace capshot {

// The place on a promotion button where the animated picture plays: each time it is shown with the
// promotion ready, it borrows the one CrossPromoSpritesheet into `tfContainer`.
class CrossPromoParicleSystem : public engine::Component {
 public:
  engine::Ref<engine::GameObject> tfContainer;  // authored

 protected:
  void OnEnable() override;
};

}  // namespace capshot
