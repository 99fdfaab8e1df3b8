#include "platform/ads/AdMediation.h"

#include "engine/core/World.h"
#include "platform/ads/DesktopAdMediation.h"

namespace platform {

namespace {
// Kept by the world, so every test world starts with a fresh SDK.
struct AdMediationSlot {
  std::unique_ptr<IAdMediation> sdk;
};

AdMediationSlot& Slot() {
  engine::World& world = engine::World::Current();
  if (auto* slot = world.FindPlainSingleton<AdMediationSlot>()) return *slot;
  return world.EmplacePlainSingleton<AdMediationSlot>();
}
}  // namespace

IAdMediation& AdMediation::Get() {
  AdMediationSlot& slot = Slot();
  if (!slot.sdk) slot.sdk = std::make_unique<DesktopAdMediation>();
  return *slot.sdk;
}

bool AdMediation::HasInstance() {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return false;
  auto* slot = world->FindPlainSingleton<AdMediationSlot>();
  return slot && slot->sdk;
}

void AdMediation::Set(std::unique_ptr<IAdMediation> sdk) {
  AdMediationSlot& slot = Slot();
  // The old SDK goes first, so its scene objects are gone before the new one makes its own.
  slot.sdk.reset();
  slot.sdk = std::move(sdk);
}

}  // namespace platform
