#include "platform/links/Links.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "platform/links/DesktopLinks.h"
#include "platform/links/LinkPolicy.h"

namespace platform {

namespace {
// Kept by the world, so every test world starts with a fresh opener.
struct LinksSlot {
  std::unique_ptr<ILinks> links;
};

LinksSlot& LinksSlotOf() {
  engine::World& world = engine::World::Current();
  if (auto* slot = world.FindPlainSingleton<LinksSlot>()) return *slot;
  return world.EmplacePlainSingleton<LinksSlot>();
}
}  // namespace

ILinks& Links::Get() {
  LinksSlot& slot = LinksSlotOf();
  if (!slot.links) slot.links = std::make_unique<DesktopLinks>();
  return *slot.links;
}

bool Links::HasInstance() {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return false;
  auto* slot = world->FindPlainSingleton<LinksSlot>();
  return slot && slot->links;
}

void Links::Set(std::unique_ptr<ILinks> links) {
  LinksSlot& slot = LinksSlotOf();
  slot.links.reset();  // the old one's notice goes before the new one makes its own
  slot.links = std::move(links);
}

bool Links::Open(const std::string& url) {
  if (!LinkPolicy::IsOpenable(url)) {
    // The address came from outside: shown only as far as it is harmless to print.
    engine::Log(engine::LogLevel::Error, "[Links]",
                "refused to open an address that is neither a store page nor https (" +
                    std::to_string(url.size()) + " bytes)");
    return false;
  }
  return Get().OpenURL(url);
}

}  // namespace platform
