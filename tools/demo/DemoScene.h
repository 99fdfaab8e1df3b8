#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Life.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class Camera;
class Rigidbody2D;
class Text;
class World;
}  // namespace engine

namespace capshot {

class DemoTriggerZone;

// A box or ball of the demonstration scene. A tap makes it hop; a drag holds it under the finger
// and lets it fly on release.
class DemoBody : public engine::Component {
 public:
  static constexpr float kHopSpeed = 5.0f;        // units per second upwards
  static constexpr float kFollowSeconds = 0.08f;  // how fast a dragged body catches the finger
  static constexpr float kMaxDragSpeed = 25.0f;   // units per second

  int presses() const { return presses_; }
  int clicks() const { return clicks_; }
  int drags() const { return drags_; }
  bool dragging() const { return dragging_; }

 protected:
  bool WantsPointer() const override { return true; }
  void FixedUpdate() override;
  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerClick(const engine::PointerEvent& e) override;
  void OnBeginDrag(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnEndDrag(const engine::PointerEvent& e) override;

 private:
  engine::Rigidbody2D* body() const;
  void PullTowards(engine::Vec2 worldPoint);

  int presses_ = 0;
  int clicks_ = 0;
  int drags_ = 0;
  bool dragging_ = false;
  engine::Vec2 dragTarget_;
};

// A trigger area that counts the bodies entering it and shows the count.
class DemoTriggerZone : public engine::Component {
 public:
  int entries() const { return entries_; }
  void SetLabel(engine::Text* label);
  static std::string LabelText(int entries);

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  void Show();

  int entries_ = 0;
  engine::Ref<engine::Text> label_;
};

// The demonstration scene: a camera, boxes and balls falling on a sloped platform between two walls,
// a trigger zone below the slope's low end counting what falls through, and a button that drops
// another body. Everything is made from the templates registered here.
class DemoScene : public engine::Component {
 public:
  // Template names.
  static constexpr const char* kCameraTemplate = "Demo/Camera";
  static constexpr const char* kBoxTemplate = "Demo/Box";
  static constexpr const char* kBallTemplate = "Demo/Ball";
  static constexpr const char* kPlatformTemplate = "Demo/Platform";
  static constexpr const char* kZoneTemplate = "Demo/TriggerZone";
  static constexpr const char* kHudTemplate = "Demo/Hud";

  // Scene layout, in scene units.
  static constexpr float kCameraSize = 8.0f;
  static constexpr float kSlopeAngle = -20.0f;
  static constexpr engine::Vec2 kSlopeCentre{-0.6f, 1.5f};
  static constexpr engine::Vec2 kSlopeSize{6.0f, 0.6f};
  static constexpr engine::Vec2 kZoneCentre{2.95f, -2.6f};
  static constexpr engine::Vec2 kZoneSize{2.3f, 1.6f};
  static constexpr float kBoxSize = 0.8f;
  static constexpr float kBallRadius = 0.35f;
  // Older bodies are removed past this many, so a held-down button cannot fill the scene.
  static constexpr int kMaxBodies = 40;

  // Registers the templates (once per world) and builds the scene.
  static DemoScene* Build(engine::World& world);
  static void RegisterTemplates(engine::World& world);

  // Drops the next body (boxes and balls in turn) from above the slope.
  engine::GameObject* DropBody();

  engine::Camera* camera() const { return camera_.get(); }
  DemoTriggerZone* zone() const { return zone_.get(); }
  engine::Button* dropButton() const { return button_.get(); }
  engine::Text* countLabel() const { return label_.get(); }
  // The bodies still in the scene, oldest first.
  std::vector<engine::GameObject*> bodies() const;
  int dropped() const { return dropped_; }

 private:
  engine::GameObject* SpawnBody(bool ball, engine::Vec2 position, float rotation);

  engine::Ref<engine::Camera> camera_;
  engine::Ref<DemoTriggerZone> zone_;
  engine::Ref<engine::Button> button_;
  engine::Ref<engine::Text> label_;
  std::vector<engine::Ref<engine::GameObject>> bodies_;
  int spawned_ = 0;
  int boxes_ = 0;
  int dropped_ = 0;
};

}  // namespace capshot
