#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"

namespace capshot {

// A toast: shows a message in its label and plays its "Show" animation.
class UIMessageNotify : public engine::Component {
 public:
  static constexpr const char* kShowTrigger = "Show";

  engine::Ref<engine::Text> label;  // authored

  void OnMessageNotify(const std::string& message);

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Animator> animator_;  // its own, found when it wakes
};

}  // namespace capshot
