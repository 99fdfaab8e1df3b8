#include "platform/attribution/Attribution.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "platform/attribution/DesktopAttribution.h"
#include "platform/attribution/ScriptedAttribution.h"
#include "support/LogCapture.h"

namespace platform {
namespace {

// Meets the rule exactly, so each variant below can break it in one way.
constexpr const char* kKey = "K7Q2M9X4B8N1R5T3W6Y0Z2A4C6E8G0J1";

TEST(Attribution, KeysAreThirtyTwoUpperCaseLettersAndDigits) {
  EXPECT_TRUE(Attribution::IsValidKey(kKey));
  EXPECT_TRUE(Attribution::IsValidKey("DEVATTRIBUTIONKEY000000000000000"));
  EXPECT_FALSE(Attribution::IsValidKey(""));
  EXPECT_FALSE(Attribution::IsValidKey(std::string(kKey).substr(1)));  // 31
  EXPECT_FALSE(Attribution::IsValidKey(std::string(kKey) + "A"));      // 33
  // This and the next two keep the length at 32 and change one character: a lower-case letter, a
  // space, which is not trimmed, and a hyphen.
  EXPECT_FALSE(Attribution::IsValidKey("k7Q2M9X4B8N1R5T3W6Y0Z2A4C6E8G0J1"));
  EXPECT_FALSE(Attribution::IsValidKey("K7Q2M9X4B8N1R5T3W6Y0Z2A4C6E8G0J "));
  EXPECT_FALSE(Attribution::IsValidKey("K7Q2M9X4B8N1R5T3W6Y0Z2A4C6E8G0-1"));
}

TEST(Attribution, DesktopRecordsEachConnectionAndNeverLogsTheKey) {
  engine::World world;
  capshot::test::LogCapture log;
  auto& sdk = Attribution::Install(std::make_unique<DesktopAttribution>());
  EXPECT_EQ(&Attribution::Get(), &sdk);
  EXPECT_FALSE(sdk.IsInitialized());
  sdk.Init(kKey);  // start-up
  sdk.Init(kKey);  // the sequence's second call
  sdk.Init(kKey);  // a resume
  EXPECT_TRUE(sdk.IsInitialized());
  // Repeated calls are recorded one by one, not merged into the first.
  ASSERT_EQ(sdk.calls().size(), 3u);
  for (const AttributionCall& call : sdk.calls()) EXPECT_TRUE(call.keyAccepted);
  EXPECT_TRUE(log.Contains("connected (desktop)"));
  EXPECT_TRUE(log.Contains("session resumed (desktop)"));

  // Also 32 characters long, so it is refused for its characters and not its length.
  const std::string badKey = "not-a-key-at-all-but-a-secret-01";
  sdk.Init(badKey);
  ASSERT_EQ(sdk.calls().size(), 4u);
  // A refused call is still recorded, marked as not accepted.
  EXPECT_FALSE(sdk.calls().back().keyAccepted);
  EXPECT_TRUE(log.ContainsError("not 32 upper-case letters and digits"));
  // Looks through the captured lines for both keys, because the error about a bad key must not
  // quote it either.
  for (const engine::LogLine& line : log.Lines()) {
    EXPECT_EQ(line.message.find(kKey), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find(badKey), std::string::npos) << line.message;
  }
}

TEST(Attribution, ABadKeyStartsNoSession) {
  engine::World world;
  capshot::test::LogCapture log;
  auto& sdk = Attribution::Install(std::make_unique<DesktopAttribution>());
  sdk.Init("");
  EXPECT_FALSE(sdk.IsInitialized());
}

TEST(Attribution, ScriptedTellsWhetherTheSettingsKeyArrived) {
  engine::World world;
  auto& sdk = Attribution::Install(std::make_unique<ScriptedAttribution>(kKey));
  Attribution::Get().Init(kKey);
  Attribution::Get().Init("DEVATTRIBUTIONKEY000000000000000");
  EXPECT_EQ(sdk.calls.size(), 2u);
  // Both calls are recorded, but only the one equal to the key given at construction counts as a
  // match.
  EXPECT_EQ(sdk.matchingKeyCalls, 1);
  EXPECT_TRUE(sdk.IsInitialized());
}

TEST(Attribution, EveryWorldStartsWithTheDesktopStandIn) {
  engine::World world;
  EXPECT_FALSE(Attribution::HasInstance());
  EXPECT_NE(dynamic_cast<DesktopAttribution*>(&Attribution::Get()), nullptr);
}

}  // namespace
}  // namespace platform
