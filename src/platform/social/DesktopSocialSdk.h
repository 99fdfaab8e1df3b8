#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Life.h"
#include "platform/social/DesktopSocialAccount.h"
#include "platform/social/SocialSdk.h"
#include "platform/social/SocialSdkBase.h"

namespace platform {

class DesktopSocialCard;

// The social SDK of the desktop build: one local account (DesktopSocialAccount, in a file a developer
// may edit) with its friends, and the network's own dialog (DesktopSocialCard) for the login and for
// invites. Its access tokens are signed claims (engine::IssueClaimsToken) under the settings'
// "socialSigningKey", so our backend can check them the way it would check the real network's.
class DesktopSocialSdk : public SocialSdkBase {
 public:
  static constexpr std::int64_t kTokenLifetimeSeconds = 60LL * 24 * 3600;
  static constexpr const char* kAccountFileName = "social_account.json";
  using Clock = std::function<std::int64_t()>;  // UTC epoch seconds

  explicit DesktopSocialSdk(DesktopSocialSettings settings = {});
  ~DesktopSocialSdk() override;

  void SetClock(Clock clock) { clock_ = std::move(clock); }
  // The build's settings, when they come after the SDK was made (analytics can make it first); the
  // account file is read at initialisation.
  void Configure(DesktopSocialSettings settings) { settings_ = std::move(settings); }

  // Analytics: info log lines, so a developer can follow them.
  bool IsInitialized() const override { return initialized_; }
  void Initialize(std::function<void()> onInitialized) override;
  using SocialSdkBase::Initialize;
  void ActivateApp() override;
  void LogAppEvent(const std::string& name, std::optional<double> valueToSum) override;

  bool IsLoggedIn() const override { return initialized_ && account_.loggedIn && token_.has_value(); }
  std::optional<SocialAccessToken> CurrentAccessToken() const override;
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                SocialLoginCallback callback) override;
  void LogOut() override;
  void GraphGet(const std::string& path, SocialGraphCallback callback) override;
  void AppRequest(const std::string& message, SocialAppRequestCallback callback) override;

  const DesktopSocialAccount& account() const { return account_; }
  const std::string& accountFile() const { return accountPath_; }
  DesktopSocialCard* card() const { return card_.get(); }

 private:
  DesktopSocialCard& Card();
  void LoadAccount();
  bool IssueToken(const std::vector<std::string>& permissions);
  void CardAccepted();
  void CardCancelled();
  std::int64_t Now() const;

  DesktopSocialSettings settings_;
  std::string accountPath_;
  DesktopSocialAccount account_;
  bool accountLoaded_ = false;
  bool initialized_ = false;
  Clock clock_;
  std::optional<SocialAccessToken> token_;
  engine::Ref<DesktopSocialCard> card_;
  // The one question the dialog is asking.
  std::vector<std::string> askedPermissions_;
  SocialLoginCallback pendingLogin_;
  SocialAppRequestCallback pendingInvite_;
};

}  // namespace platform
