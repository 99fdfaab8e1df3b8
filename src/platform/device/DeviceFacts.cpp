#include "platform/device/DeviceFacts.h"

#include "engine/core/World.h"
#include "platform/device/DesktopDeviceFacts.h"

namespace platform {

namespace {
// Kept by the world, so every test world starts with fresh facts.
struct DeviceFactsSlot {
  std::unique_ptr<IDeviceFacts> facts;
};

DeviceFactsSlot& DeviceFactsSlotOf() {
  engine::World& world = engine::World::Current();
  if (auto* slot = world.FindPlainSingleton<DeviceFactsSlot>()) return *slot;
  return world.EmplacePlainSingleton<DeviceFactsSlot>();
}
}  // namespace

IDeviceFacts& DeviceFacts::Get() {
  DeviceFactsSlot& slot = DeviceFactsSlotOf();
  if (!slot.facts) slot.facts = std::make_unique<DesktopDeviceFacts>();
  return *slot.facts;
}

void DeviceFacts::Set(std::unique_ptr<IDeviceFacts> facts) { DeviceFactsSlotOf().facts = std::move(facts); }

}  // namespace platform
