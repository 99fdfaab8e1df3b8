/*
 * Keeps the SDK and its desktop settings in a slot that belongs to the current world, so each
 * world has its own. The slot is made when first asked for, and Get fills it with the desktop SDK
 * if nothing was installed.
 */
#include "platform/social/SocialSdk.h"

#include "engine/core/World.h"
#include "platform/social/DesktopSocialSdk.h"
#include "platform/social/SocialSlot.h"

namespace platform {

namespace detail {
SocialSlot& CurrentSocialSlot() {
  engine::World& world = engine::World::Current();
  if (auto* slot = world.FindPlainSingleton<SocialSlot>()) return *slot;
  return world.EmplacePlainSingleton<SocialSlot>();
}
}  // namespace detail

ISocialSdk& SocialSdk::Get() {
  detail::SocialSlot& slot = detail::CurrentSocialSlot();
  if (!slot.sdk) slot.sdk = std::make_unique<DesktopSocialSdk>(slot.desktop);
  return *slot.sdk;
}

// Looks without creating a slot or an SDK, and answers false when there is no current world.
bool SocialSdk::HasInstance() {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return false;
  auto* slot = world->FindPlainSingleton<detail::SocialSlot>();
  return slot && slot->sdk;
}

void SocialSdk::ConfigureDesktop(DesktopSocialSettings settings) {
  detail::SocialSlot& slot = detail::CurrentSocialSlot();
  // The slot takes a copy because the settings may be moved on below. An installed SDK of another
  // type is left alone.
  slot.desktop = settings;
  if (auto* desktop = dynamic_cast<DesktopSocialSdk*>(slot.sdk.get()))
    desktop->Configure(std::move(settings));
}

void SocialSdk::Set(std::unique_ptr<ISocialSdk> sdk) {
  detail::SocialSlot& slot = detail::CurrentSocialSlot();
  // The old SDK goes first, so its scene objects are gone before the new one makes its own.
  slot.sdk.reset();
  slot.sdk = std::move(sdk);
}

}  // namespace platform
