/*
 * Tests how device details are gathered, cached and reported, with scripted facts and without a
 * backend. Init asks the facts for the country and the advertising identifier, and its callback
 * waits until the latter is settled. The tests therefore set the facts first, call Init, and then
 * read the getters, the call counters or the log. A separate table covers the parsing of an
 * authentication answer, which needs no world at all.
 */
#include "game/services/DeviceInfo.h"

#include <gtest/gtest.h>

#include "game/core/Logger.h"
#include "game/core/OfflineData.h"
#include "game/core/SaveString.h"
#include "game/services/TarvockSDK.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/ScriptedDeviceFacts.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

namespace capshot::test {
namespace {

using platform::ScriptedDeviceFacts;

// Members are built in declaration order, so the scripted facts are installed when the world and
// the log capture already exist. DeviceFacts owns them; the reference only lets a test adjust
// them.
class DeviceInfoTest : public ::testing::Test {
 protected:
  GameWorld game;
  LogCapture log;
  ScriptedDeviceFacts& facts = platform::DeviceFacts::Install(std::make_unique<ScriptedDeviceFacts>());
};

TEST_F(DeviceInfoTest, InitGathersTheFactsOnceAndCallsBackOnce) {
  facts.country = "de";
  OfflineData::SetString(SaveString::TKUID, "stored-id");
  int calls = 0;
  DeviceInfo& device = DeviceInfo::Instance();
  device.Init([&] { ++calls; });
  // A repeated Init does nothing: its callback is dropped and the facts are not asked again, which
  // the two counters below confirm.
  device.Init([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(device.IsInitialized());
  EXPECT_EQ(device.Country(), "DE");
  EXPECT_EQ(device.DeviceModel(), "Scripted Phone");
  EXPECT_EQ(device.OsVersion(), "Android OS 13 / API-33");
  EXPECT_EQ(device.DeveloperDeviceID(), "scripted-device-id");
  EXPECT_EQ(device.Platform(), "Android");
  EXPECT_EQ(device.TKUID(), "stored-id");
  // No advertising identifier at all: "UNKNOWN", tracking limited.
  EXPECT_EQ(device.AdvertisingID(), "UNKNOWN");
  EXPECT_EQ(device.LimitedAdTrackingInteger(), 1);
  EXPECT_EQ(facts.advertisingRequests, 1);
  EXPECT_EQ(facts.countryCalls, 1);
  EXPECT_TRUE(log.Contains("Getting Country: DE"));
}

TEST_F(DeviceInfoTest, TheAdvertisingIdArrivesLater) {
  // Manual holds the answer back until DeliverAdvertisingId is called, which returns how many
  // waiting requests it served. Until then Init has not called back.
  facts.advertising = ScriptedDeviceFacts::Advertising::Manual;
  facts.advertisingAnswer = {"ad-123", true, ""};
  int calls = 0;
  DeviceInfo& device = DeviceInfo::Instance();
  device.Init([&] { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(facts.DeliverAdvertisingId(), 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(device.AdvertisingID(), "ad-123");
  EXPECT_EQ(device.LimitedAdTrackingInteger(), 0);
}

TEST_F(DeviceInfoTest, AnAdvertisingErrorIsLoggedAndLimitsTracking) {
  facts.advertising = ScriptedDeviceFacts::Advertising::Immediate;
  // An error still completes Init, so a game waiting for the callback is not stuck; tracking just
  // counts as limited.
  facts.advertisingAnswer = {"", false, "no play services"};
  int calls = 0;
  DeviceInfo::Instance().Init([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(DeviceInfo::Instance().LimitedAdTrackingInteger(), 1);
  EXPECT_TRUE(log.ContainsError("[DeviceInfo]advertisingID error: no play services"));
}

TEST_F(DeviceInfoTest, ABridgeFailureLeavesTheCountryEmptyUntilItWorks) {
  facts.countryFailure = "no AndroidSDK class";
  DeviceInfo& device = DeviceInfo::Instance();
  device.Init({});
  EXPECT_TRUE(log.ContainsError("no AndroidSDK class"));
  // An empty country is not cached: this getter asks the facts again and fails a second time. The
  // next call succeeds and is the third, and the one after it is answered from memory, which gives
  // the count of 3.
  EXPECT_EQ(device.Country(), "");
  EXPECT_TRUE(log.ContainsError("[DeviceInfo-country]"));
  facts.countryFailure.clear();
  facts.country = "vn";
  EXPECT_EQ(device.Country(), "VN");
  EXPECT_EQ(device.Country(), "VN");
  EXPECT_EQ(facts.countryCalls, 3);  // once at init, then until it was known
}

TEST_F(DeviceInfoTest, LogTagsCarryTheIdentityOnceKnown) {
  // Without a tag argument the line gets "[Tarvock]", and with no identity known nothing follows
  // it. After Init the identity is put behind whichever tag was given.
  Logger::Important("before");
  OfflineData::SetString(SaveString::TKUID, "abc123");
  DeviceInfo::Instance().Init({});
  Logger::Important("after", "[Boot]");
  ASSERT_GE(log.Lines().size(), 2u);
  EXPECT_TRUE(log.Contains("[Tarvock]before"));
  EXPECT_TRUE(log.Contains("[Boot][abc123]after"));
}

TEST_F(DeviceInfoTest, TheSdkBridgeAnswersFromThePlatform) {
  EXPECT_EQ(TarvockSDK::GetVersion(), "0.1.2");
  EXPECT_FALSE(TarvockSDK::IsOtherAudioSourcesPlaying());
  facts.networkReachable = false;
  EXPECT_FALSE(TarvockSDK::IsInternetConnected());
  facts.networkReachable = true;
  EXPECT_TRUE(TarvockSDK::IsInternetConnected());
  // The bridge passes the country on as the platform gave it, whereas DeviceInfo::Country() turns
  // it into upper case.
  facts.country = "jp";
  EXPECT_EQ(TarvockSDK::GetCountryCode(), "jp");
}

TEST(DeviceInfoParseTest, TheIdentityIsTheFirstMemberNamedTkuid) {
  struct Case {
    std::string body;
    bool parsed;
    std::string identity;
  };
  // A readable object whose first member has another name counts as parsed with an empty identity,
  // while an empty object, an array, a null value or broken JSON counts as a failure. Names match
  // in any case, and a number is taken as its text, so 12345 becomes "12345".
  const std::vector<Case> cases = {
      {R"({"tkuid":"0a1b2c"})", true, "0a1b2c"},
      {R"({"TKUID": "ABC"})", true, "ABC"},
      {R"( { "TkUid" : "with:colon" } )", true, "with:colon"},
      {R"({"tkuid":"first","other":"x"})", true, "first"},
      {R"({"tkuid":12345})", true, "12345"},
      {R"({"userId":"abc"})", true, ""},
      {R"({"error":"x","tkuid":"late"})", true, ""},
      {R"({})", false, ""},
      {R"(["tkuid","abc"])", false, ""},
      {R"({"tkuid": null})", false, ""},
      {R"({"malformed": [1, 2,)", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    // Starting from "old" shows that the output is overwritten in every case, so a failed parse
    // cannot leave an earlier identity behind.
    std::string identity = "old";
    std::string error;
    EXPECT_EQ(DeviceInfo::ParseIdentity(c.body, identity, error), c.parsed) << c.body;
    EXPECT_EQ(identity, c.identity) << c.body;
    EXPECT_EQ(error.empty(), c.parsed) << c.body;
  }
}

}  // namespace
}  // namespace capshot::test
