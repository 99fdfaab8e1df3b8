/*
 * Checks how balances are held in memory, disguised and kept in the preferences. SetValue replaces
 * a balance and SetCurrencyValue adds to it, both in memory; Save writes the result, and
 * SetupCurrency or a first read brings it back. The stored name and value are both Base64 of a
 * private prefix followed by the plain text, so a key must be set before anything can be stored.
 * Text that cannot be read back counts as zero and is copied to a backup entry.
 */
#include "game/progress/CurrencyManager.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/store/Storage.h"
#include "game/core/OfflineData.h"
#include "game/progress/CurrencySettings.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

namespace {

using namespace capshot;
using Type = CurrencyEnum::Type;

// A test prefix; the game's own comes from the settings file.
constexpr const char* kKey = "abcdefghij01234567";

// Gives the tests the raw stored entries, past the manager's decoding.
engine::PreferencesStore& Prefs() { return engine::Storage::Instance().prefs; }

// Sets the key before each test. Tests about a missing key therefore do not use this fixture.
class CurrencyManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CurrencySettings::SetPrivateKey(kKey)); }
  static CurrencyManager& Manager() { return *CurrencyManager::Instance(); }
  // Neither the prefix nor a disguised key (which decodes to it) may reach the log.
  bool NoLineLeaksTheKey() const {
    const std::string storedKey = Manager().StoredKey("Gems");
    // Tag and message are searched together, so a leak in either one is found.
    for (const auto& line : log.Lines()) {
      const std::string text = line.tag + line.message;
      if (text.find(kKey) != std::string::npos || text.find(storedKey) != std::string::npos) return false;
    }
    return true;
  }

  test::GameWorld game;
  test::LogCapture log;
};

// Pins the number behind each currency and the spelling of its name. The lookup by name is case
// sensitive: "gems" finds nothing.
TEST(CurrencyEnumTest, ValuesAndNames) {
  EXPECT_EQ(static_cast<int>(Type::Coins), 0);
  EXPECT_EQ(static_cast<int>(Type::Diamonds), 1);
  EXPECT_EQ(static_cast<int>(Type::Stars), 2);
  EXPECT_EQ(static_cast<int>(Type::Gems), 3);
  EXPECT_EQ(static_cast<int>(Type::BuyingStar), 4);
  EXPECT_EQ(CurrencyEnum::Name(Type::BuyingStar), "BuyingStar");
  EXPECT_EQ(CurrencyEnum::FromName("Gems"), Type::Gems);
  EXPECT_FALSE(CurrencyEnum::FromName("gems"));
}

TEST_F(CurrencyManagerTest, KeysAndValuesAreTheDisguisedForms) {
  // Base64 of the prefix followed by the name or the number, worked out outside the game.
  EXPECT_EQ(Manager().StoredKey("Gems"), "YWJjZGVmZ2hpajAxMjM0NTY3R2Vtcw==");
  // The prefix is 18 bytes long, a multiple of three, so it always encodes to the same 24
  // characters and the rest is encoded on its own: "Stars" adds "U3RhcnM=" and "100" adds "MTAw".
  EXPECT_EQ(Manager().StoredKey("Stars"), "YWJjZGVmZ2hpajAxMjM0NTY3U3RhcnM=");
  EXPECT_EQ(Manager().StoredKey("BuyingStar"), "YWJjZGVmZ2hpajAxMjM0NTY3QnV5aW5nU3Rhcg==");
  EXPECT_EQ(Manager().Encode("100"), "YWJjZGVmZ2hpajAxMjM0NTY3MTAw");
  EXPECT_EQ(Manager().Decode("YWJjZGVmZ2hpajAxMjM0NTY3MTYwMA=="), "1600");
  // The round trip must also hold for empty text, a minus sign, the largest 32-bit integer and
  // characters of more than one byte.
  for (std::string text : {"", "0", "-5", "2147483647", "ünïcode"})
    EXPECT_EQ(Manager().Decode(Manager().Encode(text)), text);
  EXPECT_EQ(Manager().BackupKey("Gems"), "YWJjZGVmZ2hpajAxMjM0NTY3R2Vtcw==_backup");
}

TEST_F(CurrencyManagerTest, FreshInstallReadsZeroUntilTheFirstGift) {
  Manager().SetupCurrency();
  // Coins and diamonds exist in the enum but are not among the currencies that the manager sets
  // up.
  EXPECT_EQ(Manager().currencyTypes, (std::vector<Type>{Type::Stars, Type::Gems, Type::BuyingStar}));
  for (Type t : {Type::Stars, Type::Gems, Type::BuyingStar}) EXPECT_EQ(Manager().GetCurrencyValue(t), 0);
  Manager().SetValue(Type::Gems, 100);
  Manager().Save();
  EXPECT_TRUE(log.Contains("Save currency data!!!!!!"));
  EXPECT_EQ(Prefs().TypeOf(Manager().StoredKey("Gems")), engine::PreferenceType::String);
  EXPECT_EQ(Prefs().GetString(Manager().StoredKey("Gems")), "YWJjZGVmZ2hpajAxMjM0NTY3MTAw");
}

TEST_F(CurrencyManagerTest, ChangesSurviveARestartThroughThePreferencesFile) {
  Manager().SetupCurrency();
  Manager().SetValue(Type::Gems, 100);
  Manager().SetCurrencyValue(Type::Gems, 25);
  Manager().SetCurrencyValue(Type::BuyingStar, 50);
  Manager().Save();
  const std::string storedText = Prefs().GetString(Manager().StoredKey("Gems"));

  // The preferences are opened again while the manager lives on with its old balances, so the test
  // first spoils the one in memory. Reading 125, which is 100 + 25, then proves that the value
  // came from the file.
  game.ReopenPreferences();
  Manager().SetValue(Type::Gems, 1);  // not saved: the reload replaces it
  Manager().SetupCurrency();
  EXPECT_EQ(Manager().GetCurrencyValue(Type::Gems), 125);
  EXPECT_EQ(Manager().GetCurrencyValue(Type::BuyingStar), 50);
  EXPECT_EQ(Manager().GetCurrencyValue(Type::Stars), 0);

  // The stored text changes only with the balance.
  Manager().Save();
  // The same balance encodes to the same text, so saving without a change leaves the entry as it
  // was.
  EXPECT_EQ(Prefs().GetString(Manager().StoredKey("Gems")), storedText);
  Manager().SetCurrencyValue(Type::Gems, 1);
  Manager().Save();
  EXPECT_NE(Prefs().GetString(Manager().StoredKey("Gems")), storedText);
  EXPECT_TRUE(NoLineLeaksTheKey());
}

TEST_F(CurrencyManagerTest, AddingZeroChangesNothingButLogs) {
  Manager().SetupCurrency();
  Manager().SetValue(Type::Gems, 100);
  Manager().SetCurrencyValue(Type::Gems, 0);
  EXPECT_EQ(Manager().GetCurrencyValue(Type::Gems), 100);
  // The log line gives the balance after the change, 100, not the amount added, which was 0.
  EXPECT_TRUE(log.Contains("Set currency value: Gems - Amount: 100"));
}

TEST_F(CurrencyManagerTest, NegativeBalancesReadZeroAndLoadingCanAdd) {
  Manager().SetupCurrency();
  // A negative balance is accepted but reads as zero.
  Manager().SetValue(Type::Gems, -30);
  EXPECT_EQ(Manager().GetCurrencyValue(Type::Gems), 0);
  Manager().SetValue(Type::Gems, 40);
  Manager().Save();
  // With false the stored amount is added to the one in memory, 40 + 40 = 80, instead of replacing
  // it.
  Manager().LoadCurrencyData({Type::Gems}, false);  // adds the stored 40
  EXPECT_EQ(Manager().GetCurrencyValue(Type::Gems), 80);
}

TEST_F(CurrencyManagerTest, ReadingBeforeSetupLoadsTheStoredBalances) {
  OfflineData::SetString(Manager().StoredKey("Gems"), Manager().Encode("77"));
  // Nothing has set the manager up yet, so the read below has to trigger the loading itself.
  // Adding 3 to the loaded 77 then gives the 80 that is saved.
  EXPECT_FALSE(Manager().currencyHandle);
  EXPECT_EQ(Manager().GetCurrencyValue(Type::Gems), 77);
  Manager().SetCurrencyValue(Type::Gems, 3);
  Manager().Save();
  EXPECT_EQ(Manager().LoadData("Gems"), 80);
}

TEST_F(CurrencyManagerTest, UnreadableStoredValuesAreKeptAsideAndReadZero) {
  struct Case {
    const char* what;
    std::string stored;
  };
  // Each value fails at a different point: the decoding, the length check, the missing or
  // malformed number, and the range, since 99999999999 does not fit in a 32-bit integer.
  const std::vector<Case> cases = {
      {"not Base64", "%%%not base64%%%"},
      {"shorter than the prefix", "c2hvcnQ="},
      {"not a number", "YWJjZGVmZ2hpajAxMjM0NTY3MTJ4"},           // prefix + "12x"
      {"nothing after the prefix", "YWJjZGVmZ2hpajAxMjM0NTY3"},   // prefix + ""
      {"too large", "YWJjZGVmZ2hpajAxMjM0NTY3OTk5OTk5OTk5OTk5"},  // prefix + "99999999999"
  };
  Manager().SetupCurrency();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string key = Manager().StoredKey("Gems");
    // A backup is not overwritten by a later one, so the previous case's copy has to go before
    // this case can leave its own.
    Prefs().DeleteKey(Manager().BackupKey("Gems"));
    OfflineData::SetString(key, c.stored);
    log.Clear();
    EXPECT_EQ(Manager().LoadData("Gems"), 0);
    EXPECT_TRUE(log.ContainsError("stored Gems balance is unreadable"));
    // The backup holds the stored text exactly as it was found, not a decoded form, so nothing of
    // it is lost.
    EXPECT_EQ(Prefs().GetString(Manager().BackupKey("Gems")), c.stored);
    // The game goes on: the next change and save write a good value and the backup stays.
    Manager().SetupCurrency();
    // The unreadable entry was loaded as zero, so adding 5 gives 5.
    Manager().SetCurrencyValue(Type::Gems, 5);
    Manager().Save();
    EXPECT_EQ(Manager().LoadData("Gems"), 5);
    EXPECT_EQ(Prefs().GetString(Manager().BackupKey("Gems")), c.stored);
    EXPECT_TRUE(NoLineLeaksTheKey());
  }
}

TEST_F(CurrencyManagerTest, ASecondUnreadableValueDoesNotOverwriteTheFirstBackup) {
  const std::string key = Manager().StoredKey("Gems");
  // An exclamation mark is not a Base64 character, so this text cannot be decoded, and neither can
  // the second one.
  OfflineData::SetString(key, "first!");
  EXPECT_EQ(Manager().LoadData("Gems"), 0);
  EXPECT_EQ(Manager().LoadData("Gems"), 0);  // the same text again: no new copy
  EXPECT_FALSE(Prefs().HasKey(Manager().BackupKey("Gems") + "2"));
  OfflineData::SetString(key, "second!");
  EXPECT_EQ(Manager().LoadData("Gems"), 0);
  EXPECT_EQ(Prefs().GetString(Manager().BackupKey("Gems")), "first!");
  // A different unreadable text goes under the backup name with "2" added, and the first copy
  // stays as it was.
  EXPECT_EQ(Prefs().GetString(Manager().BackupKey("Gems") + "2"), "second!");
}

TEST_F(CurrencyManagerTest, AStoredEntryOfAnotherTypeIsKeptAside) {
  const std::string key = Manager().StoredKey("BuyingStar");
  // The entry is stored as an integer where the manager expects text. It reads as zero, and its
  // number is kept in the backup as the text "42".
  Prefs().SetInt(key, 42);
  Manager().SetupCurrency();
  EXPECT_EQ(Manager().GetCurrencyValue(Type::BuyingStar), 0);
  EXPECT_EQ(Prefs().GetString(Manager().BackupKey("BuyingStar")), "42");
}

TEST(CurrencyManagerNoKeyTest, WithoutAKeyNothingIsStoredOrRead) {
  test::GameWorld game;
  test::LogCapture log;
  CurrencyManager& manager = *CurrencyManager::Instance();
  manager.SetupCurrency();
  manager.SetValue(Type::Gems, 10);
  manager.Save();
  EXPECT_TRUE(log.ContainsError("No currency key is set"));
  EXPECT_EQ(manager.GetCurrencyValue(Type::Gems), 10);  // the run goes on in memory
  // Set late (by the start-up code): the live manager takes it and saves normally.
  ASSERT_TRUE(CurrencySettings::SetPrivateKey(kKey));
  // The manager already existed when the key was set, so setting it must also reach the live
  // object.
  EXPECT_EQ(manager.privateKey, kKey);
  manager.Save();
  EXPECT_EQ(manager.LoadData("Gems"), 10);
}

TEST(CurrencyManagerNoKeyTest, AKeyArrivingLateAddsTheStoredBalances) {
  test::GameWorld game;
  // A previous run saved 500 gems (the disguised forms of "Gems" and "500").
  OfflineData::SetString("YWJjZGVmZ2hpajAxMjM0NTY3R2Vtcw==", "YWJjZGVmZ2hpajAxMjM0NTY3NTAw");
  CurrencyManager& manager = *CurrencyManager::Instance();
  manager.SetupCurrency();  // too early: no key yet
  manager.SetCurrencyValue(Type::Gems, 1);
  ASSERT_TRUE(CurrencySettings::SetPrivateKey(kKey));
  // The gem earned before the key arrived is kept and the stored balance is added to it: 1 + 500 =
  // 501.
  EXPECT_EQ(manager.GetCurrencyValue(Type::Gems), 501);
  manager.Save();
  EXPECT_EQ(manager.LoadData("Gems"), 501);
  ASSERT_TRUE(CurrencySettings::SetPrivateKey(kKey));  // the same key again changes nothing
  // By now 501 is stored as well, so adding it a second time would show 1002.
  EXPECT_EQ(manager.GetCurrencyValue(Type::Gems), 501);
}

TEST(CurrencyManagerSingletonTest, CreatesItselfOnceAndPersists) {
  test::GameWorld game;
  CurrencyManager* first = CurrencyManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CurrencyManager::Instance(), first);
  EXPECT_EQ(first->gameObject().name(), "CurrencyManager");
  // The manager's object stands at the top of the scene, so it is not tied to the lifetime of a
  // parent.
  EXPECT_EQ(first->transform().parent(), nullptr);
}

}  // namespace
