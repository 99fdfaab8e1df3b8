#pragma once

#include "game/play/StoreTile.h"

namespace capshot {

struct ColorData;

// A colour tile of the store: a two-colour swatch, its price or whether the displayed bottle wears
// it. A bought colour is put on with a second tap.
class ColorItem : public StoreTile {
 public:
  // Authored: the swatch (its first colour) and its second colour.
  engine::Ref<engine::Image> imgBg;
  engine::Ref<engine::Image> imgBg1;

  void Setup(BottleStoreManager* owner, int position);
  ColorData* Color() const;
  void OnClickMe() override;
  void Draw();
};

}  // namespace capshot
