#pragma once

#include <memory>
#include <string>

#include "platform/social/ISocialSdk.h"

namespace platform {

// What the desktop stand-in needs from the build: the key its access tokens are signed with (a
// secret: the settings' "socialSigningKey") and where its account file lives (empty: "social_account.json"
// in the persistent data folder).
struct DesktopSocialSettings {
  std::string signingKey;
  std::string accountFile;
};

// The social SDK of the running world: the desktop one unless a runner or test installs another first.
// It is also the world's social analytics, unless analytics of their own were installed
// (SocialAnalytics::Install), so tracking and login see one SDK and one initialisation.
class SocialSdk {
 public:
  static ISocialSdk& Get();
  static bool HasInstance();
  template <class T>
  static T& Install(std::unique_ptr<T> sdk) {
    T& ref = *sdk;
    Set(std::move(sdk));
    return ref;
  }
  // Read when the desktop SDK is made, and handed to one made already.
  static void ConfigureDesktop(DesktopSocialSettings settings);

 private:
  static void Set(std::unique_ptr<ISocialSdk> sdk);
};

}  // namespace platform
