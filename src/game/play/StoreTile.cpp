/*
 * Draws the parts that the store's item tiles have in common and passes a tap on to the subclass's
 * OnClickMe. DrawCommon takes the price and worn state from its caller and isNew from the tile, so
 * isNew has to be set before the call.
 */
#include "game/play/StoreTile.h"

#include <string>

#include "game/progress/CurrencyCounter.h"

namespace capshot {

void StoreTile::Start() {
  if (btnClick) btnClick->onClick().AddListener([this] { OnClickMe(); }, life());
}

void StoreTile::DrawCommon(const ItemData& item, const engine::Sprite& normalFrame, bool priced, bool worn) {
  if (_txtPrice) _txtPrice->SetText(std::to_string(item.price) + GemAmount::kGemSprite);
  if (_checkedObj) _checkedObj->SetActive(false);
  if (_uncheckObj) _uncheckObj->SetActive(false);
  // The item type doubles as the index into listColorRank, so a type outside the list keeps the
  // badge's present colour.
  if (imgRank && item.type >= 0 && static_cast<size_t>(item.type) < listColorRank.size())
    imgRank->SetColor(listColorRank[static_cast<size_t>(item.type)]);
  const bool legend = item.type == ItemData::kLegendaryType;
  if (imgTile) imgTile->SetSprite(legend ? spLegendIn : spNormalIn);
  if (imgBoder) imgBoder->SetSprite(legend ? spBoderLegend : normalFrame);
  if (imgRank) imgRank->gameObject().SetActive(legend);
  if (objLegendGlow) objLegendGlow->SetActive(legend);
  if (objNew) objNew->SetActive(isNew);
  onMe = !priced && worn;
  if (_buyObj) _buyObj->SetActive(priced);
  // Both worn marks were switched off above, so a priced tile shows neither.
  if (!priced) {
    if (_checkedObj) _checkedObj->SetActive(worn);
    if (_uncheckObj) _uncheckObj->SetActive(!worn);
  }
}

}  // namespace capshot
