#pragma once

#include "engine/core/Math.h"
#include "game/looks/ItemData.h"

namespace capshot {

// A colour stored as its four float channels.
struct BottleColor {
  float r = 0, g = 1, b = 0, a = 1;

  engine::Color ToColor() const { return {r, g, b, a}; }

  template <class V>
  void Fields(V& v) {
    v("r", r);
    v("g", g);
    v("b", b);
    v("a", a);
  }
};

// The look one bottle kind wears. Face and colour are copies of catalogue entries, not references.
struct BottleSaveData {
  BottleColor bottleColor;  // kept for the saved format; not used for drawing
  FaceData faceData;
  ColorData colorData;
  int faceID = 0;       // kept for the saved format; never read
  int bottleID = -1;    // position of the record; -1 when not set
  int bottleType = -1;  // the bottle kind it dresses; -1 when not set

  template <class V>
  void Fields(V& v) {
    v("bottleColor", bottleColor);
    v("faceData", faceData);
    v("colorData", colorData);
    v("faceID", faceID);
    v("bottleID", bottleID);
    v("bottleType", bottleType);
  }
};

}  // namespace capshot
