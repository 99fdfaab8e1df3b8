// Authentication against the development backend over loopback.
#include <gtest/gtest.h>

#include <optional>

#include "ServicesTestKit.h"
#include "game/core/OfflineData.h"
#include "game/core/SaveString.h"
#include "game/services/DeviceInfo.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/ScriptedDeviceFacts.h"
#include "support/LogCapture.h"

namespace capshot::test {
namespace {

using platform::ScriptedDeviceFacts;

// Runs authentication against a live backend while scripted facts stand in for the device. A test
// adjusts the facts, the server or the GameInfo, then drives the request by pumping frames of the
// world. The outcome is compared in up to three places that can differ: the identity DeviceInfo
// holds, the one stored in OfflineData, and the backend's device rows.
class DeviceInfoBackendTest : public BackendFixture {
 protected:
  void SetUp() override {
    BackendFixture::SetUp();
    StartBackend();
    facts = &platform::DeviceFacts::Install(std::make_unique<ScriptedDeviceFacts>());
  }

  // Runs one authentication to its end; the TKUID it called back with, or nullopt without callback.
  std::optional<std::string> Authenticate(const GameInfo& info) {
    // Two variables are needed because a request may end without calling back: ended says it is
    // over, while result stays nullopt unless the callback ran. The coroutine writes to both by
    // reference as frames are pumped.
    std::optional<std::string> result;
    bool ended = false;
    world().tasks().Start(RunAndMark(info, result, ended));
    EXPECT_TRUE(PumpUntil(world(), [&] { return ended; }));
    return result;
  }

  // GameInfo is taken by value so that the coroutine frame holds its own copy across suspensions,
  // even when the caller passed a temporary. The flag is set after the co_await, hence only when
  // the whole request has finished.
  engine::Task RunAndMark(GameInfo info, std::optional<std::string>& result, bool& ended) {
    co_await DeviceInfo::Instance().RequestingTKUID(info, [&result](const std::string& id) { result = id; });
    ended = true;
  }

  ScriptedDeviceFacts* facts = nullptr;
};

TEST_F(DeviceInfoBackendTest, AuthenticationSetsAndStoresTheIdentity) {
  facts->country = "fr";
  DeviceInfo::Instance().Init({});
  std::optional<std::string> id;
  {
    capshot::test::LogCapture capture;
    id = Authenticate(Info());
    ASSERT_TRUE(id.has_value());
    // The identity is the player's key to the backend: the log shows at most its first characters.
    for (const engine::LogLine& line : capture.Lines())
      EXPECT_EQ(line.message.find(*id), std::string::npos) << line.tag << line.message;
  }
  EXPECT_EQ(id->size(), 32u);
  EXPECT_EQ(DeviceInfo::Instance().TKUID(), *id);
  EXPECT_EQ(OfflineData::GetString(SaveString::TKUID), *id);
  // The row is looked up by the returned identity, so this ties the value in the game to the one
  // the server recorded.
  EXPECT_EQ(Count("devices", "tkuid = '" + *id + "'"), 1);
  // What the server got: upper-cased country, the device facts, and no advertising id while limited.
  EXPECT_EQ(Texts("SELECT country FROM devices"), std::vector<std::string>{"FR"});
  EXPECT_EQ(Texts("SELECT device FROM devices"), std::vector<std::string>{"Scripted Phone"});
  EXPECT_EQ(Texts("SELECT developer_device_id FROM devices"), std::vector<std::string>{"scripted-device-id"});
  EXPECT_EQ(Texts("SELECT advertising_id FROM devices"), std::vector<std::string>{""});
  // After Init alone this would read "UNKNOWN"; once a request has run with tracking limited it is
  // empty, so the placeholder is not sent either.
  EXPECT_EQ(DeviceInfo::Instance().AdvertisingID(), "");

  // The next request names the identity it has, and the server keeps it.
  EXPECT_EQ(Authenticate(Info()), id);
  // Still one row: the second request was matched to the known identity instead of registering
  // another device.
  EXPECT_EQ(Count("devices"), 1);
  EXPECT_FALSE(log_.All().find(Info().tarvockToken) != std::string::npos);
}

TEST_F(DeviceInfoBackendTest, AnAdvertisingIdIsSentWhenTrackingIsAllowed) {
  facts->advertising = ScriptedDeviceFacts::Advertising::Immediate;
  // The members are the identifier, whether tracking is allowed, and an error text. They have to
  // be in place before Init, which is what asks for the identifier.
  facts->advertisingAnswer = {"ad-42", true, ""};
  DeviceInfo::Instance().Init({});
  ASSERT_TRUE(Authenticate(Info()).has_value());
  EXPECT_EQ(Texts("SELECT advertising_id FROM devices"), std::vector<std::string>{"ad-42"});
}

TEST_F(DeviceInfoBackendTest, AWrongTokenIsRefusedAndTheIdentityKept) {
  // Init is not called here, so the seeded identity has to be picked up from storage without it.
  OfflineData::SetString(SaveString::TKUID, "kept-id");
  GameInfo info = Info();
  info.tarvockToken = "not-the-token";
  // A refusal still calls back, handing over the identity the player already had, so the caller
  // can carry on.
  EXPECT_EQ(Authenticate(info), std::optional<std::string>("kept-id"));
  EXPECT_TRUE(log_.ContainsError("401 - Authen Error with message: "));
  EXPECT_EQ(Count("devices"), 0);
  EXPECT_EQ(OfflineData::GetString(SaveString::TKUID), "kept-id");
}

TEST_F(DeviceInfoBackendTest, ABrokenAnswerClearsTheIdentityButNotTheStoredOne) {
  OfflineData::SetString(SaveString::TKUID, "kept-id");
  server_->SetMalformedBodies(true);
  // The answer arrives but cannot be read, so the callback gets an empty identity. The stored one
  // survives, unlike the one in memory; a refusal by status leaves both alone.
  EXPECT_EQ(Authenticate(Info()), std::optional<std::string>(""));
  EXPECT_EQ(DeviceInfo::Instance().TKUID(), "");
  EXPECT_TRUE(log_.ContainsError("[Tarvock][RequestingTKUID]"));
  EXPECT_EQ(OfflineData::GetString(SaveString::TKUID), "kept-id");
}

TEST_F(DeviceInfoBackendTest, AnAnswerWhoseFirstMemberHasAnotherNameClearsTheIdentity) {
  OfflineData::SetString(SaveString::TKUID, "kept-id");
  // The body is valid JSON and even contains a "tkuid", but only the first member is considered,
  // so "later" is not picked up.
  StubServer other(R"({"userId":"abc","tkuid":"later"})");
  GameInfo info = Info();
  // apiURL holds Base64 text, so the stub's address must be encoded before it can replace the
  // backend's.
  info.apiURL = Utils::EncodeBase64(other.BaseUrl());
  EXPECT_EQ(Authenticate(info), std::optional<std::string>(""));
  EXPECT_EQ(DeviceInfo::Instance().TKUID(), "");
  EXPECT_EQ(OfflineData::GetString(SaveString::TKUID), "kept-id");
  EXPECT_EQ(other.Hits(), 1);
}

TEST_F(DeviceInfoBackendTest, AnotherStatusKeepsTheIdentity) {
  OfflineData::SetString(SaveString::TKUID, "kept-id");
  server_->SetForcedStatus(503);
  EXPECT_EQ(Authenticate(Info()), std::optional<std::string>("kept-id"));
  EXPECT_TRUE(log_.ContainsError("503 - Authen Error"));
}

TEST_F(DeviceInfoBackendTest, ASlowServerTimesOutWhileFramesKeepRunning) {
  OfflineData::SetString(SaveString::TKUID, "kept-id");
  // The delay has to be longer than the request's own time-out; with a shorter one the server
  // would answer normally and a new identity would replace "kept-id".
  server_->SetDelayMs(3000);
  std::optional<std::string> result;
  bool ended = false;
  world().tasks().Start(RunAndMark(Info(), result, ended));
  int frames = 0;
  ASSERT_TRUE(PacedUntil(
      world(), [&] { return ended; }, 10, frames));
  EXPECT_EQ(result, std::optional<std::string>("kept-id"));
  // Status 0: no answer came, the time-out ended the request (the server would have said 200).
  EXPECT_TRUE(log_.ContainsError("0 - Authen Error with message: "));
  // A blocking request would have held one frame for the whole wait.
  EXPECT_GT(frames, 30);
}

TEST_F(DeviceInfoBackendTest, TwoRequestsInOneFrameMakeOneAndCallBackOnce) {
  int firstCalls = 0;
  int secondCalls = 0;
  DeviceInfo& device = DeviceInfo::Instance();
  world().tasks().Start(device.RequestingTKUID(Info(), [&](const std::string&) { ++firstCalls; }));
  // No frame runs between the two starts, so the first request is still under way. The second then
  // ends without contacting the server and without calling back.
  world().tasks().Start(device.RequestingTKUID(Info(), [&](const std::string&) { ++secondCalls; }));
  EXPECT_TRUE(device.IsRequestingTKUID());
  ASSERT_TRUE(PumpUntil(world(), [&] { return !device.IsRequestingTKUID(); }));
  // The extra frames give a stray second callback time to show up before the counts are compared.
  world().RunFrames(5);
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 0);
  EXPECT_EQ(Count("devices"), 1);
  // Once it ended, a new request may run.
  EXPECT_TRUE(Authenticate(Info()).has_value());
}

}  // namespace
}  // namespace capshot::test
