/*
 * Checks that the scripted social SDK answers as its script says, with login, graph, invite and
 * initialisation each set to an outcome. A test sets the script, makes the call, runs the world
 * for a few frames and then looks at what the callback stored; an empty optional means that no
 * answer came. The fixture fixes the clock and gives the account one friend, so token expiry and
 * friend lists can be checked exactly.
 */
#include "platform/social/ScriptedSocialSdk.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/crypto/SignedToken.h"
#include "platform/social/SocialSdk.h"

namespace platform {
namespace {

using Outcome = ScriptedSocialSdk::Outcome;

class ScriptedSocialTest : public ::testing::Test {
 protected:
  ScriptedSocialTest() {
    sdk = &SocialSdk::Install(std::make_unique<ScriptedSocialSdk>());
    sdk->clock = [] { return std::int64_t{1'800'000'000}; };
    sdk->script.friendList = {{"2001", "Robin", "https://pics.example/2001.png"}};
  }
  engine::World world;
  ScriptedSocialSdk* sdk = nullptr;
};

TEST_F(ScriptedSocialTest, EachLoginOutcomeAnswersAsScripted) {
  struct Case {
    Outcome outcome;
    bool answered, cancelled, failed, loggedIn, tokenValid;
  };
  // ExpiredToken is the odd row: the login succeeds and counts as logged in, yet the token it
  // gives does not verify.
  const Case cases[] = {{Outcome::Succeed, true, false, false, true, true},
                        {Outcome::Cancel, true, true, false, false, false},
                        {Outcome::Fail, true, false, true, false, false},
                        {Outcome::ExpiredToken, true, false, false, true, false},
                        {Outcome::NeverCallBack, false, false, false, false, false}};
  for (const Case& c : cases) {
    // Ends the session of the row before; otherwise the Cancel row would still find the login made
    // by Succeed.
    sdk->LogOut();
    sdk->script.login = c.outcome;
    std::optional<SocialLoginResult> got;
    sdk->LogInWithReadPermissions({"public_profile"}, [&](const SocialLoginResult& r) { got = r; });
    // Even a successful answer waits for a later frame.
    EXPECT_FALSE(got.has_value());
    world.RunFrames(2);
    ASSERT_EQ(got.has_value(), c.answered) << static_cast<int>(c.outcome);
    if (got) {
      EXPECT_EQ(got->cancelled, c.cancelled);
      EXPECT_EQ(!got->error.empty(), c.failed);
    }
    EXPECT_EQ(sdk->IsLoggedIn(), c.loggedIn);
    if (c.loggedIn) {
      const auto token = sdk->CurrentAccessToken();
      // Two views of the same token have to agree: one that fails to verify also has an expiry
      // before the SDK's own time.
      EXPECT_EQ(engine::VerifyClaimsToken(sdk->script.signingKey, token->tokenString, sdk->Now()).has_value(),
                c.tokenValid);
      EXPECT_EQ(token->expiresAt < sdk->Now(), !c.tokenValid);
    }
  }
}

TEST_F(ScriptedSocialTest, GraphOutcomes) {
  // Starts with a session and no login call, so the outcome of the friends request is the one
  // thing that changes between rows.
  sdk->StartLoggedIn();
  struct Case {
    Outcome outcome;
    bool answered, failed, complete;
  };
  // MissingMembers is not an error: the answer is well-formed JSON whose friend has an id but no
  // name.
  const Case cases[] = {{Outcome::Succeed, true, false, true},
                        {Outcome::Fail, true, true, false},
                        {Outcome::ExpiredToken, true, true, false},
                        {Outcome::MissingMembers, true, false, false},
                        {Outcome::NeverCallBack, false, false, false}};
  for (const Case& c : cases) {
    sdk->script.friends = c.outcome;
    std::optional<SocialGraphResult> got;
    sdk->GraphGet("/me/friends?fields=picture{url},name", [&](const SocialGraphResult& r) { got = r; });
    world.RunFrames(2);
    ASSERT_EQ(got.has_value(), c.answered);
    // Rows without an answer or with an error have no JSON to parse, so only Succeed and
    // MissingMembers reach the checks at the end.
    if (!got) continue;
    EXPECT_EQ(!got->error.empty(), c.failed);
    if (c.failed) continue;
    const auto answer = nlohmann::json::parse(got->rawResult);
    EXPECT_EQ(answer["data"][0]["id"], "2001");
    EXPECT_EQ(answer["data"][0].contains("name"), c.complete);
  }
  // All five requests are recorded, including the one that was never answered.
  EXPECT_EQ(sdk->graphPaths.size(), 5u);
}

TEST_F(ScriptedSocialTest, AnExpiredSessionFailsTheGraph) {
  sdk->StartLoggedIn();
  // The expired session is enough to cause the error, as the script's outcomes keep their defaults
  // here.
  sdk->ExpireToken();
  std::optional<SocialGraphResult> got;
  sdk->GraphGet("me?fields=id,name,picture{url}", [&](const SocialGraphResult& r) { got = r; });
  world.RunFrames(2);
  ASSERT_TRUE(got.has_value());
  EXPECT_FALSE(got->error.empty());
}

TEST_F(ScriptedSocialTest, InviteOutcomesAndAHeldInitialisation) {
  // These are the ids the answer hands back. The invite is answered although no login came first.
  sdk->script.invited = {"2001", "2002"};
  std::optional<SocialAppRequestResult> got;
  sdk->AppRequest("hi", [&](const SocialAppRequestResult& r) { got = r; });
  world.RunFrames(2);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->to, sdk->script.invited);
  sdk->script.invite = Outcome::Cancel;
  got.reset();
  sdk->AppRequest("hi", [&](const SocialAppRequestResult& r) { got = r; });
  world.RunFrames(2);
  ASSERT_TRUE(got.has_value());
  EXPECT_TRUE(got->cancelled);
  // The cancelled invite's message is recorded like the accepted one's.
  EXPECT_EQ(sdk->inviteMessages.size(), 2u);

  // With this outcome the SDK stays uninitialised and holds on to the callback.
  // CompleteInitialization then lets it through, again on a later frame.
  sdk->script.init = Outcome::NeverCallBack;
  bool initialised = false;
  sdk->Initialize([&] { initialised = true; });
  world.RunFrames(3);
  EXPECT_FALSE(initialised);
  EXPECT_FALSE(sdk->IsInitialized());
  EXPECT_TRUE(sdk->CompleteInitialization());
  world.RunFrames(2);
  EXPECT_TRUE(initialised);
}

TEST_F(ScriptedSocialTest, ADelayedAnswerWaitsItsTime) {
  sdk->script.answerSeconds = 1;
  bool answered = false;
  sdk->GraphGet("me", [&](const SocialGraphResult&) { answered = true; });
  // The answer is due after one second: 0.5 is too early, and 0.5 + 0.6 = 1.1 leaves a margin for
  // frame steps.
  world.RunSeconds(0.5);
  EXPECT_FALSE(answered);
  world.RunSeconds(0.6);
  EXPECT_TRUE(answered);
}

}  // namespace
}  // namespace platform
