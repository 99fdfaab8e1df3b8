/*
 * Draws one theme tile and turns a tap on it into buying, using, or both. Setup stores the owner
 * and the position, and Theme() looks the record up again from that position on each call. A tap
 * on a locked theme goes through ItemPurchase first and then joins the path of an unlocked one at
 * UseTheme.
 */
#include "game/play/ThemeItem.h"

#include <string>

#include "game/audio/SoundManager.h"
#include "game/looks/CharacterDataController.h"
#include "game/play/BottleStoreManager.h"
#include "game/progress/CurrencyCounter.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/ItemPurchase.h"

namespace capshot {

void ThemeItem::Start() {
  if (_btnClick) _btnClick->onClick().AddListener([this] { OnClick(); }, life());
}

ThemeDataSaving* ThemeItem::Theme() const {
  CharacterDataController* looks = CharacterDataController::Instance();
  return looks ? looks->GetTheme(themeIndex) : nullptr;
}

void ThemeItem::Setup(BottleStoreManager* owner, int position) {
  store = owner;
  themeIndex = position;
  const ThemeDataSaving* theme = Theme();
  CharacterDataController* looks = CharacterDataController::Instance();
  if (!theme || !looks) return;
  if (_imgMain && theme->themeID >= 0 && static_cast<size_t>(theme->themeID) < _imgThumbs.size())
    _imgMain->SetSprite(_imgThumbs[static_cast<size_t>(theme->themeID)]);
  if (_txtPrice) _txtPrice->SetText(std::string(GemAmount::kGemSprite) + " " + std::to_string(theme->price));
  // Hidden first, so a tile that is set up again cannot keep the mark of its earlier state.
  for (const engine::Ref<engine::GameObject>& o : {_btnBuy, _btnUse, _objUsed})
    if (o) o->SetActive(false);
  // Being in use is tested before the unlock flag, so the current theme shows its mark whatever
  // that flag says.
  if (position == looks->CurrentThemeID()) {
    if (_objUsed) _objUsed->SetActive(true);
  } else if (!theme->unlock) {
    if (_btnBuy) _btnBuy->SetActive(true);
    CurrencyManager* currency = CurrencyManager::Instance();
    const int gems = currency ? currency->GetCurrencyValue(CurrencyEnum::Type::Gems) : 0;
    if (_txtPrice) _txtPrice->SetColor(gems < theme->price ? kTooDearColor : kPriceColor);
  } else if (_btnUse) {
    _btnUse->SetActive(true);
  }
}

void ThemeItem::OnClick() {
  CharacterDataController* looks = CharacterDataController::Instance();
  ThemeDataSaving* theme = Theme();
  // A tile that was never set up has no store, and the theme in use needs no second UseTheme.
  if (!looks || !theme || !store || themeIndex == looks->CurrentThemeID()) return;
  SoundManager* sound = SoundManager::Instance();
  bool bought = false;
  if (!theme->unlock) {
    const ItemPurchase::Result result = ItemPurchase::BuyTheme(themeIndex);
    if (result == ItemPurchase::Result::NotEnoughGems) {
      store->OnNotEnoughGems();
      return;
    }
    // Owned goes on to UseTheme like Bought, but without the gem change and the purchase notice.
    if (result != ItemPurchase::Result::Bought && result != ItemPurchase::Result::Owned) return;
    bought = result == ItemPurchase::Result::Bought;
    if (sound) sound->OnClick();
    if (bought) store->RaiseGemChange();
  } else if (sound) {
    sound->OnClick();
  }
  // Copied before UseTheme, so that OnPurchased does not depend on the record still being in place
  // after that call.
  const int themeID = theme->themeID;
  store->UseTheme(themeIndex);
  if (bought) store->OnPurchased(BottleStoreManager::TabPos::Theme, themeID);
}

}  // namespace capshot
