#pragma once

#include "engine/core/Engine.h"

namespace engine {
class RectTransform;
}

namespace capshot {

// The pause panel: grows to hold the cross promotion when one is ready.
class UIPauseManager : public engine::Component {
 public:
  engine::RectTransform* rectTransform = nullptr;
  engine::GameObject* objPromote = nullptr;

 protected:
  void OnEnable() override;
};

}  // namespace capshot
