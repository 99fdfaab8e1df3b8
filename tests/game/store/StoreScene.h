// The real game scene opened on the bottle store from the home screen's Store button.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/json/RecordText.h"
#include "game/looks/CharacterDataController.h"
#include "game/looks/FaceController.h"
#include "game/menus/UIManager.h"
#include "game/objects/ForceController.h"
#include "game/play/BottleStoreManager.h"
#include "game/play/ColorItem.h"
#include "game/play/FaceItem.h"
#include "game/play/ThemeItem.h"
#include "game/progress/CurrencyManager.h"
#include "game/screens/ShellScene.h"

namespace capshot::test {

inline BottleStoreManager* Store() { return BottleStoreManager::Instance(); }

inline int Gems() { return CurrencyManager::Instance()->GetCurrencyValue(CurrencyEnum::Type::Gems); }

inline void SetGems(int gems) {
  CurrencyManager::Instance()->SetValue(CurrencyEnum::Type::Gems, gems);
  CurrencyManager::Instance()->Save();
  if (BottleStoreManager* store = Store()) store->RaiseGemChange();
}

// Taps home's Store button and waits for the store to stand on its tiles.
inline void OpenStore(ShellScene& s) {
  s.Tap(s.In("HomeButtons", "Store"));
  ASSERT_TRUE(s.world().RunUntil([] { return Store() && Store()->IsReady(); }, 5));
  s.Settle(0.5);
}

// The tile showing the owned face with that itemID, or nullptr.
inline FaceItem* FaceTile(int itemID) {
  for (FaceItem* tile : Store()->FaceTiles())
    if (tile->Face() && tile->Face()->itemID == itemID) return tile;
  return nullptr;
}

inline ColorItem* ColorTile(int itemID) {
  for (ColorItem* tile : Store()->ColorTiles())
    if (tile->Color() && tile->Color()->itemID == itemID) return tile;
  return nullptr;
}

inline FaceData* OwnedFace(int itemID) {
  for (FaceData& face : CharacterDataController::Instance()->GetFaces())
    if (face.itemID == itemID) return &face;
  return nullptr;
}

// Brings a tile into the list's view (the player drags it there) so a tap lands on it.
inline void ShowInList(ShellScene& s, engine::GameObject* tile) {
  engine::ScrollRect* scroll = Store()->scrollRect.get();
  ASSERT_NE(scroll, nullptr);
  engine::Canvas::ForceUpdateCanvases();
  auto* content = scroll->content();
  auto* viewport = scroll->viewport();
  const engine::Rect t = ui::CanvasRect(*tile->GetComponent<engine::RectTransform>());
  const engine::Rect v = ui::CanvasRect(*viewport);
  const engine::Vec2 at = content->anchoredPosition();
  // Move the content so the tile's middle sits in the viewport's middle.
  const float shift = (v.y + v.height / 2) - (t.y + t.height / 2);
  const float range = std::max(0.0f, content->size().y - v.height);
  content->SetAnchoredPosition({at.x, std::clamp(at.y + shift, 0.0f, range)});
  scroll->StopMovement();
  s.world().RunFrames(2);
}

}  // namespace capshot::test

namespace capshot::test {

// The face entry the preview bottle shows now; -1 for none.
inline int PreviewFace() {
  ForceController* bottle = Store() ? Store()->CurrentBottle() : nullptr;
  FaceController* face = bottle ? bottle->gameObject().GetComponentInChildren<FaceController>() : nullptr;
  if (!face || !face->faceAnimation) return -1;
  for (size_t i = 0; i < face->_listFaceAnimation.size(); ++i)
    if (face->_listFaceAnimation[i].get() == face->faceAnimation.get()) return static_cast<int>(i);
  return -1;
}

// The shipped catalogue, as a restart reads it.
inline ItemConfigData ShippedCatalogue() {
  std::ifstream in(CAPSHOT_SOURCE_DIR "/assets/streaming/itemdata.txt");
  std::stringstream text;
  text << in.rdbuf();
  return engine::json::Parse<ItemConfigData>(text.str(), "catalogue").value_or(ItemConfigData{});
}

}  // namespace capshot::test
