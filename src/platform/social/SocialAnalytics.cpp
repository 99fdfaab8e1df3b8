#include "platform/social/SocialAnalytics.h"

#include "engine/core/World.h"
#include "platform/social/DesktopSocialAnalytics.h"

namespace platform {

namespace {
struct SocialAnalyticsSlot {
  std::unique_ptr<ISocialAnalytics> analytics;
  bool initStarted = false;
};

SocialAnalyticsSlot& Slot() {
  engine::World& world = engine::World::Current();
  if (auto* slot = world.FindPlainSingleton<SocialAnalyticsSlot>()) return *slot;
  return world.EmplacePlainSingleton<SocialAnalyticsSlot>();
}
}  // namespace

ISocialAnalytics& SocialAnalytics::Get() {
  SocialAnalyticsSlot& slot = Slot();
  if (!slot.analytics) slot.analytics = std::make_unique<DesktopSocialAnalytics>();
  return *slot.analytics;
}

void SocialAnalytics::Set(std::unique_ptr<ISocialAnalytics> analytics) {
  Slot().analytics = std::move(analytics);
}

bool SocialAnalytics::IsInitStarted() { return Slot().initStarted; }
void SocialAnalytics::MarkInitStarted() { Slot().initStarted = true; }

}  // namespace platform
