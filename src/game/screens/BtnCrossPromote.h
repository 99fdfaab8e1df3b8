#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
}

namespace capshot {

// The promotion button: each time it is shown with a promoted game known, it shows the game's name,
// reports the impression ("impression_cross_promo" with the package id) and calls the impression link.
// Its tap goes to CrossPromo::OnCrossPromoTap.
class BtnCrossPromote : public engine::Component {
 public:
  engine::Ref<engine::Text> l_gameName;  // authored

  // The button as the screens use it: a framed picture place (a CrossPromoParicleSystem) with the
  // game's name under it. Its caller shows it only while CrossPromo::IsCrossPromoReady().
  // `size` and `position` are in canvas units, centred in the parent.
  static BtnCrossPromote* Build(engine::GameObject* parent, engine::Vec2 size = {420, 500},
                                engine::Vec2 position = {});

  engine::Button* button() const { return button_.get(); }
  engine::GameObject* pictureContainer() const { return container_.get(); }

 protected:
  void OnEnable() override;

 private:
  engine::Ref<engine::Button> button_;
  engine::Ref<engine::GameObject> container_;
};

}  // namespace capshot
