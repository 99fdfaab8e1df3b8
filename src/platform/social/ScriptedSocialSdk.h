#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/social/SocialSdkBase.h"

namespace platform {

// A social SDK for tests that does what its script says. Each kind of call has an outcome: it
// succeeds, is cancelled, fails, succeeds with an expired session, answers with members missing, or
// never calls back. Answers come through the frame loop like a real SDK's, after `answerSeconds`.
// Records what the game asked of it.
class ScriptedSocialSdk : public SocialSdkBase {
 public:
  enum class Outcome { Succeed, Cancel, Fail, ExpiredToken, MissingMembers, NeverCallBack };

  struct Person {
    std::string id;
    std::string name;
    std::string pictureUrl;
  };

  struct Script {
    Outcome init = Outcome::Succeed;  // NeverCallBack: the initialisation never completes
    Outcome login = Outcome::Succeed;
    Outcome me = Outcome::Succeed;       // "me?fields=id,name,picture{url}"
    Outcome friends = Outcome::Succeed;  // "/me/friends?fields=picture{url},name"
    Outcome invite = Outcome::Succeed;
    double answerSeconds = 0;
    std::string signingKey = "scripted-social-key";
    std::int64_t tokenLifetimeSeconds = 3600;
    Person user{"1001", "Scripted Player", ""};
    std::vector<Person> friendList;
    std::vector<std::string> invited;  // the ids a successful invite returns
    std::string failText = "Scripted failure";
  };

  using Clock = std::function<std::int64_t()>;  // UTC epoch seconds

  Script script;
  Clock clock;  // unset: the system clock

  // What the game asked.
  int initializeCalls = 0;
  int activations = 0;
  int loginCalls = 0;
  int logoutCalls = 0;
  std::vector<std::vector<std::string>> loginPermissions;
  std::vector<std::string> graphPaths;
  std::vector<std::string> inviteMessages;
  struct AppEvent {
    std::string name;
    std::optional<double> valueToSum;
  };
  std::vector<AppEvent> events;

  bool IsInitialized() const override { return initialized_; }
  void Initialize(std::function<void()> onInitialized) override;
  using SocialSdkBase::Initialize;
  void ActivateApp() override { ++activations; }
  void LogAppEvent(const std::string& name, std::optional<double> valueToSum) override {
    events.push_back({name, valueToSum});
  }

  bool IsLoggedIn() const override { return token_.has_value(); }
  std::optional<SocialAccessToken> CurrentAccessToken() const override { return token_; }
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                SocialLoginCallback callback) override;
  void LogOut() override;
  void GraphGet(const std::string& path, SocialGraphCallback callback) override;
  void AppRequest(const std::string& message, SocialAppRequestCallback callback) override;

  // Test actions: a session that is already there (as after an earlier run), or one that runs out.
  void StartLoggedIn(const std::vector<std::string>& permissions = {"public_profile", "user_friends"});
  void ExpireToken();
  // Completes an initialisation held back by init = NeverCallBack; false when none waits.
  bool CompleteInitialization();

  std::string MeAnswer(bool complete = true) const;
  std::string FriendsAnswer(bool complete = true) const;
  std::int64_t Now() const;

 private:
  void Issue(const std::vector<std::string>& permissions, bool expired);
  template <class Result, class Callback>
  void Answer(Outcome outcome, Callback callback, Result result);

  bool initialized_ = false;
  std::optional<SocialAccessToken> token_;
  std::vector<std::function<void()>> heldInit_;
};

}  // namespace platform
