// Buying looks and star packs: the item and the balance are saved together, and a purchase that
// cannot be paid changes nothing. Over a real preferences file, read back after a reopen.
#include "game/progress/ItemPurchase.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/json/RecordText.h"
#include "engine/store/Storage.h"
#include "game/core/OfflineData.h"
#include "game/looks/CharacterDataController.h"
#include "game/progress/ChapterPurchase.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/CurrencySettings.h"
#include "support/GameWorld.h"

namespace {

using namespace capshot;
using Result = ItemPurchase::Result;
using Type = CurrencyEnum::Type;

// Each test starts from a freshly loaded looks controller, sets a gem balance, buys through the
// static purchase calls and checks the returned Result. The live items and balance are read
// through looks and currency, while Stored and StoredGems go back to the saved data, so a purchase
// that changed only memory would be caught. Loading has to finish before a test touches either
// pointer, which is why Start runs inside SetUp.
constexpr const char* kKey = "abcdefgh0123456789";

class ItemPurchaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CurrencySettings::SetPrivateKey(kKey));
    Start();
  }
  void Start() {
    looks = game->scene().CreateObject("CharacterDataController")->AddComponent<CharacterDataController>();
    // If loading takes longer than five seconds the assertion leaves Start early with currency
    // still null; a fatal failure during SetUp also keeps the test body from running.
    ASSERT_TRUE(game->RunUntil([this] { return looks->loadingComplete; }, 5.0));
    currency = CurrencyManager::Instance();
  }
  // What a restart reads back: the stored record and balances, fresh from the file.
  CharacterData Stored() {
    std::optional<CharacterData> data = engine::json::Parse<CharacterData>(
        OfflineData::GetString(CharacterDataController::CHARACTER_SAVE_DATA), "save");
    EXPECT_TRUE(data.has_value());
    return data.value_or(CharacterData{});
  }
  int StoredGems() { return currency->LoadData(CurrencyEnum::Name(Type::Gems)); }
  // The starting balance is saved as well as set, so a different stored balance later on can only
  // come from the purchase.
  void SetGems(int gems) {
    currency->SetValue(Type::Gems, gems);
    currency->Save();
  }
  int Gems() { return currency->GetCurrencyValue(Type::Gems); }

  test::GameWorld game;
  CharacterDataController* looks = nullptr;
  CurrencyManager* currency = nullptr;
};

TEST_F(ItemPurchaseTest, ExactPriceLeavesNothingAndBothAreStored) {
  struct Case {
    const char* name;
    Result (*buy)(int);
    int index;
  };
  for (const Case& c : {Case{"face", ItemPurchase::BuyFace, 22}, Case{"colour", ItemPurchase::BuyColor, 20},
                        Case{"theme", ItemPurchase::BuyTheme, 4}}) {
    SCOPED_TRACE(c.name);
    const std::string what = c.name;
    // The price comes from the same index that is bought below, so the balance matches it exactly
    // and must end at 0.
    const int price = what == "face"     ? looks->GetFaces()[22].price
                      : what == "colour" ? looks->GetColors()[20].price
                                         : looks->GetTheme(4)->price;
    // With a free item, a balance of 0 after buying would prove nothing about the charge.
    ASSERT_GT(price, 0);
    SetGems(price);
    EXPECT_EQ(c.buy(c.index), Result::Bought);
    EXPECT_EQ(Gems(), 0);
    game.ReopenPreferences();
    EXPECT_EQ(StoredGems(), 0);
    const CharacterData stored = Stored();
    if (what == "face") {
      EXPECT_TRUE(stored.listFace[22].unlock);
      // Buying a face also puts it on; for colours and themes only the unlock is checked.
      EXPECT_TRUE(stored.listFace[22].isUse);
    } else if (what == "colour") {
      EXPECT_TRUE(stored.listColor[20].unlock);
    } else {
      EXPECT_TRUE(stored.listTheme[4].unlock);
    }
    // Owned now: a second tap charges nothing.
    SetGems(price);
    // The balance is back at the full price, so a second charge would be affordable and would show
    // as 0 gems.
    EXPECT_EQ(c.buy(c.index), Result::Owned);
    EXPECT_EQ(Gems(), price);
  }
}

TEST_F(ItemPurchaseTest, TooFewGemsChangeNothing) {
  const int price = looks->GetFaces()[9].price;
  // One gem short is the closest balance that must still be refused.
  SetGems(price - 1);
  // The raw saved text is compared, so a change to any field of the record would show, not just to
  // the unlock flags.
  const std::string before = OfflineData::GetString(CharacterDataController::CHARACTER_SAVE_DATA);
  EXPECT_EQ(ItemPurchase::BuyFace(9), Result::NotEnoughGems);
  EXPECT_EQ(ItemPurchase::BuyColor(25), Result::NotEnoughGems);
  EXPECT_EQ(ItemPurchase::BuyTheme(10), Result::NotEnoughGems);
  // The pack's cost is the first argument, so passing the face's price makes it one gem short too.
  EXPECT_EQ(ChapterPurchase::BuyStarPack(price, 50), ChapterPurchase::Result::NotEnoughGems);
  EXPECT_FALSE(looks->GetFaces()[9].unlock);
  EXPECT_EQ(Gems(), price - 1);
  EXPECT_EQ(OfflineData::GetString(CharacterDataController::CHARACTER_SAVE_DATA), before);
  EXPECT_EQ(currency->GetCurrencyValue(Type::BuyingStar), 0);
}

TEST_F(ItemPurchaseTest, FreeOwnedAndMissingItemsChargeNothing) {
  SetGems(500);
  EXPECT_EQ(ItemPurchase::BuyFace(0), Result::Owned);  // free
  EXPECT_EQ(ItemPurchase::BuyColor(3), Result::Owned);
  EXPECT_EQ(ItemPurchase::BuyTheme(0), Result::Owned);
  EXPECT_EQ(ItemPurchase::BuyFace(-1), Result::Missing);
  // Valid indexes run from 0 to size - 1, so -1 and size() are the nearest misses at either end.
  EXPECT_EQ(ItemPurchase::BuyFace(static_cast<int>(looks->GetFaces().size())), Result::Missing);
  EXPECT_EQ(ItemPurchase::BuyTheme(99), Result::Missing);
  EXPECT_EQ(Gems(), 500);
}

TEST_F(ItemPurchaseTest, AStarPackAddsBoughtStarsAndTakesTheGemsTogether) {
  SetGems(250);
  EXPECT_EQ(ChapterPurchase::BuyStarPack(100, 50), ChapterPurchase::Result::Bought);
  // Two packs at 100 gems for 50 stars each: 250 - 200 leaves 50 gems, and the stars add up to 100
  // instead of being replaced.
  EXPECT_EQ(ChapterPurchase::BuyStarPack(100, 50), ChapterPurchase::Result::Bought);
  game.ReopenPreferences();
  EXPECT_EQ(StoredGems(), 50);
  EXPECT_EQ(currency->LoadData(CurrencyEnum::Name(Type::BuyingStar)), 100);
}

}  // namespace
