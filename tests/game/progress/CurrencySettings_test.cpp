/*
 * Checks how the currency key gets from a settings file into the shared CurrencyManager.
 * ReadPrivateKey gives back the text or nothing, LoadFromSettingsFile also stores it in the
 * manager's privateKey, and SetPrivateKey takes a key directly. Each test builds its GameWorld
 * first, because the key lives in a singleton and not in the test.
 */
#include "game/progress/CurrencySettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/progress/CurrencyManager.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

namespace {

using namespace capshot;

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(CurrencySettingsTest, ReadsTheShippedSetting) {
  test::GameWorld game;
  const std::string path = std::string(CAPSHOT_SOURCE_DIR) + "/assets/config/settings.json";
  std::ifstream in(path);
  // The expected key is parsed from the same file by the JSON library, so the test follows the
  // shipped setting without holding a copy of it.
  const std::string expected = nlohmann::json::parse(in).at("currencyPrivateKey").get<std::string>();
  std::optional<std::string> key = CurrencySettings::ReadPrivateKey(path);
  ASSERT_TRUE(key);
  EXPECT_EQ(*key, expected);
  EXPECT_TRUE(CurrencySettings::IsWellFormed(*key));
  ASSERT_TRUE(CurrencySettings::LoadFromSettingsFile(path));
  EXPECT_EQ(CurrencyManager::Instance()->privateKey, expected);
}

TEST(CurrencySettingsTest, BadSettingsFilesGiveNoKey) {
  test::GameWorld game;
  test::LogCapture log;
  const std::string dir = game.dir().path().string();
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file
  };
  // The array case holds an 18-character text that would pass IsWellFormed, so its refusal comes
  // from the shape of the file and not from the key.
  const Case cases[] = {
      {"missing file", nullptr},
      {"not JSON", "{\"currencyPrivateKey\": "},
      {"not an object", "[\"abcdefghij01234567\"]"},
      {"member absent", "{\"bundleId\": \"x\"}"},
      {"member empty", "{\"currencyPrivateKey\": \"\"}"},
      {"member not a text", "{\"currencyPrivateKey\": 12}"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new number per case keeps the files apart; settings0.json is never written, which makes
    // the first case a missing file.
    const std::string path = dir + "/settings" + std::to_string(n++) + ".json";
    if (c.text) WriteFile(path, c.text);
    // Without this, an error logged by an earlier case would satisfy the count below.
    log.Clear();
    EXPECT_FALSE(CurrencySettings::ReadPrivateKey(path));
    EXPECT_FALSE(CurrencySettings::LoadFromSettingsFile(path));
    EXPECT_GT(log.ErrorCount(), 0u);
  }
  EXPECT_FALSE(CurrencySettings::HasPrivateKey());
}

TEST(CurrencySettingsTest, EmptyKeysAreRefusedOddOnesWarned) {
  test::GameWorld game;
  test::LogCapture log;
  EXPECT_FALSE(CurrencySettings::SetPrivateKey(""));
  EXPECT_FALSE(CurrencySettings::HasPrivateKey());
  // Nine characters with capitals and a hyphen are still accepted; the wrong form costs only a log
  // message, while an empty key is refused.
  EXPECT_TRUE(CurrencySettings::SetPrivateKey("Short-Key"));
  EXPECT_TRUE(log.Contains("not 18 lower-case letters and digits"));
  EXPECT_FALSE(log.Contains("Short-Key"));  // the key itself never reaches the log
  // Ten letters and eight digits make 18. The next two differ from it in one point each: one digit
  // fewer, then one capital.
  EXPECT_TRUE(CurrencySettings::IsWellFormed("abcdefghij01234567"));
  EXPECT_FALSE(CurrencySettings::IsWellFormed("abcdefghij0123456"));
  EXPECT_FALSE(CurrencySettings::IsWellFormed("Abcdefghij01234567"));
}

TEST(CurrencySettingsTest, EveryWorldStartsWithoutAKey) {
  {
    // The inner scope ends this world before the next is built, so a key that outlived it would
    // show up below.
    test::GameWorld game;
    CurrencySettings::SetPrivateKey("abcdefghij01234567");
  }
  test::GameWorld game;
  EXPECT_FALSE(CurrencySettings::HasPrivateKey());
}

}  // namespace
