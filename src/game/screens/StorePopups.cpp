/*
 * Builds the store's two popups, the one for a finished purchase and the one for too few gems, and
 * fills them when they are used. Both builders put their content on a shared card and bind the
 * buttons to the popup component. The purchase popup is built with pictures for all three item
 * kinds, and Show then picks the title and the one kind to display.
 */
#include "game/screens/StorePopups.h"

#include <fmt/format.h>

#include "game/audio/SoundManager.h"
#include "game/i18n/AutoLoadLocalization.h"
#include "game/i18n/Localization.h"
#include "game/i18n/TextIds.h"
#include "game/looks/CharacterDataController.h"
#include "game/menus/UIManager.h"
#include "game/ui/PanelPop.h"
#include "game/ui/UiKit.h"

namespace capshot {

namespace {

using engine::GameObject;
using TabPos = BottleStoreManager::TabPos;

// The dim and the card every store popup sits on.
GameObject* Card(GameObject* root, engine::Vec2 size, const std::string& titleId, engine::Text** titleOut) {
  ui::Tint(root, "Shade", {0.05f, 0.03f, 0.12f, 0.6f}, {{4000, 6000}, {0, 0}});
  GameObject* card = &ui::Picture(root, "Panel", "ui/panel", {size, {0, 0}}, true)->gameObject();
  card->AddComponent<ui::PanelPop>();
  GameObject* ribbon =
      &ui::Picture(card, "Title", "ui/ribbon", {{820, 190}, {0, 20}, {0.5f, 1}, {0.5f, 0.5f}}, true)
           ->gameObject();
  engine::Text* title = ui::LocalLabel(ribbon, "Text", titleId, 60, {{700, 150}, {0, 8}});
  // Only the purchase popup asks for the title, since Show changes it later; the other passes null
  // and keeps its fixed words.
  if (titleOut) *titleOut = title;
  return card;
}

GameObject* BuildPurchase(engine::Scene&, GameObject* parent) {
  GameObject* root = &ui::Fill(parent, "StorePurchasePopup")->gameObject();
  auto* popup = root->AddComponent<StorePurchasePopup>();
  engine::Text* title = nullptr;
  GameObject* card = Card(root, {900, 760}, TextIds::UI_COMPLETED, &title);
  popup->title = title;
  GameObject* art = &ui::Element(card, "Art", {{420, 320}, {0, 40}})->gameObject();
  // The order of the layers is a contract with Show, which pairs them by index with eye_open, iris
  // and mouth_idle. It is also the drawing order, with the eyes at the back.
  for (const char* layer : {"Eyes", "Iris", "Mouth"}) {
    engine::Image* img = ui::Picture(art, layer, "faces/face_00/eye_open", {{400, 300}, {0, 0}});
    img->SetRaycastTarget(false);
    popup->faceLayers.push_back(img);
  }
  engine::Image* swatch = ui::Tint(art, "Swatch", engine::Color::White(), {{280, 280}, {0, 0}});
  popup->swatch = swatch;
  // Half the swatch's height and pinned to its top edge, so the upper half shows the second colour
  // and the lower half the first.
  popup->swatchSecond = ui::Tint(&swatch->gameObject(), "Second", engine::Color::White(),
                                 {{280, 140}, {0, 0}, {0.5f, 1}, {0.5f, 1}});
  popup->thumb = ui::Picture(art, "Thumb", "backgrounds/theme_00_thumb", {{440, 290}, {0, 0}});
  ui::TextButton(card, "Ok", "ui/button_green", TextIds::UI_OK, {{380, 150}, {0, -260}}, [popup] {
    SoundManager::PlayClick();
    popup->OnCloseButton();
  });
  return root;
}

GameObject* BuildNotEnough(engine::Scene&, GameObject* parent) {
  GameObject* root = &ui::Fill(parent, "StoreNotEnoughGemsPopup")->gameObject();
  auto* popup = root->AddComponent<StoreNotEnoughGemsPopup>();
  GameObject* card = Card(root, {940, 700}, TextIds::UI_NOT_ENOUGH_GEMS, nullptr);
  ui::LocalLabel(card, "Message", TextIds::UI_NOT_ENOUGH_GEMS_MESSAGE, 52, {{820, 240}, {0, 60}}, ui::kInk);
  ui::TextButton(card, "Close", "ui/button_red", TextIds::UI_CLOSE, {{380, 150}, {-210, -220}}, [popup] {
    if (SoundManager* s = SoundManager::Instance()) s->OnBack();
    popup->OnCloseButton();
  });
  ui::TextButton(card, "GetGems", "ui/button_green", TextIds::UI_GET_GEMS, {{380, 150}, {210, -220}},
                 [popup] { popup->OnGetGems(); });
  return root;
}

}  // namespace

// Sets the visibility of every picture on each call, so a popup shown for a face and then for a
// theme keeps nothing of the face on view.
void StorePurchasePopup::Show(TabPos tab, int itemID) {
  tab_ = tab;
  item_ = itemID;
  const char* id = tab == TabPos::Face    ? TextIds::UI_COMPLETED
                   : tab == TabPos::Color ? TextIds::UI_UNLOCKED_COLOR
                                          : TextIds::UI_NEW_THEME;
  if (engine::Text* t = title.get()) {
    if (auto* local = t->gameObject().GetComponent<AutoLoadLocalization>()) {
      // The id is replaced, not just the text, so that a later Apply brings back this title and
      // not the one the card was built with.
      local->String_ID = id;
      local->Apply();
    } else {
      t->SetText(Localization::GetTextWithID(id));
    }
  }
  const std::string folder = fmt::format("faces/face_{:02d}/", itemID);
  const char* parts[] = {"eye_open", "iris", "mouth_idle"};
  for (size_t i = 0; i < faceLayers.size() && i < 3; ++i)
    if (engine::Image* layer = faceLayers[i].get()) {
      layer->gameObject().SetActive(tab == TabPos::Face);
      layer->SetSprite(engine::Sprite::Art(folder + parts[i]));
    }
  if (swatch) swatch->gameObject().SetActive(tab == TabPos::Color);
  if (thumb) thumb->gameObject().SetActive(tab == TabPos::Theme);
  CharacterDataController* looks = CharacterDataController::Instance();
  if (tab == TabPos::Color && looks && swatch)
    for (ColorData& c : looks->GetColors())
      if (c.itemID == itemID) {
        swatch->SetColor(c.GetColor());
        if (swatchSecond) swatchSecond->SetColor(c.GetColor1());
      }
  if (tab == TabPos::Theme && thumb)
    thumb->SetSprite(engine::Sprite::Art(fmt::format("backgrounds/theme_{:02d}_thumb", itemID)));
}

void StoreNotEnoughGemsPopup::OnGetGems() {
  SoundManager::PlayClick();
  // Copied to a local before the pop, so the callback handed to the manager doesn't depend on this
  // popup's field while the popup is being closed. Without a manager, neither the pop nor the
  // callback happens.
  std::function<void()> then = onGetGems;
  if (UIManager* manager = UIManager::Instance()) manager->PopPopup(false, then);
}

// The builders are plain functions that capture nothing, so the registration ties the manager to
// no other object's lifetime.
void StorePopups::Register(UIManager& manager) {
  manager.RegisterScreen(MenuType::STORE_PURCHASE_POPUP, "Menus/StorePurchasePopup", BuildPurchase);
  manager.RegisterScreen(MenuType::STORE_NOT_ENOUGH_GEMS_POPUP, "Menus/StoreNotEnoughGemsPopup",
                         BuildNotEnough);
}

}  // namespace capshot
