#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/Life.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/World.h"
#include "engine/ui/CallbackList.h"

namespace engine {

class Component;
class GameObject;

// The objects under a point of the scene, in any order (the app connects it to the physics layer's
// point query). The router puts the topmost first.
using WorldPicker = std::function<std::vector<GameObject*>(Vec2 worldPoint)>;

// Routes the device's pointer events to components, once a frame before anything else runs.
//
// A press goes to the topmost UI graphic under it (raycast in reverse drawing order over graphics
// that take hits), and only when no UI is hit to the topmost world object the picker reports
// (ordered by sorting layer, sorting order, then hierarchy). From the object hit, each kind of
// event bubbles up the parent chain to the first object with a component that wants it.
//
// A press that moves more than 10 reference pixels (kDragThreshold canvas units, so the same
// finger travel on every screen) becomes a drag: OnBeginDrag, OnDrag per move, OnEndDrag on
// release, and no click. A release without a drag over the pressed object is a click. When a drag
// is taken by a different object than the press (a scroll view around a button), the press is
// released first.
//
// Back presses (Android back, Escape or Backspace on the desktop) are counted per frame and told
// to the BackKeyPressed listeners, unless a back-key taker (a screen above everything, like a
// full-screen ad) takes them first.
class InputRouter : public ISystem {
 public:
  static constexpr float kDragThreshold = 10;  // reference pixels

  explicit InputRouter(World& world) : world_(world) {}

  void OnFrameBegin() override;

  void SetWorldPicker(WorldPicker picker) { picker_ = std::move(picker); }
  // A picker over sprite bounds, for scenes without physics (tools, tests).
  static WorldPicker SpriteBoundsPicker(World& world);

  // While disabled, pointer events are dropped (back presses are still counted).
  void SetEnabled(bool on);
  bool enabled() const { return enabled_; }

  CallbackList<>& BackKeyPressed() { return backListeners_; }
  // A taker is asked about each back press before the listeners, the latest added first; one that
  // answers true has taken the press and nobody else hears of it. Dropped once `owner` is destroyed.
  using BackKeyTaker = std::function<bool()>;
  void AddBackKeyTaker(BackKeyTaker taker, LifeToken owner);
  int backPressesThisFrame() const { return backPresses_; }
  bool BackPressedThisFrame() const { return backPresses_ > 0; }

  // Screen pixels the finger must travel for a drag on the current screen.
  float DragThresholdPixels() const;
  // The UI object hit at a screen point (nullptr when no UI is there).
  GameObject* RaycastUi(Vec2 screen);
  bool IsPointerOverUi(Vec2 screen) { return RaycastUi(screen) != nullptr; }
  // World objects under a screen point, topmost first.
  std::vector<GameObject*> PickWorld(Vec2 screen);
  bool IsPressed(int pointerId) const { return presses_.count(pointerId) != 0; }

 private:
  struct Press {
    int pointerId = 0;
    bool ui = false;
    Vec2 pressPosition;
    Vec2 lastPosition;
    Ref<GameObject> hit;
    Ref<GameObject> pressHandler;
    Ref<GameObject> dragHandler;
    bool dragging = false;
    bool eligibleForClick = true;
  };
  using Hook = void (Component::*)(const PointerEvent&);

  void Down(int id, Vec2 screen);
  void Move(int id, Vec2 screen);
  void Up(int id, Vec2 screen);
  void Cancel(Press& press, Vec2 screen);
  PointerEvent MakeEvent(const Press& press, Vec2 screen) const;
  static GameObject* FindHandler(GameObject* from, uint32_t events);
  static bool Takes(Component& c, uint32_t events);
  void Dispatch(GameObject* handler, uint32_t event, Hook hook, const PointerEvent& e);
  // The object under the point and whether it is UI.
  GameObject* HitAt(Vec2 screen, bool& ui, uint32_t wanted);

  World& world_;
  WorldPicker picker_;
  bool enabled_ = true;
  std::map<int, Press> presses_;
  CallbackList<> backListeners_;
  struct Taker {
    BackKeyTaker takes;
    LifeToken owner;
  };
  std::vector<Taker> backTakers_;
  bool TakeBackPress();
  int backPresses_ = 0;
};

}  // namespace engine
