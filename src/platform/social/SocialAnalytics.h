#pragma once

#include <memory>

#include "platform/social/ISocialAnalytics.h"

namespace platform {

// The social analytics of the running world: the social SDK's own (SocialSdk) unless a runner or test
// installs analytics of their own.
// It also keeps whether an initialisation of the SDK has been started in this run, which every caller
// that may initialise the SDK tests and sets so only one of them does.
class SocialAnalytics {
 public:
  static ISocialAnalytics& Get();
  template <class T>
  static T& Install(std::unique_ptr<T> analytics) {
    T& ref = *analytics;
    Set(std::move(analytics));
    return ref;
  }

  static bool IsInitStarted();
  static void MarkInitStarted();

 private:
  static void Set(std::unique_ptr<ISocialAnalytics> analytics);
};

}  // namespace platform
