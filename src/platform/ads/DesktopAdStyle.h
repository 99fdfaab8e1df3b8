#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace platform {

// Building blocks of the desktop ad screens, in the game's art style (assets/art/ui).
struct DesktopAdStyle {
  static constexpr const char* kInk = "#2b2340";  // the art's outline colour, for text on light panels

  static engine::Color Hex(const char* hex);
  // Nine-slice borders of the panel and button art, registered once per world unless already set.
  static void RegisterArt();

  // A UI element under parent, anchored at `anchor` (normalised) with its pivot there too.
  static engine::RectTransform* Element(const std::string& name, engine::GameObject& parent,
                                        engine::Vec2 size, engine::Vec2 position = {},
                                        engine::Vec2 anchor = {0.5f, 0.5f});
  // Fills the parent.
  static engine::RectTransform* Stretched(const std::string& name, engine::GameObject& parent);
  // An image of a piece of art (sliced when `sliced`), not taking presses unless `raycast`.
  static engine::Image* Picture(const std::string& name, engine::GameObject& parent, const std::string& art,
                                engine::Vec2 size, engine::Vec2 position = {}, bool sliced = false,
                                bool raycast = false);
  static engine::Text* Label(const std::string& name, engine::GameObject& parent, const std::string& text,
                             int fontSize, engine::Color color, engine::Vec2 size, engine::Vec2 position = {},
                             bool bold = false,
                             engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
};

}  // namespace platform
