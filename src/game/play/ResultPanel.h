#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine

namespace capshot {

class StarSpawnAnimation;

// Events of the result panel's animation.
class ResultPanel : public engine::Component, public engine::AnimationEventReceiver {
 public:
  // When each star of the show lands, seconds after the panel appears.
  static constexpr float kFirstStarAt = 0.55f;
  static constexpr float kStarInterval = 0.35f;

  // A burst of stars for each star of the show (authored, in order): each star the attempt earned
  // flies to the star counter as it lands.
  std::vector<StarSpawnAnimation*> starSpawners;

  void OnStartStar();
  void OnPanelShow();
  void OnEndStar1() { OnEndStar(0); }
  void OnEndStar2() { OnEndStar(1); }
  void OnEndStar3() { OnEndStar(2); }
  void OnEndStar(int index);

  // The panel's show, played each time it appears: the card pops in with the level-complete sound
  // (the perfect one for a full pass), then the stars at `starPaths` land one by one, each with its
  // own star sound.
  static std::shared_ptr<const engine::AnimatorController> ShowController(
      const std::vector<std::string>& starPaths);

  void OnAnimationEvent(const std::string& name) override;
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
  // The waiting indicator goes once no rewarded skip is waiting any more (closed, or none to show).
  void LateUpdate() override;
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
  static constexpr int kGiftStep = 4;  // the progress of a gift level

 protected:
  void OnEnable() override;
};

}  // namespace capshot
