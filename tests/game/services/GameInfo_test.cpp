/*
 * Tests loading the game's settings from a JSON file, with environment variables laid over single
 * members. Load takes the lookup as an argument, so a test decides which variables exist and the
 * real environment stays out of it. A missing or unreadable file makes the load fail, whereas a
 * bad single value is logged and replaced by a defined result. Other tests make sure that secret
 * values appear neither in the log nor in the description made for it.
 */
#include "game/services/GameInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "support/GameWorld.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace capshot::test {
namespace {

// The macro has to expand to a string literal, since it is joined with the path by literal
// concatenation at compile time.
constexpr const char* kDevSettings = CAPSHOT_SOURCE_DIR "/assets/config/settings.json";

// The lookup must tell an absent variable (nullptr, the file's value stays) from one set to ""
// (the member becomes empty). The shared map keeps the returned pointers valid for copies of the
// lookup too.
GameInfo::EnvLookup EnvFrom(std::map<std::string, std::string> values) {
  auto shared = std::make_shared<std::map<std::string, std::string>>(std::move(values));
  return [shared](const char* name) -> const char* {
    auto it = shared->find(name);
    return it == shared->end() ? nullptr : it->second.c_str();
  };
}

// Finds nothing, so a CAPSHOT_ variable set on the machine running the tests cannot change a
// result.
GameInfo::EnvLookup NoEnv() { return EnvFrom({}); }

class GameInfoTest : public ::testing::Test {
 protected:
  GameWorld game;
  LogCapture log;
  TempDir dir;
};

TEST_F(GameInfoTest, ReadsTheDevelopmentSettings) {
  GameInfoLoadResult result = GameInfo::Load(kDevSettings, NoEnv());
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.info.bundleId, "co.tarvock.capshot");
  EXPECT_EQ(result.info.BaseUrl(), "http://127.0.0.1:8765/");
  EXPECT_EQ(result.info.EndpointUrl(result.info.playerAuthAPI), "http://127.0.0.1:8765/player/auth");
  EXPECT_EQ(result.info.currencyPrivateKey.size(), 18u);
  EXPECT_EQ(result.info.BuildNumberValue(), 1);
  // The version and the build number are joined by a hyphen: "0.1.0" and 1 give "0.1.0-1".
  EXPECT_EQ(result.info.AppVersion(), "0.1.0-1");
  EXPECT_TRUE(result.info.networkReachable);
}

TEST_F(GameInfoTest, AMissingOrBrokenSettingsFileIsFatalAndSaysSo) {
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before Load opens it.
  std::ofstream(dir.File("broken.json")) << "{\"bundleId\": ";
  std::ofstream(dir.File("list.json")) << "[1, 2]";
  // Three different failures: no file, JSON that breaks off, and valid JSON that is an array
  // instead of an object.
  for (const std::string& path : {dir.File("absent.json"), dir.File("broken.json"), dir.File("list.json")}) {
    // Without clearing, the message logged for the first path would satisfy the check for the
    // later ones.
    log.Clear();
    GameInfoLoadResult result = GameInfo::Load(path, NoEnv());
    EXPECT_FALSE(result.ok) << path;
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(log.ContainsError("Please add your GameInfo object to run the game")) << path;
  }
}

TEST_F(GameInfoTest, EnvironmentVariablesOverrideSingleMembers) {
  GameInfoLoadResult result =
      GameInfo::Load(kDevSettings, EnvFrom({{"CAPSHOT_TARVOCK_TOKEN", "from-env"},
                                            {"CAPSHOT_API_URL", "aHR0cDovL2Rldi5leGFtcGxlLw=="},
                                            {"CAPSHOT_BUILD_NUMBER", "42"},
                                            {"CAPSHOT_NETWORK_REACHABLE", "false"},
                                            {"CAPSHOT_FACEBOOK_APP_ID", ""}}));
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.info.tarvockToken, "from-env");
  // An override is treated like the file's value: the variable holds Base64, and BaseUrl() returns
  // it decoded.
  EXPECT_EQ(result.info.BaseUrl(), "http://dev.example/");
  EXPECT_EQ(result.info.buildNumber, "42");
  EXPECT_FALSE(result.info.networkReachable);
  EXPECT_EQ(result.info.facebookAppId, "");               // set to empty still wins
  EXPECT_EQ(result.info.bundleId, "co.tarvock.capshot");  // untouched members keep the file's value
  // The log names the variable that took effect but leaves out its value, which may be a secret.
  EXPECT_TRUE(log.Contains("CAPSHOT_TARVOCK_TOKEN"));
  EXPECT_FALSE(log.Contains("from-env"));
}

TEST_F(GameInfoTest, EnvironmentNamesFollowTheMemberNames) {
  // A capital after a small letter starts a new word, while a run of capitals stays together:
  // "remoteConfigAPI" becomes REMOTE_CONFIG_API, not REMOTE_CONFIG_A_P_I.
  const std::map<std::string, std::string> expected = {
      {"bundleId", "CAPSHOT_BUNDLE_ID"},
      {"apiURL", "CAPSHOT_API_URL"},
      {"remoteConfigAPI", "CAPSHOT_REMOTE_CONFIG_API"},
      {"tarvockToken", "CAPSHOT_TARVOCK_TOKEN"},
      {"mediationAndroidKey", "CAPSHOT_MEDIATION_ANDROID_KEY"},
      {"proxyURL", "CAPSHOT_PROXY_URL"},
      {"facebookAppId", "CAPSHOT_FACEBOOK_APP_ID"},
      {"socialSigningKey", "CAPSHOT_SOCIAL_SIGNING_KEY"},
      {"buildNumber", "CAPSHOT_BUILD_NUMBER"},
      {"communityURL", "CAPSHOT_COMMUNITY_URL"},
      {"shareURL", "CAPSHOT_SHARE_URL"}};
  for (const auto& [member, variable] : expected) EXPECT_EQ(GameInfo::EnvironmentName(member), variable);
  // Adding or removing a member changes this count, so it has to be updated along with the
  // settings.
  EXPECT_EQ(GameInfo::MemberNames().size(), 18u);
}

TEST_F(GameInfoTest, SecretsNeverReachTheLog) {
  GameInfoLoadResult result = GameInfo::Load(kDevSettings, NoEnv());
  ASSERT_TRUE(result.ok);
  const std::string described = result.info.DescribeForLog();
  for (const std::string& secret :
       {result.info.tarvockToken, result.info.mediationAndroidKey, result.info.attributionKey,
        result.info.socialSigningKey, result.info.currencyPrivateKey}) {
    // find("") matches at position 0 of any text, so an empty secret would fail the next check for
    // the wrong reason.
    ASSERT_FALSE(secret.empty());
    EXPECT_EQ(described.find(secret), std::string::npos) << secret;
  }
  EXPECT_NE(described.find("co.tarvock.capshot"), std::string::npos);
  // The member's name stays visible and just its value is masked.
  EXPECT_NE(described.find("\"tarvockToken\":\"***\""), std::string::npos);
  for (const auto& line : log.Lines())
    EXPECT_EQ(line.message.find(result.info.tarvockToken), std::string::npos);
}

TEST_F(GameInfoTest, AVariableThatIsNotUtf8IsDescribedAnyway) {
  // The byte 0xFF cannot occur in valid UTF-8. Loading accepts it, and the description puts U+FFFD
  // in its place, whose UTF-8 form is the three bytes EF BF BD expected below.
  GameInfoLoadResult result = GameInfo::Load(kDevSettings, EnvFrom({{"CAPSHOT_BUNDLE_ID", "co.\xff"}}));
  ASSERT_TRUE(result.ok);
  EXPECT_NE(result.info.DescribeForLog().find("co.\xEF\xBF\xBD"), std::string::npos);
}

TEST_F(GameInfoTest, BadValuesGiveDefinedResults) {
  std::ofstream(dir.File("odd.json")) << R"({"apiURL": "not base64!", "buildNumber": "12a", "bundleId": 5,
                                             "networkReachable": "maybe"})";
  GameInfoLoadResult result =
      GameInfo::Load(dir.File("odd.json"), EnvFrom({{"CAPSHOT_NETWORK_REACHABLE", "perhaps"}}));
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.info.BaseUrl(), "");
  // "12a" is refused as a whole; the leading 12 is not used.
  EXPECT_EQ(result.info.BuildNumberValue(), 0);
  EXPECT_EQ(result.info.bundleId, "5");  // a number is taken as its text
  // Neither "maybe" in the file nor "perhaps" in the environment reads as a boolean, so the flag
  // ends up true.
  EXPECT_TRUE(result.info.networkReachable);
  EXPECT_TRUE(log.ContainsError("apiURL is not Base64"));
  EXPECT_TRUE(log.ContainsError("buildNumber"));
  EXPECT_TRUE(log.ContainsError("CAPSHOT_NETWORK_REACHABLE"));
}

}  // namespace
}  // namespace capshot::test
