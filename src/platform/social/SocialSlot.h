#pragma once

#include <memory>

#include "platform/social/ISocialAnalytics.h"
#include "platform/social/ISocialSdk.h"
#include "platform/social/SocialSdk.h"

namespace platform::detail {

// Kept by the world, so every test world starts with a fresh SDK and a fresh initialisation flag.
struct SocialSlot {
  std::unique_ptr<ISocialSdk> sdk;
  std::unique_ptr<ISocialAnalytics> analytics;  // installed on their own, else the SDK's
  bool initStarted = false;
  DesktopSocialSettings desktop;
};

SocialSlot& CurrentSocialSlot();

}  // namespace platform::detail
