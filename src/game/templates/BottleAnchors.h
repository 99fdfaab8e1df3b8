#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace capshot {

// Where the parts of one bottle's art sit, read from assets/art/bottles/anchors.json and turned into
// scene units in the body's frame (origin at the body's centre, y up; 100 art units = 1 scene unit).
struct BottleArt {
  struct Box {
    engine::Vec2 centre;  // scene units from the body's centre
    engine::Vec2 size;    // scene units
  };
  struct Shard {
    std::string file;  // art name under "bottles/"
    Box box;
    std::vector<engine::Vec2> outline;  // about the shard's centre, scene units
  };

  std::string folder;  // "wine_0", "coke_left", ...
  std::string kind;    // "wine", ...
  engine::Vec2 bodySize;
  std::vector<engine::Vec2> silhouette;  // body outline
  Box lid;
  Box face;
  Box liquid;   // the liquid at rest
  Box surface;  // the surface band at rest
  engine::Vec2 neck;
  std::optional<engine::Vec2> nozzle;  // spray bottles
  Box neckRing;
  bool liquidVisible = true;
  std::vector<Shard> shards;

  // A point of the art (top-left origin, y down) in the body's frame.
  engine::Vec2 ToBody(engine::Vec2 art) const;
  // The lid's collider: its rectangle, cut off just above the body so a launched lid starts clear
  // of its own bottle.
  std::vector<engine::Vec2> LidOutline() const;
};

// The table of every bottle's art. Loaded once per art folder; a missing or unreadable file is logged
// and gives an empty table (templates then fall back to plain boxes from the sprites' sizes).
class BottleAnchors {
 public:
  static const BottleAnchors& Get(const std::string& artRoot);
  static BottleAnchors Parse(const std::string& text);
  const BottleArt* Find(const std::string& folder) const;
  bool empty() const { return bottles_.empty(); }

 private:
  std::map<std::string, BottleArt> bottles_;
};

}  // namespace capshot
