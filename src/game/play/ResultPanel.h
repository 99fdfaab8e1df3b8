#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine

namespace capshot {

// Events of the result panel's animation.
class ResultPanel : public engine::Component {
 public:
  void OnStartStar();
  void OnPanelShow();
  void OnEndStar1() {}
  void OnEndStar2() {}
  void OnEndStar3() {}
};

// The panel offered after a failed attempt.
class RetryPopup : public engine::Component {
 public:
  engine::Animator* anim = nullptr;
  engine::GameObject* btnCross = nullptr;
  engine::GameObject* objWaiting = nullptr;
  engine::Button* btnRetry = nullptr;

  void OnClickRetry();
  void OnTick();

 protected:
  void OnEnable() override;
};

// The gift progress bar of the end screen: five dots, one gift every five levels.
class EndGameProcessBar : public engine::Component {
 public:
  engine::GameObject* objProgress = nullptr;
  std::vector<engine::GameObject*> listDots;
  std::vector<engine::Image*> listImage;
  engine::Text* l_level = nullptr;
  engine::Color activeColor{1.0f, 0.8f, 0.2f, 1.0f};
  int currentLevel = 1;

  // The number of images coloured for a finished level L (-1 when every item is unlocked).
  static int ProgressFor(int finishedLevel, bool everythingUnlocked);

 protected:
  void OnEnable() override;
};

}  // namespace capshot
