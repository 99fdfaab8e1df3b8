#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

namespace capshot {

// A tab button: the active tab hides its highlight object and takes the active background colour.
class ButtonTap : public engine::Component {
 public:
  // Authored.
  engine::Ref<engine::GameObject> imgActive;
  engine::Ref<engine::Image> imgBackground;
  engine::Color ActiveColor = engine::Color::White();
  engine::Color InActiveColor = engine::Color::White();

  void ActiveMe(bool isActive);
};

}  // namespace capshot
