#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace capshot {

class BottleStoreManager;
struct ThemeDataSaving;

// A theme tile: the theme's picture, and a buy button with its price, a use button, or the in-use mark.
class ThemeItem : public engine::Component {
 public:
  static constexpr engine::Color kPriceColor = engine::Color::White();
  static constexpr engine::Color kTooDearColor{1, 0.33f, 0.33f, 1};

  // ---- Authored ----
  std::vector<engine::Sprite> _imgThumbs;  // by themeID
  engine::Ref<engine::Image> _imgMain;
  engine::Ref<engine::GameObject> _btnBuy, _btnUse, _objUsed;
  engine::Ref<engine::Button> _btnClick;
  engine::Ref<engine::Text> _txtPrice;

  // ---- Run time ----
  BottleStoreManager* store = nullptr;
  int themeIndex = -1;  // position in the owned theme list

  void Setup(BottleStoreManager* owner, int position);
  ThemeDataSaving* Theme() const;
  void OnClick();

 protected:
  void Start() override;
};

}  // namespace capshot
