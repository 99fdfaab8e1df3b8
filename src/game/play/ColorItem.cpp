/*
 * Shows one colour of the store and handles taps on it. The tile keeps a list position, not the
 * record, and every method fetches the colour through Color(). Setup binds the tile to its store
 * and draws it; a tap then either puts on an owned colour or buys it through ItemPurchase and
 * reports the result to the store.
 */
#include "game/play/ColorItem.h"

#include <string>

#include "game/audio/SoundManager.h"
#include "game/core/Logger.h"
#include "game/looks/CharacterDataController.h"
#include "game/play/BottleStoreManager.h"
#include "game/progress/Constant.h"
#include "game/progress/ItemPurchase.h"

namespace capshot {

void ColorItem::Setup(BottleStoreManager* owner, int position) {
  store = owner;
  index = position;
  const ColorData* color = Color();
  isNew = false;
  // Faces and colours share lastUnlockItem, so the flag has to be checked as well: a newly
  // unlocked face 4 must not mark colour 4 as new. A negative value means no mark.
  if (color && Constant::lastUnlockItem >= 0 && !Constant::isLastUnlockIsFace) {
    Logger::Error(std::to_string(Constant::lastUnlockItem));
    isNew = Constant::lastUnlockItem == color->itemID;
  }
  Draw();
}

// Looks the record up afresh on each call, because a kept pointer into the vector would dangle if
// the list were rebuilt. A list of 8 accepts positions 0 to 7; others give nullptr.
ColorData* ColorItem::Color() const {
  CharacterDataController* looks = CharacterDataController::Instance();
  if (!looks || !looks->characterData || index < 0) return nullptr;
  std::vector<ColorData>& colors = looks->GetColors();
  return static_cast<size_t>(index) < colors.size() ? &colors[static_cast<size_t>(index)] : nullptr;
}

void ColorItem::Draw() {
  ColorData* color = Color();
  if (!color) return;
  const engine::Color first = color->GetColor();
  const engine::Color second = color->GetColor1();
  // The swatch shows a gradient as its two colours side by side: the interface draws no
  // two-colour materials.
  if (imgBg) imgBg->SetColor(first);
  if (imgBg1) imgBg1->SetColor(second);
  const int worn = store ? store->GetBottleSaveData().colorData.itemID : -1;
  // A worn colour shows no price even when it is not unlocked: at price 50 it is drawn as worn,
  // not as for sale.
  const bool priced = color->price > 0 && !color->unlock && color->itemID != worn;
  DrawCommon(*color, spBoderNormal, priced, color->itemID == worn);
}

void ColorItem::OnClickMe() {
  ColorData* color = Color();
  if (!color || !store) return;
  SoundManager* sound = SoundManager::Instance();
  if (color->price == 0 || color->unlock) {
    color->isUse = true;
    store->SetColor(*color);
    if (sound) sound->OnClick();
    return;
  }
  // The purchase takes the position in the list, not the itemID. A bought colour is redrawn and
  // reported but not put on here; results other than these two leave the tile as it is.
  switch (ItemPurchase::BuyColor(index)) {
    case ItemPurchase::Result::NotEnoughGems:
      Logger::Error("Not enough gem to unlock color");
      if (sound) sound->OnBack();
      store->OnNotEnoughGems();
      return;
    case ItemPurchase::Result::Bought:
      Draw();
      if (sound) sound->OnClick();
      store->RaiseGemChange();
      store->OnPurchased(BottleStoreManager::TabPos::Color, color->itemID);
      return;
    default:
      return;
  }
}

}  // namespace capshot
