/*
 * Turns the pointer events and back presses queued by the world into calls on components. A down
 * event is tested against the UI first and then the world, and the objects that will handle the
 * press and a drag are stored under its pointer id. Moves and releases go to those stored objects
 * wherever the pointer is by then; a release tests the screen again only to decide on a click.
 * Handlers can destroy objects or disable the router, so targets are held through Ref and checked
 * before use.
 */
#include "engine/ui/InputRouter.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/HierarchyOrder.h"
#include "engine/render/Renderable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerReceiver.h"

namespace engine {

namespace {

// The drawing order a world object is seen in: its own renderer, else one below it, else above.
struct SortKey {
  // Far below ordinary values, so objects without a renderer sort behind the rest.
  int layer = -(1 << 30);
  int order = -(1 << 30);
};

SortKey KeyOf(GameObject& o) {
  Renderable* r = o.GetComponent<Renderable>();
  if (!r) r = o.GetComponentInChildren<Renderable>();
  if (!r) r = o.GetComponentInParent<Renderable>();
  if (!r) return {};
  return {r->sortingLayer(), r->sortingOrder()};
}

}  // namespace

void InputRouter::SetEnabled(bool on) {
  if (!on) {
    std::map<int, Press> ending;
    // Emptied before the handlers run, so whatever they do to presses_ cannot disturb this loop.
    ending.swap(presses_);
    for (auto& [id, press] : ending) Cancel(press, press.lastPosition);
  }
  enabled_ = on;
}

// Scaled like the canvas, so a drag takes the same distance in canvas units at different screen
// sizes.
float InputRouter::DragThresholdPixels() const { return kDragThreshold * Canvas::ScaleFor(world_.screen()); }

WorldPicker InputRouter::SpriteBoundsPicker(World& world) {
  // Holds the world by reference, so the picker must not outlive it. Results may come in any
  // order, since PickWorld sorts them.
  return [&world](Vec2 point) {
    std::vector<GameObject*> out;
    for (SpriteRenderer* sr : world.scene().FindObjectsOfType<SpriteRenderer>())
      if (sr->enabled() && sr->bounds().Contains(point)) out.push_back(&sr->gameObject());
    return out;
  };
}

void InputRouter::OnFrameBegin() {
  // Both queues are emptied even while disabled, so old touches do not replay later. Disabling
  // drops pointer events only; back presses are still handled.
  const std::vector<RawPointerEvent> events = world_.input().DrainPointers();
  backPresses_ = world_.input().DrainBackPresses();
  if (enabled_) {
    for (const RawPointerEvent& e : events) {
      switch (e.type) {
        case RawPointerEvent::Type::Down:
          Down(e.pointerId, e.screen);
          break;
        case RawPointerEvent::Type::Move:
          Move(e.pointerId, e.screen);
          break;
        case RawPointerEvent::Type::Up:
          Up(e.pointerId, e.screen);
          break;
      }
    }
  }
  // Listeners hear only of the presses that no taker claimed.
  for (int i = 0; i < backPresses_; ++i)
    if (!TakeBackPress()) backListeners_.Invoke();
}

void InputRouter::AddBackKeyTaker(BackKeyTaker taker, LifeToken owner) {
  // An entry without a callback or an owner is ignored.
  if (taker && owner) backTakers_.push_back({std::move(taker), std::move(owner)});
}

bool InputRouter::TakeBackPress() {
  std::erase_if(backTakers_, [](const Taker& t) { return !t.owner->alive; });
  // A copy: a taker may add another or destroy its owner while it answers.
  const std::vector<Taker> takers = backTakers_;
  // The newest taker is asked first and the first to return true ends the round. The owner is
  // checked again because a taker asked earlier in this round may have ended it.
  for (auto it = takers.rbegin(); it != takers.rend(); ++it)
    if (it->owner->alive && it->takes()) return true;
  return false;
}

PointerEvent InputRouter::MakeEvent(const Press& press, Vec2 screen) const {
  PointerEvent e;
  e.pointerId = press.pointerId;
  e.screenPosition = screen;
  const Camera* cam = Camera::Main();
  e.worldPosition = cam ? cam->ScreenToWorldPoint(screen) : screen;
  // Measured from the last stored position, so Move must update that only after its events are
  // sent: from (100, 50) to (110, 50) gives (10, 0).
  e.delta = screen - press.lastPosition;
  e.pressPosition = press.pressPosition;
  e.dragging = press.dragging;
  return e;
}

bool InputRouter::Takes(Component& c, uint32_t events) {
  if (!c.IsAlive() || !c.enabled() || !c.WantsPointer()) return false;
  // A PointerReceiver names the events it handles; other components that want the pointer take
  // them all.
  if (auto* r = dynamic_cast<PointerReceiver*>(&c)) return (r->HandledPointerEvents() & events) != 0;
  return true;
}

GameObject* InputRouter::FindHandler(GameObject* from, uint32_t events) {
  // The nearest ancestor wins, so a hit on a child graphic reaches the parent that handles it. A
  // dead object on the way ends the search.
  for (GameObject* o = from; o; o = o->parent()) {
    if (!o->IsAlive()) return nullptr;
    for (const auto& c : o->components())
      if (Takes(*c, events)) return o;
  }
  return nullptr;
}

void InputRouter::Dispatch(GameObject* handler, uint32_t event, Hook hook, const PointerEvent& e) {
  if (!handler || !handler->IsAlive() || !handler->activeInHierarchy()) return;
  // Targets are collected first because a handler may add or remove components. Each is checked
  // again just before its call, and one that throws is logged without stopping the others.
  std::vector<Ref<Component>> targets;
  for (const auto& c : handler->components())
    if (Takes(*c, event)) targets.emplace_back(c.get());
  for (const Ref<Component>& r : targets) {
    Component* c = r.get();
    if (!c || !c->enabled() || !c->gameObject().activeInHierarchy()) continue;
    try {
      (c->*hook)(e);
    } catch (const std::exception& ex) {
      Log(LogLevel::Error, "[Input]", handler->name() + ": pointer handler failed: " + ex.what());
    }
  }
}

GameObject* InputRouter::RaycastUi(Vec2 screen) {
  const std::vector<Canvas*> canvases = Canvas::RootCanvases(world_);
  CanvasTree tree;
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    // Lays each canvas out anew, so hits match where things are now and not where they were last
    // drawn. The last canvas is tried first and the first hit ends the search.
    tree.Build(**it);
    if (std::optional<CanvasTree::Hit> hit = tree.Raycast(screen)) return &hit->graphic->gameObject();
  }
  return nullptr;
}

std::vector<GameObject*> InputRouter::PickWorld(Vec2 screen) {
  std::vector<GameObject*> found;
  if (!picker_) return found;
  const Camera* cam = Camera::Main();
  if (!cam) return found;
  for (GameObject* o : picker_(cam->ScreenToWorldPoint(screen)))
    if (o && o->IsAlive() && o->activeInHierarchy() &&
        std::find(found.begin(), found.end(), o) == found.end())
      found.push_back(o);
  std::vector<std::pair<SortKey, GameObject*>> keyed;
  // Keys are found once per object, sparing the sort repeated searches of the hierarchy.
  for (GameObject* o : found) keyed.emplace_back(KeyOf(*o), o);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    // Front objects come first: layer 1 with order 0 goes ahead of layer 0 with order 9.
    if (a.first.layer != b.first.layer) return a.first.layer > b.first.layer;
    if (a.first.order != b.first.order) return a.first.order > b.first.order;
    return HierarchyBefore(*b.second, *a.second);  // drawn later = on top
  });
  found.clear();
  for (auto& [key, o] : keyed) found.push_back(o);
  return found;
}

GameObject* InputRouter::HitAt(Vec2 screen, bool& ui, uint32_t wanted) {
  // A UI hit ends the search even when nothing handles it, so UI shields the world behind it.
  if (GameObject* u = RaycastUi(screen)) {
    ui = true;
    return u;
  }
  ui = false;
  // The topmost world object that someone answers for; decor in front does not swallow the touch.
  const std::vector<GameObject*> picked = PickWorld(screen);
  for (GameObject* o : picked)
    if (FindHandler(o, wanted)) return o;
  return picked.empty() ? nullptr : picked.front();
}

void InputRouter::Down(int id, Vec2 screen) {
  if (auto it = presses_.find(id); it != presses_.end()) {
    // The release of the last press never came.
    Cancel(it->second, it->second.lastPosition);
    presses_.erase(it);
  }
  Press press;
  press.pointerId = id;
  press.pressPosition = screen;
  press.lastPosition = screen;
  GameObject* hit = HitAt(screen, press.ui, PointerEvents::kAll);
  press.hit = hit;
  // The two handlers are looked up separately and may differ: a button inside a scrolling list can
  // take the press while the list takes the drag.
  press.pressHandler = FindHandler(hit, PointerEvents::kPress);
  press.dragHandler = FindHandler(hit, PointerEvents::kDragAll);
  // Stored before any handler runs, so one that disables the router also cancels this press.
  presses_[id] = press;

  const PointerEvent e = MakeEvent(press, screen);
  // Tells possible drag targets about the press before the down event and before it is known
  // whether a drag will follow.
  if (GameObject* d = press.dragHandler.get())
    for (const auto& c : d->components())
      if (Takes(*c, PointerEvents::kDragAll))
        if (auto* r = dynamic_cast<PointerReceiver*>(c.get())) r->OnInitializePotentialDrag(e);
  Dispatch(press.pressHandler.get(), PointerEvents::kDown, &Component::OnPointerDown, e);
}

void InputRouter::Move(int id, Vec2 screen) {
  auto it = presses_.find(id);
  if (it == presses_.end()) return;
  Press& press = it->second;
  // Once the threshold is passed the click is lost for good, even if the pointer returns to where
  // it started.
  if (!press.dragging && Vec2::Distance(screen, press.pressPosition) > DragThresholdPixels()) {
    press.dragging = true;
    press.eligibleForClick = false;
    GameObject* drag = press.dragHandler.get();
    GameObject* held = press.pressHandler.get();
    if (drag && held && drag != held) {
      // The drag belongs to someone else: let go of the press.
      Dispatch(held, PointerEvents::kUp, &Component::OnPointerUp, MakeEvent(press, screen));
      // Cleared so that the release does not send a second up event. When one object handles both,
      // it keeps the press and gets its up event at the release.
      press.pressHandler.reset();
    }
    Dispatch(drag, PointerEvents::kBeginDrag, &Component::OnBeginDrag, MakeEvent(press, screen));
  }
  if (press.dragging) {
    // The handlers may have ended this press (a disabled router, a new press).
    Dispatch(press.dragHandler.get(), PointerEvents::kDrag, &Component::OnDrag, MakeEvent(press, screen));
  }
  if (auto again = presses_.find(id); again != presses_.end()) again->second.lastPosition = screen;
}

void InputRouter::Up(int id, Vec2 screen) {
  auto it = presses_.find(id);
  if (it == presses_.end()) return;
  // Copied and removed first, so the press is already over when the handlers run and cannot be
  // cancelled as well.
  Press press = it->second;
  presses_.erase(it);
  const PointerEvent e = MakeEvent(press, screen);
  GameObject* held = press.pressHandler.get();
  Dispatch(held, PointerEvents::kUp, &Component::OnPointerUp, e);
  // A click needs the release to land on the held object or a descendant, on the same side of UI
  // and world as the press. The test runs after the up handlers, so it sees what they changed.
  if (press.eligibleForClick && held && held->IsAlive()) {
    bool ui = false;
    GameObject* now = HitAt(screen, ui, PointerEvents::kClick);
    bool over = false;
    for (GameObject* o = now; o && !over; o = o->parent()) over = o == held;
    if (over && ui == press.ui) Dispatch(held, PointerEvents::kClick, &Component::OnPointerClick, e);
  }
  // Comes after the up event. A dragged press sends no click, since Move cleared its eligibility.
  if (press.dragging) Dispatch(press.dragHandler.get(), PointerEvents::kEndDrag, &Component::OnEndDrag, e);
}

// Ends a press as Up does but without a click. The entry in presses_ is left for the caller to
// remove.
void InputRouter::Cancel(Press& press, Vec2 screen) {
  const PointerEvent e = MakeEvent(press, screen);
  Dispatch(press.pressHandler.get(), PointerEvents::kUp, &Component::OnPointerUp, e);
  if (press.dragging) Dispatch(press.dragHandler.get(), PointerEvents::kEndDrag, &Component::OnEndDrag, e);
}

}  // namespace engine
