/*
 * Keeps one attribution SDK per world in a singleton slot; Get fills an empty slot with the
 * desktop one, and Set overwrites whatever is there.
 */
#include "platform/attribution/Attribution.h"

#include "engine/core/World.h"
#include "platform/attribution/DesktopAttribution.h"

namespace platform {

namespace {
struct AttributionSlot {
  std::unique_ptr<IAttribution> sdk;
};

AttributionSlot& AttributionSlotOf() {
  engine::World& world = engine::World::Current();
  if (auto* slot = world.FindPlainSingleton<AttributionSlot>()) return *slot;
  return world.EmplacePlainSingleton<AttributionSlot>();
}
}  // namespace

IAttribution& Attribution::Get() {
  AttributionSlot& slot = AttributionSlotOf();
  if (!slot.sdk) slot.sdk = std::make_unique<DesktopAttribution>();
  return *slot.sdk;
}

// Looks without creating: neither a missing world nor a missing slot is made up for, unlike in
// Get.
bool Attribution::HasInstance() {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return false;
  auto* slot = world->FindPlainSingleton<AttributionSlot>();
  return slot && slot->sdk;
}

// Replacing the SDK destroys the previous one, so references from an earlier Get dangle.
void Attribution::Set(std::unique_ptr<IAttribution> sdk) { AttributionSlotOf().sdk = std::move(sdk); }

bool Attribution::IsValidKey(std::string_view key) {
  if (key.size() != kKeyLength) return false;
  for (char c : key)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

}  // namespace platform
