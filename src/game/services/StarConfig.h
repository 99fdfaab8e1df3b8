#pragma once

namespace capshot {

// Stars needed to pass one level, and the level file it plays.
struct StarConfig {
  int position = -1;
  int LevelName = 0;
  int Stars = 3;

  template <class V>
  void Fields(V& v) {
    v("position", position);
    v("LevelName", LevelName);
    v("Stars", Stars);
  }
};

}  // namespace capshot
