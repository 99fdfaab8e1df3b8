#pragma once

#include "engine/core/Engine.h"

namespace capshot::ui {

// A panel that grows into place each time it is shown. It runs on unscaled time: the pause panel
// stops the game's clock while it is shown.
class PanelPop : public engine::Component {
 public:
  static constexpr float kSeconds = 0.18f;
  static constexpr float kFrom = 0.82f;

  bool IsPlaying() const { return elapsed_ < kSeconds; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  float elapsed_ = kSeconds;
};

}  // namespace capshot::ui
