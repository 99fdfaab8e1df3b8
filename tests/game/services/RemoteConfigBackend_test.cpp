// Remote configuration against the development backend over loopback.
#include <gtest/gtest.h>

#include <vector>

#include "ServicesTestKit.h"
#include "game/core/OfflineData.h"
#include "game/core/SaveString.h"
#include "game/services/RemoteConfig.h"

namespace capshot::test {
namespace {

constexpr const char* kDocumentA = R"({"cfgId": "online-A", "MinLevelToShowAds": 6, "AdsTimeFrequency": 45,
  "IsAdsFromFirstTime": true, "StarsConfig": [{"position": 1, "LevelName": 1, "Stars": 2}]})";

class RemoteConfigBackendTest : public BackendFixture {
 protected:
  // Runs one StartLoadingConfig to its end; every configuration it called back with.
  std::vector<GameConfig> StartLoading(const GameInfo& info) {
    std::vector<GameConfig> got;
    bool ended = false;
    world().tasks().Start(Loading(info, got, ended, false));
    EXPECT_TRUE(PumpUntil(world(), [&] { return ended; }));
    return got;
  }
  std::vector<GameConfig> CheckNew(const GameInfo& info) {
    std::vector<GameConfig> got;
    bool ended = false;
    world().tasks().Start(Loading(info, got, ended, true));
    EXPECT_TRUE(PumpUntil(world(), [&] { return ended; }));
    return got;
  }
  engine::Task Loading(GameInfo info, std::vector<GameConfig>& got, bool& ended, bool check) {
    auto callback = [&got](const GameConfig& c) { got.push_back(c); };
    if (check)
      co_await RemoteConfig::Instance().StartCheckingNewConfig(info, callback);
    else
      co_await RemoteConfig::Instance().StartLoadingConfig(info, callback);
    ended = true;
  }

  // The build has finished a boot before (same build number): the saved copy is trusted.
  void SameBuild() { OfflineData::SetString(SaveString::BUILD_NUMBER, Info().buildNumber); }
  void OlderBuild() { OfflineData::SetString(SaveString::BUILD_NUMBER, "0-older"); }
  std::string SavedId() { return Utils::LoadFile<GameConfig>(RemoteConfig::CONFIG_FILE).cfgId; }
  void WriteSaved(const std::string& cfgId) {
    GameConfig config;
    config.cfgId = cfgId;
    ASSERT_TRUE(Utils::SaveFile(config, RemoteConfig::CONFIG_FILE));
  }
  // Lines the backend logs once it has answered; they can trail the answer a little, so frames go on
  // a while longer to give any further request the time to show.
  size_t Served(const std::string& what, size_t atLeast) {
    PumpUntil(
        world(), [&] { return log_.Count(what) >= atLeast; }, 2);
    PumpUntil(
        world(), [] { return false; }, 0.3);
    return log_.Count(what);
  }
};

TEST_F(RemoteConfigBackendTest, FirstStartOnlineDownloadsAndSavesTheNamedDocument) {
  WriteDocument(kDocumentA);
  StartBackend();
  std::vector<GameConfig> got = StartLoading(Info());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cfgId, "online-A");
  EXPECT_EQ(got[0].MinLevelToShowAds, 6);
  EXPECT_FLOAT_EQ(got[0].AdsTimeFrequency, 45);
  EXPECT_TRUE(got[0].IsAdsFromFirstTime);
  ASSERT_EQ(got[0].StarsConfig.size(), 1u);
  EXPECT_EQ(got[0].StarsConfig[0].Stars, 2);
  EXPECT_EQ(SavedId(), "online-A");
  const std::string url = OfflineData::GetString(SaveString::CONFIG_URL);
  EXPECT_EQ(url.rfind(server_->BaseUrl() + "config/", 0), 0u) << url;
  EXPECT_NE(url.find(kDocument), std::string::npos);
  EXPECT_TRUE(RemoteConfig::Instance().IsOnlineConfigLoaded());
  EXPECT_FALSE(RemoteConfig::Instance().IsRequestingConfig());
  // Once the backend has answered, focus changes ask no more.
  EXPECT_TRUE(CheckNew(Info()).empty());
  EXPECT_EQ(Served("POST /game/config", 1), 1u);
}

TEST_F(RemoteConfigBackendTest, TheNextStartWithTheSameNameUsesTheSavedCopy) {
  WriteDocument(kDocumentA);
  StartBackend();
  ASSERT_EQ(StartLoading(Info()).size(), 1u);
  SameBuild();
  // Mark the saved copy: if it were downloaded again, the mark would be gone.
  WriteSaved("saved-copy-of-A");
  RestartGame();
  std::vector<GameConfig> got = StartLoading(Info());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cfgId, "saved-copy-of-A");
  EXPECT_TRUE(RemoteConfig::Instance().IsOnlineConfigLoaded());

  // A new build named the same document: the saved copy still serves (the new-build rule is for
  // when the backend cannot tell).
  OlderBuild();
  RestartGame();
  got = StartLoading(Info());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cfgId, "saved-copy-of-A");
  EXPECT_EQ(Served("GET /config/", 1), 1u);
}

TEST_F(RemoteConfigBackendTest, AChangedDocumentIsDownloadedAgain) {
  WriteDocument(kDocumentA);
  StartBackend();
  ASSERT_EQ(StartLoading(Info()).size(), 1u);
  const std::string first = OfflineData::GetString(SaveString::CONFIG_URL);
  SameBuild();
  WriteDocument(R"({"cfgId": "online-B"})");
  RestartGame();
  std::vector<GameConfig> got = StartLoading(Info());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cfgId, "online-B");
  EXPECT_EQ(got[0].MinLevelToShowAds, 10);  // missing members keep their defaults
  EXPECT_NE(OfflineData::GetString(SaveString::CONFIG_URL), first);
  EXPECT_EQ(SavedId(), "online-B");
}

TEST_F(RemoteConfigBackendTest, ANewBuildWithTheBackendDownUsesTheDefault) {
  WriteDocument(kDocumentA);
  StartBackend();
  ASSERT_EQ(StartLoading(Info()).size(), 1u);
  ASSERT_FALSE(OfflineData::GetString(SaveString::CONFIG_URL).empty());
  OlderBuild();
  ASSERT_TRUE(server_->SetRefuse(true));
  RestartGame();
  std::vector<GameConfig> got = StartLoading(Info());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cfgId, "localConfig");
  EXPECT_EQ(got[0].StarsConfig.size(), 81u);
  EXPECT_EQ(OfflineData::GetString(SaveString::CONFIG_URL, "absent"), "");
  EXPECT_EQ(SavedId(), "localConfig");
  EXPECT_TRUE(log_.ContainsError("Error: "));
  EXPECT_FALSE(RemoteConfig::Instance().IsOnlineConfigLoaded());

  // The same build with the backend down keeps what it saved.
  WriteSaved("kept");
  SameBuild();
  RestartGame();
  got = StartLoading(Info());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cfgId, "kept");

  // Once the backend is back, the next focus check asks it.
  ASSERT_TRUE(server_->SetRefuse(false));
  got = CheckNew(Info());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cfgId, "online-A");
}

TEST_F(RemoteConfigBackendTest, NoneGivesTheDefaultAndStopsLaterChecks) {
  StartBackend();  // no document in the folder: the backend answers "none"
  WriteSaved("stale");
  SameBuild();
  std::vector<GameConfig> got = StartLoading(Info());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cfgId, "localConfig");
  EXPECT_EQ(SavedId(), "localConfig");
  EXPECT_TRUE(RemoteConfig::Instance().IsOnlineConfigLoaded());
  EXPECT_TRUE(CheckNew(Info()).empty());
  EXPECT_TRUE(CheckNew(Info()).empty());
  EXPECT_EQ(Served("POST /game/config", 1), 1u);
}

TEST_F(RemoteConfigBackendTest, ARefusingDocumentHostGetsExactlyOneProxyRetry) {
  WriteDocument(kDocumentA);
  // The backend hands out addresses on a host that refuses; its proxy knows them as its own.
  options_.publicUrl = "http://127.0.0.1:" + std::to_string(DeadPort());
  StartBackend();
  std::vector<GameConfig> got = StartLoading(Info());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cfgId, "online-A");
  EXPECT_EQ(OfflineData::GetString(SaveString::CONFIG_URL).rfind(options_.publicUrl, 0), 0u);
  EXPECT_TRUE(log_.ContainsError(" - url: " + options_.publicUrl));
  EXPECT_EQ(Served("GET /game/proxy", 1), 1u);
}

TEST_F(RemoteConfigBackendTest, AFailedProxyRetryFallsBackOffline) {
  WriteDocument(kDocumentA);
  options_.publicUrl = "http://127.0.0.1:" + std::to_string(DeadPort());
  StartBackend();
  server_->SetForcedStatusForPath("game/proxy", 502);
  std::vector<GameConfig> got = StartLoading(Info());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cfgId, "localConfig");  // first start: the default
  EXPECT_TRUE(log_.ContainsError("[ProxyRetry-RemoteConfig]"));
  EXPECT_FALSE(RemoteConfig::Instance().IsOnlineConfigLoaded());
  EXPECT_EQ(Served("GET /game/proxy", 1), 1u);
}

TEST_F(RemoteConfigBackendTest, ADocumentThatIsNotJsonTakesTheOfflinePath) {
  StubServer host("{\"cfgId\": \"half");
  WriteDocument(kDocumentA);
  options_.publicUrl = host.BaseUrl();
  StartBackend();
  WriteSaved("kept");
  SameBuild();
  std::vector<GameConfig> got = StartLoading(Info());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cfgId, "kept");
  EXPECT_EQ(host.Hits(), 1);
  EXPECT_TRUE(log_.ContainsError("the configuration document is not JSON"));
  EXPECT_EQ(SavedId(), "kept");
  EXPECT_FALSE(RemoteConfig::Instance().IsOnlineConfigLoaded());
}

TEST_F(RemoteConfigBackendTest, AnAnswerThatIsNotJsonTakesTheOfflinePath) {
  WriteDocument(kDocumentA);
  StartBackend();
  WriteSaved("kept");
  SameBuild();
  server_->SetMalformedBodies(true);
  std::vector<GameConfig> got = StartLoading(Info());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cfgId, "kept");
  EXPECT_FALSE(RemoteConfig::Instance().IsOnlineConfigLoaded());
  // It is asked again at the next focus, and then delivers the document.
  server_->SetMalformedBodies(false);
  got = CheckNew(Info());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cfgId, "online-A");
}

TEST_F(RemoteConfigBackendTest, AnErrorStatusTakesTheOfflinePath) {
  StartBackend();
  server_->SetForcedStatusForPath("game/config", 500);
  WriteSaved("kept");
  OlderBuild();
  std::vector<GameConfig> got = StartLoading(Info());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cfgId, "localConfig");  // a new build ignores the saved copy while the backend cannot tell
  EXPECT_FALSE(RemoteConfig::Instance().IsOnlineConfigLoaded());
}

TEST_F(RemoteConfigBackendTest, AnAddressThatIsNoWebAddressIsNeverFetched) {
  StubServer answer(R"({"message": "file:///etc/passwd#http"})");
  StartBackend();
  GameInfo info = Info();
  info.apiURL = Utils::EncodeBase64(answer.BaseUrl());
  WriteSaved("kept");
  SameBuild();
  std::vector<GameConfig> got = StartLoading(info);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cfgId, "kept");
  EXPECT_TRUE(log_.ContainsError("refusing a configuration address"));
  EXPECT_EQ(OfflineData::GetString(SaveString::CONFIG_URL, "absent"), "absent");
}

TEST_F(RemoteConfigBackendTest, TwoStartsInOneFrameCallBackOnce) {
  WriteDocument(kDocumentA);
  StartBackend();
  std::vector<GameConfig> first;
  std::vector<GameConfig> second;
  bool firstEnded = false;
  bool secondEnded = false;
  world().tasks().Start(Loading(Info(), first, firstEnded, false));
  world().tasks().Start(Loading(Info(), second, secondEnded, false));
  EXPECT_TRUE(secondEnded);  // refused at once
  EXPECT_TRUE(RemoteConfig::Instance().IsRequestingConfig());
  ASSERT_TRUE(PumpUntil(world(), [&] { return firstEnded; }));
  world().RunFrames(10);
  EXPECT_EQ(first.size(), 1u);
  EXPECT_TRUE(second.empty());
  EXPECT_EQ(Served("POST /game/config", 1), 1u);
}

}  // namespace
}  // namespace capshot::test
