/*
 * Finds the current world's analytics: those installed in its slot, or else the social SDK, which
 * is made on first use. The started flag sits in the same slot, and installing other analytics
 * leaves it unchanged.
 */
#include "platform/social/SocialAnalytics.h"

#include "platform/social/SocialSdk.h"
#include "platform/social/SocialSlot.h"

namespace platform {

ISocialAnalytics& SocialAnalytics::Get() {
  detail::SocialSlot& slot = detail::CurrentSocialSlot();
  if (slot.analytics) return *slot.analytics;
  return SocialSdk::Get();
}

void SocialAnalytics::Set(std::unique_ptr<ISocialAnalytics> analytics) {
  detail::CurrentSocialSlot().analytics = std::move(analytics);
}

bool SocialAnalytics::IsInitStarted() { return detail::CurrentSocialSlot().initStarted; }
void SocialAnalytics::MarkInitStarted() { detail::CurrentSocialSlot().initStarted = true; }

}  // namespace platform
