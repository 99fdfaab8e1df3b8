// The offline paths of the remote configuration: saved copy, shipped default, damaged files.
#include "game/services/RemoteConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/OfflineData.h"
#include "game/core/SaveString.h"
#include "game/core/Utils.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace capshot::test {
namespace {

struct OtherRecord {
  int x = 1;
  template <class V>
  void Fields(V& v) {
    v("x", x);
  }
};

class RemoteConfigTest : public ::testing::Test {
 protected:
  // Runs one offline load to its end and returns what it called back with.
  std::vector<GameConfig> Offline(bool forceLoadDefault) {
    std::vector<GameConfig> got;
    bool ended = false;
    game->tasks().Start(OfflineRun(got, ended, forceLoadDefault));
    EXPECT_TRUE(game->RunUntil([&] { return ended; }, 5));
    return got;
  }
  engine::Task OfflineRun(std::vector<GameConfig>& got, bool& ended, bool force) {
    co_await RemoteConfig::Instance().LoadOfflineConfig([&got](const GameConfig& c) { got.push_back(c); },
                                                        force);
    ended = true;
  }

  static GameConfig Saved(const std::string& id) {
    GameConfig config;
    config.cfgId = id;
    config.MinLevelToShowAds = 4;
    config.StarsConfig = {{1, 1, 2}};
    return config;
  }

  GameWorld game;
  LogCapture log;
};

TEST_F(RemoteConfigTest, TheDefaultIsDeliveredSavedAndClearsTheAddress) {
  OfflineData::SetString(SaveString::CONFIG_URL, "http://old/doc.json");
  std::vector<GameConfig> got = Offline(true);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cfgId, "localConfig");
  EXPECT_EQ(got[0].MinLevelToShowAds, 10);
  EXPECT_FLOAT_EQ(got[0].AdsTimeFrequency, 30);
  EXPECT_EQ(got[0].StarsConfig.size(), 81u);
  EXPECT_EQ(Utils::LoadFile<GameConfig>("save.bin").StarsConfig.size(), 81u);
  EXPECT_EQ(OfflineData::GetString(SaveString::CONFIG_URL, "absent"), "");
}

TEST_F(RemoteConfigTest, TheSavedCopyWinsUnlessTheDefaultIsForced) {
  ASSERT_TRUE(Utils::SaveFile(Saved("saved-1"), "save.bin"));
  OfflineData::SetString(SaveString::CONFIG_URL, "http://host/a.json");
  std::vector<GameConfig> got = Offline(false);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cfgId, "saved-1");
  EXPECT_EQ(got[0].StarsConfig[0].Stars, 2);
  EXPECT_EQ(OfflineData::GetString(SaveString::CONFIG_URL), "http://host/a.json");

  got = Offline(true);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cfgId, "localConfig");
  EXPECT_EQ(Utils::LoadFile<GameConfig>("save.bin").cfgId, "localConfig");
}

TEST_F(RemoteConfigTest, ADamagedSaveFileIsReplacedByTheDefault) {
  const auto saveFile = game.dir().path() / "data" / "save.bin";
  const std::vector<std::string> damages = {"garbage", std::string("\xd9\xd9\xf7\xa1", 4), ""};
  for (const std::string& damage : damages) {
    std::ofstream(saveFile, std::ios::binary) << damage;
    log.Clear();
    std::vector<GameConfig> got = Offline(false);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].cfgId, "localConfig");
    EXPECT_TRUE(log.ContainsError("save.bin"));
    EXPECT_EQ(Utils::LoadFile<GameConfig>("save.bin").cfgId, "localConfig");
  }
  // Each damaged copy was kept beside, in order, before the default replaced it.
  for (size_t i = 0; i < damages.size(); ++i) {
    std::ifstream kept(game.dir().path() / "data" / ("save.bin_backup" + (i ? std::to_string(i + 1) : "")),
                       std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damages[i]) << i;
  }
  // A record of another kind in the file is no configuration either.
  ASSERT_TRUE(Utils::SaveFile(OtherRecord{}, "save.bin"));
  std::vector<GameConfig> got = Offline(false);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cfgId, "localConfig");
}

TEST_F(RemoteConfigTest, AMissingDefaultLeavesTheCallerWithoutAConfiguration) {
  TempDir empty;
  GameWorld bare(empty.path().string());
  LogCapture quiet;
  std::vector<GameConfig> got;
  bool ended = false;
  bare->tasks().Start(OfflineRun(got, ended, true));
  ASSERT_TRUE(bare->RunUntil([&] { return ended; }, 5));
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(quiet.ContainsError("the default configuration could not be read"));
  EXPECT_FALSE(Utils::IsSaveFileExist("save.bin"));
}

TEST_F(RemoteConfigTest, TheProxyGetsTheAddressEncoded) {
  EXPECT_EQ(RemoteConfig::ProxyAddress("http://b/game/proxy?link=", "http://h:9/c/a b.json?v=1&x=2#f"),
            "http://b/game/proxy?link=http%3A%2F%2Fh%3A9%2Fc%2Fa%20b.json%3Fv%3D1%26x%3D2%23f");
  EXPECT_EQ(RemoteConfig::PercentEncode("AZaz09-._~"), "AZaz09-._~");
  EXPECT_EQ(RemoteConfig::PercentEncode("\xc3\xa9"), "%C3%A9");
}

TEST_F(RemoteConfigTest, OnlyWebAddressesAreDocuments) {
  for (const char* yes : {"http://h/a.json", "https://h/a.json", "HTTPS://h/a.json"})
    EXPECT_TRUE(RemoteConfig::IsDocumentAddress(yes)) << yes;
  for (const char* no :
       {"file:///etc/passwd?http", "ftp://http.example/", "none", "", " http://h/", "httpx://h"})
    EXPECT_FALSE(RemoteConfig::IsDocumentAddress(no)) << no;
}

}  // namespace
}  // namespace capshot::test
