/*
 * Gives the level editor one uniform way to list, read, change, add and delete the records of a
 * Level, although its lists hold structs of different shapes. An ItemRef names a record by its
 * list and its place there; the functions here switch on its kind to reach the record, then
 * translate between its own fields and an ItemPose or ItemMotion. Those that read or change a
 * record through a ref test it with Exists first, so a ref that no longer fits gives a default
 * answer or no change. The Level passed in is the only state. Palette supplies the entries that
 * AddItem turns into new records.
 */
#include "game/editor/EditorItems.h"

#include <cmath>

namespace capshot {

namespace {

// ListOf gives a pointer to a member of Level, and the .* applies it to this level, so the result
// is the level's own vector: pushing to it or erasing from it changes the level.
std::vector<Bottle>& BottlesOf(Level& level, BottleKind kind) { return level.*ListOf(kind).records; }
const std::vector<Bottle>& BottlesOf(const Level& level, BottleKind kind) {
  return level.*ListOf(kind).records;
}

template <class T>
bool InRange(const std::vector<T>& list, int index) {
  // A negative index is refused before the cast to size_t, and an empty list refuses every index.
  return index >= 0 && static_cast<size_t>(index) < list.size();
}

engine::Vec2 V(const Vector2Data& v) { return {v.x, v.y}; }
Vector2Data D(engine::Vec2 v) { return {v.x, v.y}; }

// Drawn sizes of a new bottle's body and lid, as the shipped levels have them.
struct BottleSizes {
  engine::Vec2 body, lid;
};
// Each row is the body's width and height, then the lid's. AddItem uses these only for a new
// bottle; later resizing goes through SetPose. The return after the switch serves a value that
// matches none of the cases.
BottleSizes DefaultSizes(BottleKind kind) {
  switch (kind) {
    case BottleKind::Wine:
      return {{1.0f, 3.0f}, {0.32f, 0.34f}};
    case BottleKind::Soda:
      return {{0.8f, 2.2f}, {0.36f, 0.2f}};
    case BottleKind::Milk:
      return {{1.0f, 2.4f}, {0.34f, 0.24f}};
    case BottleKind::Coke:
      return {{0.88f, 1.7f}, {0.3f, 0.16f}};
    case BottleKind::Energy:
      return {{0.72f, 2.0f}, {0.3f, 0.16f}};
    case BottleKind::Spray:
      return {{0.84f, 2.16f}, {0.44f, 0.36f}};
  }
  return {{1, 2}, {0.3f, 0.2f}};
}

// Turns about z only: the angle goes into the third rotation value and the other two are zero.
TransformData Placed(engine::Vec2 at, engine::Vec2 scale, float angle = 0) {
  TransformData t;
  t.position = D(at);
  t.scale = D(scale);
  t.rotate = {0, 0, angle};
  return t;
}

// Bottle bodies, pickups and platforms keep a pose in five plain fields.
template <class T>
ItemPose PoseOfPlainFields(const T& s) {
  ItemPose p;
  p.position = {s.x, s.y};
  p.angle = s.rotationZ;
  p.size = {s.scaleX, s.scaleY};
  return p;
}
template <class T>
void SetPlainFieldsPose(T& s, const ItemPose& p) {
  s.x = p.position.x;
  s.y = p.position.y;
  s.rotationZ = p.angle;
  s.scaleX = p.size.x;
  s.scaleY = p.size.y;
}

// Wind zones, gates and bouncy walls keep a pose as a position, a rotation and a scale.
template <class T>
ItemPose PoseOfTransformFields(const T& t) {
  ItemPose p;
  p.position = V(t.position);
  p.angle = t.rotate.z;
  p.size = V(t.scale);
  return p;
}
template <class T>
void SetTransformFieldsPose(T& t, const ItemPose& p) {
  t.position = D(p.position);
  // Only z is written, so a turn about x or y already in the record survives an edit.
  t.rotate.z = p.angle;
  t.scale = D(p.size);
}

}  // namespace

std::vector<ItemRef> ItemsOf(const Level& level) {
  std::vector<ItemRef> items;
  for (const BottleKindList& list : kBottleKindLists)
    for (size_t i = 0; i < (level.*list.records).size(); ++i)
      items.push_back({ItemKind::Bottle, list.kind, static_cast<int>(i)});
  // These items have no bottle kind, yet ItemRef's == compares all its fields. Wine is the filler
  // everywhere, the same as ItemRef's default and what AddItem returns, so two refs to one item
  // compare equal.
  auto add = [&](ItemKind kind, size_t count) {
    for (size_t i = 0; i < count; ++i) items.push_back({kind, BottleKind::Wine, static_cast<int>(i)});
  };
  add(ItemKind::Pickup, level.star.size());
  add(ItemKind::Platform, level.platform.size());
  // One record yields two refs with the same index, so two pairs come out as in 0, out 0, in 1,
  // out 1. Gates and their buttons below follow the same pattern.
  for (size_t i = 0; i < level.teleport.size(); ++i) {
    items.push_back({ItemKind::TeleportIn, BottleKind::Wine, static_cast<int>(i)});
    items.push_back({ItemKind::TeleportOut, BottleKind::Wine, static_cast<int>(i)});
  }
  add(ItemKind::Wind, level.winds.size());
  for (size_t i = 0; i < level.gates.size(); ++i) {
    items.push_back({ItemKind::Gate, BottleKind::Wine, static_cast<int>(i)});
    items.push_back({ItemKind::GateButton, BottleKind::Wine, static_cast<int>(i)});
  }
  add(ItemKind::Bouncy, level.bouncies.size());
  return items;
}

// Both ends of a teleport pair are looked up in one list, and so are a gate and its button, so the
// two refs of a record start and stop existing together.
bool Exists(const Level& level, const ItemRef& item) {
  switch (item.kind) {
    case ItemKind::Bottle:
      return InRange(BottlesOf(level, item.bottle), item.index);
    case ItemKind::Pickup:
      return InRange(level.star, item.index);
    case ItemKind::Platform:
      return InRange(level.platform, item.index);
    case ItemKind::TeleportIn:
    case ItemKind::TeleportOut:
      return InRange(level.teleport, item.index);
    case ItemKind::Wind:
      return InRange(level.winds, item.index);
    case ItemKind::Gate:
    case ItemKind::GateButton:
      return InRange(level.gates, item.index);
    case ItemKind::Bouncy:
      return InRange(level.bouncies, item.index);
  }
  return false;
}

bool HasSize(ItemKind kind) { return kind != ItemKind::TeleportIn && kind != ItemKind::TeleportOut; }
bool HasMotion(ItemKind kind) { return kind == ItemKind::Platform || kind == ItemKind::Pickup; }

ItemPose PoseOf(const Level& level, const ItemRef& item) {
  // The default pose (angle 0, size 1 by 1) looks like a real one, so a caller that must tell a
  // missing item apart has to ask Exists.
  if (!Exists(level, item)) return {};
  const size_t i = static_cast<size_t>(item.index);
  switch (item.kind) {
    case ItemKind::Bottle:
      return PoseOfPlainFields(BottlesOf(level, item.bottle)[i].bottleBody);
    case ItemKind::Pickup:
      return PoseOfPlainFields(level.star[i]);
    case ItemKind::Platform:
      return PoseOfPlainFields(level.platform[i]);
    case ItemKind::TeleportIn:
    case ItemKind::TeleportOut: {
      const TeleportData& t =
          item.kind == ItemKind::TeleportIn ? level.teleport[i].inputObject : level.teleport[i].outputObject;
      // The size stays at ItemPose's default of 1 by 1, since a teleport end has none to read;
      // SetPose likewise ignores the size for these two kinds.
      ItemPose p;
      p.position = V(t.postition);
      p.angle = t.angle.z;
      return p;
    }
    case ItemKind::Wind:
      return PoseOfTransformFields(level.winds[i]);
    case ItemKind::Gate:
      return PoseOfTransformFields(level.gates[i].gateTransform);
    case ItemKind::GateButton:
      return PoseOfTransformFields(level.gates[i].buttonTransform);
    case ItemKind::Bouncy:
      return PoseOfTransformFields(level.bouncies[i].transform);
  }
  return {};
}

void SetPose(Level& level, const ItemRef& item, const ItemPose& p) {
  if (!Exists(level, item)) return;
  const size_t i = static_cast<size_t>(item.index);
  switch (item.kind) {
    case ItemKind::Bottle: {
      Bottle& bottle = BottlesOf(level, item.bottle)[i];
      BottleBody& b = bottle.bottleBody;
      // The lid grows with the body.
      if (b.scaleX != 0 && b.scaleY != 0) {
        // The ratio is new size over old, so this must run before SetPlainFieldsPose overwrites
        // the body's scale. A wine body going from 1 by 3 to 2 by 3 doubles the lid's width from
        // 0.32 to 0.64 and leaves its height at 0.34. When either side of the old body is zero the
        // division is skipped and the lid keeps its size.
        bottle.lid.scaleX *= p.size.x / b.scaleX;
        bottle.lid.scaleY *= p.size.y / b.scaleY;
      }
      SetPlainFieldsPose(b, p);
      break;
    }
    case ItemKind::Pickup:
      SetPlainFieldsPose(level.star[i], p);
      break;
    case ItemKind::Platform:
      SetPlainFieldsPose(level.platform[i], p);
      break;
    case ItemKind::TeleportIn:
    case ItemKind::TeleportOut: {
      TeleportData& t =
          item.kind == ItemKind::TeleportIn ? level.teleport[i].inputObject : level.teleport[i].outputObject;
      t.postition = D(p.position);
      t.angle.z = p.angle;
      break;
    }
    case ItemKind::Wind:
      SetTransformFieldsPose(level.winds[i], p);
      break;
    case ItemKind::Gate:
      SetTransformFieldsPose(level.gates[i].gateTransform, p);
      break;
    case ItemKind::GateButton:
      SetTransformFieldsPose(level.gates[i].buttonTransform, p);
      break;
    case ItemKind::Bouncy:
      SetTransformFieldsPose(level.bouncies[i].transform, p);
      break;
  }
}

void RemoveItem(Level& level, const ItemRef& item) {
  if (!Exists(level, item)) return;
  // A generic lambda, because the lists hold different types. The Exists test above makes the
  // offset valid. Later records in the list move down one place: after removing index 1 of three,
  // the old index 2 is index 1, so refs kept from before may name another record or none.
  const auto at = [&](auto& list) { list.erase(list.begin() + item.index); };
  switch (item.kind) {
    case ItemKind::Bottle:
      at(BottlesOf(level, item.bottle));
      break;
    case ItemKind::Pickup:
      at(level.star);
      break;
    case ItemKind::Platform:
      at(level.platform);
      break;
    case ItemKind::TeleportIn:
    case ItemKind::TeleportOut:
      at(level.teleport);
      break;
    case ItemKind::Wind:
      at(level.winds);
      break;
    // Either ref erases the whole gate record, with its button and door.
    case ItemKind::Gate:
    case ItemKind::GateButton:
      at(level.gates);
      break;
    case ItemKind::Bouncy:
      at(level.bouncies);
      break;
  }
}

std::string Describe(const ItemRef& item) {
  // People count from one, so index 0 reads as "platform 1". Bottles are numbered within their own
  // kind, and the item is not checked against a level.
  const std::string n = " " + std::to_string(item.index + 1);
  switch (item.kind) {
    case ItemKind::Bottle:
      return std::string(WordOf(item.bottle)) + n;
    case ItemKind::Pickup:
      return "pickup" + n;
    case ItemKind::Platform:
      return "platform" + n;
    case ItemKind::TeleportIn:
      return "teleport" + n + " in";
    case ItemKind::TeleportOut:
      return "teleport" + n + " out";
    case ItemKind::Wind:
      return "wind" + n;
    case ItemKind::Gate:
      return "gate" + n;
    case ItemKind::GateButton:
      return "gate" + n + " button";
    case ItemKind::Bouncy:
      return "bouncy wall" + n;
  }
  return "item";
}

std::optional<ItemMotion> MotionOf(const Level& level, const ItemRef& item) {
  if (!Exists(level, item)) return std::nullopt;
  const size_t i = static_cast<size_t>(item.index);
  if (item.kind == ItemKind::Platform) {
    const Platform& p = level.platform[i];
    // The record's speed is handed out as the offset travelled and timeMoving as the seconds;
    // SetMotion writes them back in the same pairing, so the two functions must change together.
    return ItemMotion{V(p.speed), p.timeMoving, p.maxRotate, p.speedRotate};
  }
  if (item.kind == ItemKind::Pickup) {
    const Star& s = level.star[i];
    // A pickup reports no swing, and SetMotion drops any swing values given for one.
    return ItemMotion{V(s.speed), s.timeMoving, 0, 0};
  }
  return std::nullopt;
}

void SetMotion(Level& level, const ItemRef& item, const ItemMotion& m) {
  if (!Exists(level, item)) return;
  const size_t i = static_cast<size_t>(item.index);
  if (item.kind == ItemKind::Platform) {
    Platform& p = level.platform[i];
    p.speed = D(m.offset);
    p.timeMoving = m.seconds;
    p.maxRotate = m.swing;
    p.speedRotate = m.swingSeconds;
  } else if (item.kind == ItemKind::Pickup) {
    Star& s = level.star[i];
    s.speed = D(m.offset);
    s.timeMoving = m.seconds;
  }
}

std::vector<PaletteEntry> Palette(const std::vector<std::vector<int>>& bottleVariants) {
  std::vector<PaletteEntry> entries;
  for (const BottleKindList& list : kBottleKindLists) {
    // The outer vector is indexed by the numeric value of the kind. A kind beyond its end gets the
    // single variant 0, while a kind with an empty inner list gets no entry at all.
    const size_t k = static_cast<size_t>(list.kind);
    const std::vector<int> variants = k < bottleVariants.size() ? bottleVariants[k] : std::vector<int>{0};
    for (int variant : variants) {
      PaletteEntry e;
      // The number appears only where there is a choice: variants 0 and 1 are labelled with 1 and
      // 2 after the word, a lone variant with the word alone.
      e.label = std::string(list.word) + (variants.size() > 1 ? " " + std::to_string(variant + 1) : "");
      e.kind = ItemKind::Bottle;
      e.bottle = list.kind;
      e.variant = variant;
      entries.push_back(e);
    }
  }
  // Star and gem share one item kind and one list; only the last field, isStar, tells them apart.
  PaletteEntry star{"star", ItemKind::Pickup, BottleKind::Wine, 0, true};
  PaletteEntry gem{"gem", ItemKind::Pickup, BottleKind::Wine, 0, false};
  entries.push_back(star);
  entries.push_back(gem);
  entries.push_back({"platform", ItemKind::Platform});
  entries.push_back({"teleport", ItemKind::TeleportIn});
  entries.push_back({"wind", ItemKind::Wind});
  entries.push_back({"gate", ItemKind::Gate});
  entries.push_back({"bouncy", ItemKind::Bouncy});
  return entries;
}

// Appends the record at the end of its list, so existing refs keep their meaning, and returns a
// ref to the new last index.
ItemRef AddItem(Level& level, const PaletteEntry& entry, engine::Vec2 at) {
  switch (entry.kind) {
    case ItemKind::Bottle: {
      const BottleSizes sizes = DefaultSizes(entry.bottle);
      Bottle b;
      b.type = entry.variant;
      // Filled by position, so it depends on the order of the fields in the lid's type: the sixth
      // and seventh values are the drawn width and height.
      b.lid = {1, 1, 1, 0, 0, sizes.lid.x, sizes.lid.y, 0, 0, 0};
      b.bottleBody.r = b.bottleBody.g = b.bottleBody.b = 1;
      b.bottleBody.x = at.x;
      b.bottleBody.y = at.y;
      b.bottleBody.scaleX = sizes.body.x;
      b.bottleBody.scaleY = sizes.body.y;
      std::vector<Bottle>& list = BottlesOf(level, entry.bottle);
      list.push_back(b);
      return {ItemKind::Bottle, entry.bottle, static_cast<int>(list.size()) - 1};
    }
    case ItemKind::Pickup: {
      Star s;
      s.isStar = entry.isStar;
      s.x = at.x;
      s.y = at.y;
      s.scaleX = s.scaleY = 0.9f;
      level.star.push_back(s);
      return {ItemKind::Pickup, BottleKind::Wine, static_cast<int>(level.star.size()) - 1};
    }
    case ItemKind::Platform: {
      Platform p;
      p.x = at.x;
      p.y = at.y;
      p.scaleX = 3;
      p.scaleY = 0.5f;
      level.platform.push_back(p);
      return {ItemKind::Platform, BottleKind::Wine, static_cast<int>(level.platform.size()) - 1};
    }
    case ItemKind::TeleportIn:
    case ItemKind::TeleportOut: {
      TeleportObjectData t;
      // The ends are put 3 units apart around the tap: at (2, 5) they land on (0.5, 5) and (3.5,
      // 5). The ref returned is the input end, whichever end the entry named.
      t.inputObject.postition = D(at + engine::Vec2{-1.5f, 0});
      t.outputObject.postition = D(at + engine::Vec2{1.5f, 0});
      level.teleport.push_back(t);
      return {ItemKind::TeleportIn, BottleKind::Wine, static_cast<int>(level.teleport.size()) - 1};
    }
    case ItemKind::Wind: {
      WindData w;
      w.position = D(at);
      w.scale = {1.2f, 1.4f};
      w.rotate = {0, 0, 90};
      level.winds.push_back(w);
      return {ItemKind::Wind, BottleKind::Wine, static_cast<int>(level.winds.size()) - 1};
    }
    case ItemKind::Gate:
    case ItemKind::GateButton: {
      GateData g;
      g.gateTransform = Placed(at, {1, 1});
      g.buttonTransform = Placed(at + engine::Vec2{2, -2}, {1, 1});
      // The door does not take its position from the tap. No ItemKind refers to it, so PoseOf and
      // SetPose never reach this transform.
      g.doorTransform = Placed({0, 0}, {2, 1}, 90);
      level.gates.push_back(g);
      return {ItemKind::Gate, BottleKind::Wine, static_cast<int>(level.gates.size()) - 1};
    }
    case ItemKind::Bouncy: {
      BouncyWallData b;
      b.transform = Placed(at, {1.6f, 1}, 90);
      level.bouncies.push_back(b);
      return {ItemKind::Bouncy, BottleKind::Wine, static_cast<int>(level.bouncies.size()) - 1};
    }
  }
  // Reached only by a kind outside the cases above; the level is unchanged, and the default ref
  // names the first wine bottle, whether or not there is one.
  return {};
}

}  // namespace capshot
