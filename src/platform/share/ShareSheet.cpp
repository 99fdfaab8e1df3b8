#include "platform/share/ShareSheet.h"

#include "engine/core/World.h"
#include "platform/share/DesktopShareSheet.h"

namespace platform {

namespace {
// Kept by the world, so every test world starts with a fresh sheet.
struct ShareSheetSlot {
  std::unique_ptr<IShareSheet> sheet;
};

ShareSheetSlot& ShareSheetSlotOf() {
  engine::World& world = engine::World::Current();
  if (auto* slot = world.FindPlainSingleton<ShareSheetSlot>()) return *slot;
  return world.EmplacePlainSingleton<ShareSheetSlot>();
}
}  // namespace

IShareSheet& ShareSheet::Get() {
  ShareSheetSlot& slot = ShareSheetSlotOf();
  if (!slot.sheet) slot.sheet = std::make_unique<DesktopShareSheet>();
  return *slot.sheet;
}

bool ShareSheet::HasInstance() {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return false;
  auto* slot = world->FindPlainSingleton<ShareSheetSlot>();
  return slot && slot->sheet;
}

void ShareSheet::Set(std::unique_ptr<IShareSheet> sheet) {
  ShareSheetSlot& slot = ShareSheetSlotOf();
  slot.sheet.reset();  // the old one's notice goes before the new one makes its own
  slot.sheet = std::move(sheet);
}

}  // namespace platform
