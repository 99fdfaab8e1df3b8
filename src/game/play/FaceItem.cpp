/*
 * Shows one face of the store as stacked picture layers and handles taps on it. Like the colour
 * tile it keeps a list position and fetches the record through Face() each time. Setup binds and
 * draws the tile; a tap puts on an owned face, or buys one and puts it on at once.
 */
#include "game/play/FaceItem.h"

#include "game/audio/SoundManager.h"
#include "game/core/Logger.h"
#include "game/looks/CharacterDataController.h"
#include "game/play/BottleStoreManager.h"
#include "game/progress/Constant.h"
#include "game/progress/ItemPurchase.h"

namespace capshot {

void FaceItem::Setup(BottleStoreManager* owner, int position) {
  store = owner;
  index = position;
  const FaceData* face = Face();
  // The unlock mark is shared with colours, so the itemID counts only when the flag says the last
  // unlock was a face.
  isNew = face && Constant::lastUnlockItem >= 0 && Constant::isLastUnlockIsFace &&
          Constant::lastUnlockItem == face->itemID;
  Draw();
}

// The pointer leads into the live list, so changes made through it in OnClickMe reach the stored
// record. Do not keep it across calls that may rebuild the list.
FaceData* FaceItem::Face() const {
  CharacterDataController* looks = CharacterDataController::Instance();
  if (!looks || !looks->characterData || index < 0) return nullptr;
  std::vector<FaceData>& faces = looks->GetFaces();
  return static_cast<size_t>(index) < faces.size() ? &faces[static_cast<size_t>(index)] : nullptr;
}

void FaceItem::Draw() {
  const FaceData* face = Face();
  if (!face) return;
  // Pictures are picked by itemID, not by the tile's position. An itemID without a picture leaves
  // the layers as they were, while the price and worn state are still drawn.
  if (face->itemID >= 0 && static_cast<size_t>(face->itemID) < listImage.size()) {
    const std::vector<engine::Sprite>& layers = listImage[static_cast<size_t>(face->itemID)];
    for (size_t i = 0; i < imgFace.size(); ++i)
      if (engine::Image* layer = imgFace[i].get()) {
        // Faces may have fewer sprites than the tile has layers: with 2 sprites and 3 layers, the
        // third is switched off so that it shows nothing from an earlier face.
        layer->gameObject().SetActive(i < layers.size());
        if (i < layers.size()) layer->SetSprite(layers[i]);
      }
  }
  const bool owned = face->price == 0 || face->unlock;
  const bool worn = store && face->itemID == store->GetBottleSaveData().faceData.itemID;
  DrawCommon(*face, spBoderNormal, !owned, worn);
}

void FaceItem::OnClickMe() {
  FaceData* face = Face();
  if (!face || !store) return;
  SoundManager* sound = SoundManager::Instance();
  if (face->price == 0 || face->unlock) {
    // A free face may arrive here without the unlock flag; wearing it sets the flag.
    face->unlock = true;
    face->isUse = true;
    Draw();
    if (sound) sound->OnClick();
    store->SetFace(*face);
    return;
  }
  switch (ItemPurchase::BuyFace(index)) {
    case ItemPurchase::Result::NotEnoughGems:
      Logger::Error("Not enough gems");
      if (sound) sound->OnBack();
      store->OnNotEnoughGems();
      return;
    case ItemPurchase::Result::Bought: {
      Draw();
      if (sound) sound->OnClick();
      // Copied before the store is told anything, so the calls below do not depend on `face` still
      // pointing into the list.
      const FaceData bought = *face;
      store->RaiseGemChange();
      store->SetFace(bought);
      store->OnPurchased(BottleStoreManager::TabPos::Face, bought.itemID);
      return;
    }
    default:
      return;
  }
}

}  // namespace capshot
