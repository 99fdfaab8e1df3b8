#pragma once

#include <functional>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace capshot {

class PopupController;
class SettingManager;

// The panels the home screen and the play area share, built on a canvas: the settings panel (with its
// language list), the rate panel and the message popup.
struct ShellPanels {
  // A shade over the whole canvas and the settings card; `onClose` is the close button's binding.
  static SettingManager* BuildSettings(engine::GameObject* canvas, std::function<void()> onClose);
  // The rate panel: five stars, then the thank-you; `onClose` hides it.
  static engine::GameObject* BuildRate(engine::GameObject* canvas, std::function<void()> onClose);
  // The message popup over every screen, on a canvas of its own.
  static PopupController* BuildMessagePopup(engine::World& world);
};

}  // namespace capshot
