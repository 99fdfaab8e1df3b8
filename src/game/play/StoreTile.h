#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/looks/ItemData.h"

namespace capshot {

class BottleStoreManager;

// The parts a face tile and a colour tile share, and how they are drawn.
class StoreTile : public engine::Component {
 public:
  // ---- Authored by the tile's template ----
  engine::Ref<engine::Button> btnClick;
  engine::Ref<engine::Image> imgBoder;  // the frame
  engine::Ref<engine::Image> imgTile;   // the tile background
  engine::Ref<engine::Text> _txtPrice;
  engine::Ref<engine::GameObject> _buyObj;  // the price marker
  engine::Ref<engine::GameObject> _checkedObj, _uncheckObj;
  engine::Ref<engine::Image> imgRank;
  std::vector<engine::Color> listColorRank;
  engine::Sprite spNormalIn, spLegendIn, spBoderNormal, spBoderLegend;
  engine::Ref<engine::GameObject> objNew;
  engine::Ref<engine::GameObject> objLegendGlow;  // the legendary tile's own animation

  // ---- Run time ----
  BottleStoreManager* store = nullptr;
  int index = -1;  // position of the item in the owned list
  bool onMe = false;
  bool isNew = false;

  bool PriceShown() const { return _buyObj && _buyObj->activeSelf(); }
  bool WornShown() const { return _checkedObj && _checkedObj->activeSelf(); }

 protected:
  void Start() override;
  virtual void OnClickMe() = 0;
  // Background, frame, rank badge, price and the worn marks; `priced` shows the price marker.
  void DrawCommon(const ItemData& item, const engine::Sprite& normalFrame, bool priced, bool worn);
};

}  // namespace capshot
