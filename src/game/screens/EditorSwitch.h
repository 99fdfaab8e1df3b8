#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace engine {
class World;
}

namespace capshot {

// The settings screen's debug switch to the level editor. The editor sits above the screens, so it
// hands its opener in here when the app installs it; the switch shows only where there is an editor.
struct EditorSwitch {
  std::function<void()> open;

  static EditorSwitch& Of(engine::World& world);
};

// Keeps its object shown only while the world has an editor to open.
class ShowWhenEditor : public engine::Component {
 protected:
  void OnEnable() override;
};

}  // namespace capshot
