#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace capshot::ui {

// Small builders for the game's screens, in canvas units of the 1080 x 1920 reference layout.
// Anchors default to the parent's centre.

// The dark ink of the screens' texts on light cards.
constexpr engine::Color kInk{0.17f, 0.14f, 0.25f, 1};
// How far a screen's top bar sits below the top edge.
constexpr float kTopBarMargin = 24;

struct Place {
  engine::Vec2 size{100, 100};
  engine::Vec2 position{};
  engine::Vec2 anchor{0.5f, 0.5f};  // both anchors at one point of the parent
  engine::Vec2 pivot{0.5f, 0.5f};
};

// The nine-slice insets of the sliceable UI art, registered once per world.
void RegisterUiArt();

engine::RectTransform* Element(engine::GameObject* parent, const std::string& name, const Place& place);
// An element covering its parent.
engine::RectTransform* Fill(engine::GameObject* parent, const std::string& name);
engine::Image* Picture(engine::GameObject* parent, const std::string& name, const std::string& art,
                       const Place& place, bool sliced = false);
engine::Image* Tint(engine::GameObject* parent, const std::string& name, engine::Color color,
                    const Place& place);
engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text,
                    int fontSize, const Place& place, engine::Color color = engine::Color::White(),
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A label that shows a localised text, refreshed each time it is shown in the current language.
engine::Text* LocalLabel(engine::GameObject* parent, const std::string& name, const std::string& textId,
                         int fontSize, const Place& place, engine::Color color = engine::Color::White());
// A round icon button ("ui/btn_home" and the like).
engine::Button* IconButton(engine::GameObject* parent, const std::string& name, const std::string& art,
                           const Place& place, std::function<void()> onClick);
// A sliced button with a localised caption.
engine::Button* TextButton(engine::GameObject* parent, const std::string& name, const std::string& art,
                           const std::string& captionId, const Place& place, std::function<void()> onClick);

// The element's rectangle in its canvas's units (y up, origin at the canvas centre), as last laid out.
engine::Rect CanvasRect(const engine::RectTransform& element);
// A rectangle of the scene (a sprite's bounds) as seen through the camera, in the canvas's units.
engine::Rect WorldToCanvasRect(const engine::Rect& world, const engine::Camera& camera,
                               const engine::Canvas& canvas);
engine::Vec2 WorldToCanvasPoint(engine::Vec2 world, const engine::Camera& camera,
                                const engine::Canvas& canvas);
// True when the two rectangles share more than an edge.
bool Overlaps(const engine::Rect& a, const engine::Rect& b);

// Keeps another object shown exactly while a watched one is (a plate behind a caption that the game
// hides and shows on its own).
class ShowWith : public engine::Component {
 public:
  engine::GameObject* watched = nullptr;
  engine::GameObject* follower = nullptr;

 protected:
  void LateUpdate() override;
};

}  // namespace capshot::ui
