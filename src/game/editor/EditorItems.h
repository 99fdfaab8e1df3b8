#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/levels/BottleKind.h"
#include "game/levels/Level.h"

namespace capshot {

// What the editor can select: one record of a level, named by its list and its place in it. A
// teleport pair has two ends, each its own item; deleting either deletes the pair.
enum class ItemKind { Bottle, Pickup, Platform, TeleportIn, TeleportOut, Wind, Gate, GateButton, Bouncy };

struct ItemRef {
  ItemKind kind = ItemKind::Bottle;
  BottleKind bottle = BottleKind::Wine;  // for bottles
  int index = 0;
  friend bool operator==(const ItemRef&, const ItemRef&) = default;
};

// Where an item stands in the level's own units (positions as the record keeps them: under the
// containers for everything but teleport ends, which are world positions), its turn about z in
// degrees, and its size: a drawn size for bottles, pickups and platforms, scale factors for wind
// zones, gates and bouncy walls; teleport ends have none.
struct ItemPose {
  engine::Vec2 position;
  float angle = 0;
  engine::Vec2 size{1, 1};
};

// Every item of a level: bottles kind by kind, then pickups, platforms, teleport ends, wind zones,
// gates with their buttons, bouncy walls.
std::vector<ItemRef> ItemsOf(const Level& level);
bool Exists(const Level& level, const ItemRef& item);
ItemPose PoseOf(const Level& level, const ItemRef& item);
// Sets what the item has of the pose (a bottle's lid keeps its proportion to the body).
void SetPose(Level& level, const ItemRef& item, const ItemPose& pose);
bool HasSize(ItemKind kind);
// Platforms and pickups move along an offset; platforms also swing.
bool HasMotion(ItemKind kind);
void RemoveItem(Level& level, const ItemRef& item);
std::string Describe(const ItemRef& item);

// The motion of a platform or pickup: the offset it travels, seconds per leg, and for platforms the
// swing's end angle and seconds per swing leg.
struct ItemMotion {
  engine::Vec2 offset;
  float seconds = 0;
  float swing = 0;
  float swingSeconds = 0;
};
std::optional<ItemMotion> MotionOf(const Level& level, const ItemRef& item);
void SetMotion(Level& level, const ItemRef& item, const ItemMotion& motion);

// One entry of the palette: what a tap adds.
struct PaletteEntry {
  std::string label;
  ItemKind kind = ItemKind::Bottle;
  BottleKind bottle = BottleKind::Wine;
  int variant = 0;     // bottles: the template variant
  bool isStar = true;  // pickups: a star or a gem
};
std::vector<PaletteEntry> Palette(const std::vector<std::vector<int>>& bottleVariants);
// Adds a new item of the entry's kind at `at` with the sizes the shipped levels use; returns it.
ItemRef AddItem(Level& level, const PaletteEntry& entry, engine::Vec2 at);

}  // namespace capshot
