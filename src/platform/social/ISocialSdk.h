#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/social/ISocialAnalytics.h"
#include "platform/social/SocialTypes.h"

namespace platform {

// The social network SDK: its app analytics (ISocialAnalytics), login with read permissions, the
// current access token, Graph GET requests and app requests (invites). Main thread only. Answers never
// arrive inside the call that asked: they are delivered by the frame loop, each callback at most once,
// and not at all once this SDK is gone. Whoever hands in a callback still checks its own life in it.
class ISocialSdk : public ISocialAnalytics {
 public:
  // Initialise without waiting for the end.
  virtual void Initialize() { Initialize(nullptr); }
  using ISocialAnalytics::Initialize;

  virtual bool IsLoggedIn() const = 0;
  // The token of the logged-in session, expired or not; none when logged out.
  virtual std::optional<SocialAccessToken> CurrentAccessToken() const = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                        SocialLoginCallback callback) = 0;
  virtual void LogOut() = 0;
  // A Graph GET ("me?fields=id,name,picture{url}"), answered with the raw JSON text.
  virtual void GraphGet(const std::string& path, SocialGraphCallback callback) = 0;
  // Asks the player to invite friends, with `message` and no preset recipients.
  virtual void AppRequest(const std::string& message, SocialAppRequestCallback callback) = 0;
};

}  // namespace platform
