#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Life.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace capshot {

// The gem shop's daily free gems button. While the wait runs, its label counts down and the button
// takes its inactive colour; once the wait is over the label reads "UI_COLLECT" and a tap pays
// kFreeGems gems, saves them, tells the shop to show the gain and starts the next wait.
//
// It answers the onClick of a Button on its own object; the shop's builder sets the references below.
class FreeAdsButton : public engine::Component {
 public:
  static constexpr int kFreeGems = 10;

  engine::Ref<engine::Text> l_timeWait;
  engine::Ref<engine::Image> i_button;
  engine::Color activeColor{1, 1, 1, 1};
  engine::Color inActiveColor{0.62f, 0.62f, 0.68f, 1};
  // The sound manager's click and back sounds (nothing when unset).
  std::function<void()> playClickSound;
  std::function<void()> playBackSound;
  // The shop screen's gain display (gems paid).
  std::function<void(int gems)> showGain;

  bool isCollectable() const { return collectable_; }
  void OnClickFreeButton();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Refresh();

  bool collectable_ = false;
};

}  // namespace capshot
