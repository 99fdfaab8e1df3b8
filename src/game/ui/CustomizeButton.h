#pragma once

#include <array>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

namespace capshot {

// A button that shows whether it can be used now: its picture takes the colour, and its icon the
// art, of its status (a star pack the gems do not cover looks greyed, not broken).
class CustomizeButton : public engine::Component {
 public:
  enum Status : int { ACTIVE = 0, INACTIVE = 1 };

  // Authored.
  engine::Ref<engine::Image> CustomButton;
  engine::Ref<engine::Image> ButtonIcon;  // optional
  std::array<engine::Color, 2> statusColor{engine::Color::White(), engine::Color{0.6f, 0.6f, 0.66f, 1}};
  std::array<std::string, 2> statusIcon;  // art by status; an empty name keeps the icon's art

  void SetEnable(bool enable);
  bool enabledShown() const { return status_ == ACTIVE; }

 private:
  Status status_ = ACTIVE;
};

}  // namespace capshot
