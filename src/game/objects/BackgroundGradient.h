#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SpriteRenderer;
}

namespace capshot {

// One background look: the sky's colour at the top and at the bottom.
struct GradientColor {
  engine::Color colorTop;
  engine::Color colorButtom;
};

// The level's background: each time it is shown it takes one of its gradients at random.
class BackgroundGradient : public engine::Component {
 public:
  // Its own stream, so a different number of gradients leaves every other draw alone.
  static constexpr const char* kRandomStream = "background";

  // Authored.
  engine::SpriteRenderer* imgBg = nullptr;  // drawn with the two-colour material
  std::vector<GradientColor> _listColor;

 protected:
  void OnEnable() override;
};

}  // namespace capshot
