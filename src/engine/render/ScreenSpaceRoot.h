#pragma once

namespace engine {

// Marks a component whose object roots a subtree drawn in screen space (a UI canvas): the world
// pass skips that subtree and a render layer draws it instead.
class ScreenSpaceRoot {
 public:
  virtual ~ScreenSpaceRoot() = default;
};

}  // namespace engine
