#pragma once

#include "engine/core/Engine.h"

namespace capshot {

class ForceController;

// On a tutorial level: when the soda bottle falls off the screen before the other bottle has shot, it
// is held (with a hint shown) until that shot, then set off as if tapped.
class TutorialPause : public engine::Component {
 public:
  static constexpr float kFallenBelow = -15;

  bool pause = false;
  engine::GameObject* tutorialPause = nullptr;
  ForceController* soda = nullptr;
  ForceController* force = nullptr;

 protected:
  void Start() override { pause = true; }
  void FixedUpdate() override;

 private:
  void Find();
  bool holding_ = false;
};

// A blocking area over a tutorial level; a touch takes it out of the way.
class UnlockTouchArea : public engine::Component {
 public:
  int touch = 0;
  void Touch() {
    ++touch;
    transform().SetLocalScale({0, 0, 1});
  }
};

}  // namespace capshot
