/*
 * Builds a small physics scene and handles its touches, counting and limits. Build registers the
 * templates, instantiates the camera, level pieces, canvas and zone, then wires the button and the
 * label by finding the canvas children by name. Bodies, whether from the opening handful or the
 * button, go through SpawnBody, which names them, colours the boxes and keeps the list that bounds
 * their number. Touches reach DemoBody, which steers its rigidbody by setting velocities, while
 * the zone recognises bodies by that same component and writes its count to the label.
 */
#include "demo/DemoScene.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace capshot {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Nine-slice insets of the art used here (left, bottom, right, top, in the files' pixels).
constexpr engine::SpriteBorder kPlatformBorder{16, 22, 16, 18};
constexpr engine::SpriteBorder kButtonBorder{28, 34, 28, 30};

constexpr Color kOutline{0.169f, 0.137f, 0.251f, 1};  // the art's outline colour, #2b2340
// Mostly transparent, so the background stays visible through the zone.
constexpr Color kZoneColor{0.36f, 0.85f, 0.45f, 0.35f};
constexpr std::array<Color, 4> kBoxColors{{
    {0.94f, 0.27f, 0.27f, 1},  // red
    {0.25f, 0.55f, 0.95f, 1},  // blue
    {1.00f, 0.62f, 0.16f, 1},  // orange
    {0.62f, 0.36f, 0.90f, 1},  // violet
}};

// Sorting orders: background, then level pieces, then bodies in front.
constexpr int kBackgroundOrder = -100;
constexpr int kZoneOrder = -10;
constexpr int kPlatformOrder = 0;
constexpr int kBodyOrder = 10;

// The floor sits above the drop button; the walls rise from it to above the drop row.
constexpr float kFloorY = -5.0f;
constexpr float kWallTop = 6.8f;

// Where bodies come from: a row above the slope's high end, one slot after another.
constexpr Vec2 kDropOrigin{-3.3f, 6.4f};
// Four slots 0.55 apart put the drops at x = -3.3, -2.75, -2.2 and -1.65.
constexpr float kDropStep = 0.55f;
constexpr int kDropSlots = 4;

// The canvas layout (reference pixels of 1080 x 1920).
constexpr Vec2 kLabelSize{900, 120};
constexpr float kLabelTop = 70;
constexpr Vec2 kButtonSize{440, 150};
constexpr float kButtonBottom = 120;

// A little bounce so balls roll off the slope lively; boxes still slide on it.
engine::PhysicsMaterialPtr BodyMaterial() { return std::make_shared<engine::PhysicsMaterial2D>(0.2f, 0.15f); }

// Sets the drawn size and the collider together, so that what is seen is what bodies hit. Sizing
// only one of them would leave an invisible edge or a visible gap.
void SetPlatformSize(GameObject& platform, Vec2 size) {
  if (auto* sprite = platform.GetComponent<engine::SpriteRenderer>()) sprite->SetSize(size);
  if (auto* box = platform.GetComponent<engine::BoxCollider2D>()) box->SetSize(size);
}

// Like the other Build functions registered as templates, it creates the object under the given
// parent and returns the topmost one.
GameObject* BuildCamera(engine::Scene& scene, GameObject* parent) {
  GameObject* object = scene.CreateObject("Main Camera", parent);
  object->SetTag("MainCamera");
  auto* camera = object->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(DemoScene::kCameraSize);
  camera->SetBackgroundColor({0.54f, 0.84f, 1.0f, 1});
  // The sky behind everything, as tall as the view and wide enough for any phone.
  GameObject* sky = scene.CreateObject("Background", object);
  auto* sprite = sky->AddComponent<engine::SpriteRenderer>();
  sprite->SetSprite(engine::Sprite::Art("backgrounds/bg_gradient"));
  // The orthographic size is half the view's height, so 8 gives a view 16 high and, at 9:16, 9
  // wide. The margins make the sky 10.8 by 16.32.
  sprite->SetSize({DemoScene::kCameraSize * 2 * 9.0f / 16.0f * 1.2f, DemoScene::kCameraSize * 2 * 1.02f});
  sprite->SetSortingOrder(kBackgroundOrder);
  return object;
}

// Drawn size and collider share kBoxSize. The art is the tintable one because SpawnBody colours
// each box afterwards.
GameObject* BuildBox(engine::Scene& scene, GameObject* parent) {
  GameObject* object = scene.CreateObject("Box", parent);
  auto* sprite = object->AddComponent<engine::SpriteRenderer>();
  sprite->SetSprite(engine::Sprite::Art("objects/platform_tint").SetBorder(kPlatformBorder));
  sprite->SetDrawMode(engine::SpriteDrawMode::Sliced);
  sprite->SetSize({DemoScene::kBoxSize, DemoScene::kBoxSize});
  sprite->SetSortingOrder(kBodyOrder);
  auto* body = object->AddComponent<engine::Rigidbody2D>();
  body->SetMass(1.0f);
  auto* collider = object->AddComponent<engine::BoxCollider2D>();
  collider->SetSize({DemoScene::kBoxSize, DemoScene::kBoxSize});
  collider->SetSharedMaterial(BodyMaterial());
  // Besides handling touches, this component is what the trigger zone looks for; a body without it
  // would not be counted.
  object->AddComponent<DemoBody>();
  return object;
}

GameObject* BuildBall(engine::Scene& scene, GameObject* parent) {
  GameObject* object = scene.CreateObject("Ball", parent);
  auto* sprite = object->AddComponent<engine::SpriteRenderer>();
  sprite->SetSprite(engine::Sprite::Art("icons/coin_icon"));
  // The sprite takes a full width, the collider a radius: 0.35 becomes 0.7.
  sprite->SetSize({DemoScene::kBallRadius * 2, DemoScene::kBallRadius * 2});
  sprite->SetSortingOrder(kBodyOrder);
  auto* body = object->AddComponent<engine::Rigidbody2D>();
  body->SetMass(0.6f);
  auto* collider = object->AddComponent<engine::CircleCollider2D>();
  collider->SetRadius(DemoScene::kBallRadius);
  collider->SetSharedMaterial(BodyMaterial());
  object->AddComponent<DemoBody>();
  return object;
}

// A static slab: no body of its own, so its collider stays where it is put.
GameObject* BuildPlatform(engine::Scene& scene, GameObject* parent) {
  GameObject* object = scene.CreateObject("Platform", parent);
  auto* sprite = object->AddComponent<engine::SpriteRenderer>();
  sprite->SetSprite(engine::Sprite::Art("objects/platform").SetBorder(kPlatformBorder));
  sprite->SetDrawMode(engine::SpriteDrawMode::Sliced);
  sprite->SetSortingOrder(kPlatformOrder);
  object->AddComponent<engine::BoxCollider2D>();
  // A stand-by size that gives sprite and collider matching extents; Build sets the real one for
  // each piece.
  SetPlatformSize(*object, {1, 1});
  return object;
}

GameObject* BuildZone(engine::Scene& scene, GameObject* parent) {
  GameObject* object = scene.CreateObject("Trigger Zone", parent);
  auto* sprite = object->AddComponent<engine::SpriteRenderer>();
  sprite->SetSprite(engine::Sprite::Art("objects/platform_tint").SetBorder(kPlatformBorder));
  sprite->SetDrawMode(engine::SpriteDrawMode::Sliced);
  sprite->SetColor(kZoneColor);
  sprite->SetSortingOrder(kZoneOrder);
  auto* collider = object->AddComponent<engine::BoxCollider2D>();
  // As a trigger the collider reports what overlaps it and lets bodies fall through.
  collider->SetTrigger(true);
  SetPlatformSize(*object, DemoScene::kZoneSize);
  object->AddComponent<DemoTriggerZone>();
  return object;
}

// Uses one point as both anchors and pivot, so the size is fixed and the position is an offset
// from that point. With {0.5, 1} and y = -70, the element's top centre lies 70 below the top of
// its parent.
engine::RectTransform* UiElement(engine::Scene& scene, const std::string& name, GameObject* parent,
                                 Vec2 anchor, Vec2 size, Vec2 position) {
  GameObject* object = scene.CreateObject(name, parent);
  auto* rect = object->AddComponent<engine::RectTransform>();
  rect->SetAnchors(anchor, anchor);
  rect->SetPivot(anchor);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return rect;
}

// The canvas with the entry count along the top and the drop button at the bottom.
GameObject* BuildHud(engine::Scene& scene, GameObject* parent) {
  GameObject* object = scene.CreateObject("Canvas", parent);
  object->AddComponent<engine::Canvas>();

  // Build looks up "Entries" and "Drop Button" by these names. Renaming one here alone would leave
  // the label or the button unconnected.
  engine::RectTransform* labelRect =
      UiElement(scene, "Entries", object, {0.5f, 1.0f}, kLabelSize, {0, -kLabelTop});
  auto* label = labelRect->gameObject().AddComponent<engine::Text>();
  label->SetText(DemoTriggerZone::LabelText(0));
  label->SetFontSize(64);
  label->SetBold(true);
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  label->SetColor(kOutline);
  label->SetRaycastTarget(false);

  engine::RectTransform* buttonRect =
      UiElement(scene, "Drop Button", object, {0.5f, 0.0f}, kButtonSize, {0, kButtonBottom});
  auto* image = buttonRect->gameObject().AddComponent<engine::Image>();
  image->SetSprite(engine::Sprite::Art("ui/button_green").SetBorder(kButtonBorder));
  image->SetType(engine::ImageType::Sliced);
  buttonRect->gameObject().AddComponent<engine::Button>();

  engine::RectTransform* captionRect =
      UiElement(scene, "Caption", &buttonRect->gameObject(), {0.5f, 0.5f}, kButtonSize, {0, 6});
  auto* caption = captionRect->gameObject().AddComponent<engine::Text>();
  caption->SetText("Drop");
  caption->SetFontSize(60);
  caption->SetBold(true);
  caption->SetAlignment(engine::TextAnchor::MiddleCenter);
  // The caption is as large as the button and lies over it, so it is kept from being a pointer
  // target itself.
  caption->SetRaycastTarget(false);
  return object;
}

}  // namespace

// --- DemoBody

engine::Rigidbody2D* DemoBody::body() const { return gameObject().GetComponent<engine::Rigidbody2D>(); }

void DemoBody::OnPointerDown(const engine::PointerEvent&) { ++presses_; }

void DemoBody::OnPointerClick(const engine::PointerEvent&) {
  ++clicks_;
  if (engine::Rigidbody2D* rb = body()) {
    // Only the vertical speed is replaced, so the hop is equally strong from rest or in mid-fall
    // and sideways motion carries on.
    rb->SetVelocity({rb->velocity().x, kHopSpeed});
    rb->WakeUp();
  }
}

void DemoBody::OnBeginDrag(const engine::PointerEvent& e) {
  ++drags_;
  dragging_ = true;
  // Kept so that FixedUpdate can repeat the pull between pointer events.
  dragTarget_ = e.worldPosition;
  PullTowards(dragTarget_);
}

void DemoBody::OnDrag(const engine::PointerEvent& e) {
  dragTarget_ = e.worldPosition;
  PullTowards(dragTarget_);
}

// A finger held still keeps the body where it is, against gravity and pushes.
void DemoBody::FixedUpdate() {
  if (dragging_) PullTowards(dragTarget_);
}

// Clearing the flag stops the pulling but leaves the velocity as it was, which is what throws the
// body.
void DemoBody::OnEndDrag(const engine::PointerEvent&) { dragging_ = false; }

// Sets the speed that would cover the remaining distance in kFollowSeconds. A finger 1 unit away
// gives 1 / 0.08 = 12.5 units per second; beyond 2 units the limit of 25 applies.
void DemoBody::PullTowards(Vec2 worldPoint) {
  engine::Rigidbody2D* rb = body();
  if (!rb) return;
  // Velocity rather than a teleport: the body still collides on its way to the finger, and keeps
  // the last pull as its throw when let go.
  Vec2 velocity = (worldPoint - rb->position()) / kFollowSeconds;
  const float speed = velocity.Length();
  // Scaling the whole vector keeps its direction. The division cannot be by zero, since speed is
  // above the limit here.
  if (speed > kMaxDragSpeed) velocity = velocity * (kMaxDragSpeed / speed);
  rb->SetVelocity(velocity);
  rb->WakeUp();
}

// --- DemoTriggerZone

std::string DemoTriggerZone::LabelText(int entries) { return "Entries: " + std::to_string(entries); }

// Shows the current count at once, so a label attached late does not wait for the next entry.
void DemoTriggerZone::SetLabel(engine::Text* label) {
  label_ = label;
  Show();
}

// Counts entries rather than distinct bodies: one that leaves and comes back adds another.
void DemoTriggerZone::OnTriggerEnter2D(engine::Collider2D& other) {
  // Only the demo's bodies count: a platform edge touching the zone is not an entry.
  GameObject* object = &other.gameObject();
  // A collider may belong to a rigidbody on another object, and DemoBody sits beside the
  // rigidbody, so the search moves there first.
  if (engine::Rigidbody2D* rb = other.attachedRigidbody()) object = &rb->gameObject();
  if (!object->GetComponent<DemoBody>()) return;
  ++entries_;
  Show();
}

void DemoTriggerZone::Show() {
  if (engine::Text* label = label_.get()) label->SetText(LabelText(entries_));
}

// --- DemoScene

void DemoScene::RegisterTemplates(engine::World& world) {
  engine::TemplateRegistry& templates = world.templates();
  // The six templates are registered together, so the first one stands for all and a second Build
  // in the same world skips them.
  if (templates.Has(kCameraTemplate)) return;
  templates.Register(kCameraTemplate, BuildCamera);
  templates.Register(kBoxTemplate, BuildBox);
  templates.Register(kBallTemplate, BuildBall);
  templates.Register(kPlatformTemplate, BuildPlatform);
  templates.Register(kZoneTemplate, BuildZone);
  templates.Register(kHudTemplate, BuildHud);
}

DemoScene* DemoScene::Build(engine::World& world) {
  RegisterTemplates(world);
  GameObject* root = world.scene().CreateObject("Demo");
  auto* demo = root->AddComponent<DemoScene>();

  // The camera gets no parent, so unlike the other pieces it does not belong to the "Demo" root.
  if (GameObject* cam = world.Instantiate(kCameraTemplate, nullptr, {0, 0, -10}))
    demo->camera_ = cam->GetComponent<engine::Camera>();

  // The slope falls to the right; walls keep everything on the screen and a floor catches it.
  struct Piece {
    const char* name;
    const char* art;
    Vec2 centre;
    Vec2 size;
    float rotation;
  };
  // Half the width of a 9:16 view: 8 * 9 / 16 = 4.5.
  const float halfWidth = kCameraSize * 9.0f / 16.0f;
  // Each wall is 0.4 wide and centred 0.2 inside the view's edge, so its outer face lies at x =
  // -4.5 or 4.5. From -5 to 6.8 it is 11.8 high with its centre at y = 0.9.
  const Piece pieces[] = {
      {"Slope", "objects/platform", kSlopeCentre, kSlopeSize, kSlopeAngle},
      {"Floor", "objects/platform_stone", {0, kFloorY}, {halfWidth * 2, 0.8f}, 0},
      {"Left Wall",
       "objects/platform_stone",
       {-halfWidth + 0.2f, (kFloorY + kWallTop) / 2},
       {0.4f, kWallTop - kFloorY},
       0},
      {"Right Wall",
       "objects/platform_stone",
       {halfWidth - 0.2f, (kFloorY + kWallTop) / 2},
       {0.4f, kWallTop - kFloorY},
       0},
  };
  for (const Piece& piece : pieces) {
    GameObject* platform = world.Instantiate(kPlatformTemplate, root, {piece.centre, 0}, piece.rotation);
    if (!platform) continue;
    platform->SetName(piece.name);
    if (auto* sprite = platform->GetComponent<engine::SpriteRenderer>())
      sprite->SetSprite(engine::Sprite::Art(piece.art).SetBorder(kPlatformBorder));
    SetPlatformSize(*platform, piece.size);
  }

  // Made before the zone, which needs the label from it.
  GameObject* hud = world.Instantiate(kHudTemplate, root);
  if (GameObject* zoneObject = world.Instantiate(kZoneTemplate, root, {kZoneCentre, 0})) {
    demo->zone_ = zoneObject->GetComponent<DemoTriggerZone>();
    if (hud)
      if (GameObject* label = hud->Find("Entries")) demo->label_ = label->GetComponent<engine::Text>();
    if (demo->zone_) demo->zone_->SetLabel(demo->label_.get());
  }
  if (hud) {
    if (GameObject* button = hud->Find("Drop Button")) demo->button_ = button->GetComponent<engine::Button>();
    // The listener captures a bare pointer to the scene component, so that component's life is
    // passed along to bind the two.
    if (engine::Button* button = demo->button_.get())
      button->onClick().AddListener([demo] { demo->DropBody(); }, demo->life());
  }

  // A first handful, staggered so they land one after another.
  const struct {
    bool ball;
    Vec2 at;
    float rotation;
  } start[] = {
      {false, {-2.8f, 4.2f}, 10}, {true, {-1.9f, 5.0f}, 0},   {false, {-1.0f, 5.8f}, -25},
      {true, {-2.4f, 6.6f}, 0},   {false, {-1.5f, 7.4f}, 40},
  };
  // These count towards the body limit, the names and the box colours, but not towards dropped_.
  // The three boxes take red, blue and orange, so the button's first drop is a violet box, named
  // "Box 5".
  for (const auto& s : start) demo->SpawnBody(s.ball, s.at, s.rotation);
  return demo;
}

GameObject* DemoScene::SpawnBody(bool ball, Vec2 position, float rotation) {
  GameObject* root = &gameObject();
  GameObject* object =
      world().Instantiate(ball ? kBallTemplate : kBoxTemplate, root, {position, 0}, rotation);
  if (!object) return nullptr;
  // Boxes and balls share one running number, so no two bodies of a scene get the same name.
  object->SetName((ball ? "Ball " : "Box ") + std::to_string(spawned_++));
  if (!ball)
    if (auto* sprite = object->GetComponent<engine::SpriteRenderer>())
      sprite->SetColor(kBoxColors[static_cast<size_t>(boxes_++) % kBoxColors.size()]);

  // The order matters: the new body goes to the back, references to destroyed ones are then
  // cleared so they don't use up the limit, and only after that are the oldest removed from the
  // front.
  bodies_.emplace_back(object);
  bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), [](const auto& b) { return !b; }),
                bodies_.end());
  while (static_cast<int>(bodies_.size()) > kMaxBodies) {
    if (GameObject* oldest = bodies_.front().get()) world().scene().Destroy(oldest);
    // Destroying the object does not shorten the list, so the entry has to go too or the loop
    // would not end.
    bodies_.erase(bodies_.begin());
  }
  return object;
}

// Boxes fall on even counts and balls on odd ones. With four slots this gives box, ball, box, ball
// from left to right, then starts over at the first slot. The count advances even when nothing
// could be spawned.
GameObject* DemoScene::DropBody() {
  const int slot = dropped_ % kDropSlots;
  const bool ball = dropped_ % 2 == 1;
  ++dropped_;
  return SpawnBody(ball, {kDropOrigin.x + kDropStep * static_cast<float>(slot), kDropOrigin.y},
                   ball ? 0.0f : 15.0f);
}

// Returns a fresh list of plain pointers, leaving out bodies destroyed since the last spawn. Use
// it at once rather than keep it, as a later spawn may destroy the oldest.
std::vector<GameObject*> DemoScene::bodies() const {
  std::vector<GameObject*> out;
  for (const auto& b : bodies_)
    if (GameObject* o = b.get()) out.push_back(o);
  return out;
}

}  // namespace capshot
