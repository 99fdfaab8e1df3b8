#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Life.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/DesktopAdTexts.h"

namespace engine {
class Button;
class RectTransform;
class Text;
class World;
}  // namespace engine

namespace platform {

// The desktop's banner: a strip as wide as the screen at its bottom (or top) edge with a house ad for
// Capshot. Smart size: about 50 device points tall on a phone, so 160 reference pixels of the
// 1080-wide canvas. Hidden, the whole strip is inactive and takes no input; shown, it takes the presses
// on the strip only.
class DesktopAdBanner : public engine::Component {
 public:
  static constexpr int kDefaultSortingOrder = 29000;
  static constexpr float kHeight = 160;

  static DesktopAdBanner* Create(engine::World& world, BannerPosition position,
                                 int sortingOrder = kDefaultSortingOrder);

  void SetTextSource(DesktopAdTextSource source);
  void SetPosition(BannerPosition position);
  void SetShown(bool shown);
  bool IsShown() const;
  engine::Button* button() const { return button_.get(); }
  engine::RectTransform* strip() const { return strip_.get(); }

  std::function<void()> onClicked;

 private:
  void Build(int sortingOrder);

  DesktopAdTextSource texts_;
  engine::Ref<engine::Button> button_;
  engine::Ref<engine::RectTransform> strip_;
  engine::Ref<engine::Text> badge_;
};

}  // namespace platform
