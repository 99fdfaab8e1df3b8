/*
 * Sells faces, colours and themes for gems. The Buy methods look up the item, return early when
 * there is nothing to charge, and hand Charge a small function that marks the item owned; Charge
 * checks the balance, then runs that function and takes the gems. Faces and colours share BuyItem,
 * while themes are unlocked through the controller.
 */
#include "game/progress/ItemPurchase.h"

#include <string>

#include "game/core/Logger.h"
#include "game/core/OfflineData.h"
#include "game/looks/CharacterDataController.h"
#include "game/progress/CurrencyManager.h"

namespace capshot {

namespace {

constexpr const char* kItemPurchaseTag = "[Store]";
using Type = CurrencyEnum::Type;

// Gives null for an index outside the list. The pointer leads into the caller's vector, so it
// holds only while that vector is not resized.
template <class Item>
Item* At(std::vector<Item>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(index)];
}

// Marks the item owned with `own` and charges `price`, saved together (ownership first).
template <class Own>
ItemPurchase::Result Charge(int price, Own own) {
  CurrencyManager* holder = CurrencyManager::Instance();
  if (!holder) return ItemPurchase::Result::Missing;
  CurrencyManager& currency = *holder;
  const int gems = currency.GetCurrencyValue(Type::Gems);
  // Tested before own() runs, so a refusal leaves the item untouched. A balance equal to the price
  // is enough: 50 gems buy a 50-gem item and leave 0.
  if (gems < price) return ItemPurchase::Result::NotEnoughGems;
  {
    // The batch lasts until the end of this block, so both saves must stay inside it.
    OfflineData::Batch together;
    own();
    currency.SetValue(Type::Gems, gems - price);
    currency.Save();
  }
  Logger::Info("Bought for " + std::to_string(price) + " gems", kItemPurchaseTag);
  return ItemPurchase::Result::Bought;
}

template <class Item>
ItemPurchase::Result BuyItem(std::vector<Item>& list, int index, CharacterDataController& looks) {
  Item* item = At(list, index);
  if (!item) return ItemPurchase::Result::Missing;
  // A price of zero or less reports Owned without setting the unlock flag.
  if (item->unlock || item->price <= 0) return ItemPurchase::Result::Owned;
  // Charge runs this before it returns, so the captured pointer and reference are still valid.
  return Charge(item->price, [item, &looks] {
    item->unlock = true;
    item->isUse = true;
    looks.SaveData();
  });
}

CharacterDataController* Looks() {
  CharacterDataController* looks = CharacterDataController::Instance();
  return looks && looks->characterData ? looks : nullptr;
}

}  // namespace

ItemPurchase::Result ItemPurchase::BuyFace(int index) {
  CharacterDataController* looks = Looks();
  return looks ? BuyItem(looks->GetFaces(), index, *looks) : Result::Missing;
}

ItemPurchase::Result ItemPurchase::BuyColor(int index) {
  CharacterDataController* looks = Looks();
  return looks ? BuyItem(looks->GetColors(), index, *looks) : Result::Missing;
}

ItemPurchase::Result ItemPurchase::BuyTheme(int themeID) {
  CharacterDataController* looks = Looks();
  ThemeDataSaving* theme = looks ? looks->GetTheme(themeID) : nullptr;
  if (!theme) return Result::Missing;
  if (theme->unlock || theme->price <= 0) return Result::Owned;
  return Charge(theme->price, [looks, themeID] { looks->UnlockTheme(themeID); });
}

}  // namespace capshot
