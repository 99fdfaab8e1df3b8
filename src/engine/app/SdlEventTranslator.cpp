/*
 * Feeds SDL events to the world as pointer events, text, editing keys, back presses and pause,
 * focus or quit calls. Handle converts each pointer position with the sizes last given to
 * SetLayout, so those must follow the window. Mouse and fingers share one set of pointer ids, and
 * held_ records where each pressed pointer was last seen so that ReleaseAll can end it. Once quit_
 * is set, later events are ignored.
 */
#include "engine/app/SdlEventTranslator.h"

#include <algorithm>

#include "engine/app/Letterbox.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/TextEntry.h"

namespace engine {

namespace {
// FreePointerId can also give 0 to a finger, so the mouse must check held_ before pressing.
constexpr int kMousePointerId = 0;

// The editing keys a focused text box takes; Ctrl (Cmd on a Mac) with A, C, X, V.
EditKey EditKeyOf(const SDL_Keysym& k) {
  // Without the modifier the letter keys give None, and the typed character arrives through
  // SDL_TEXTINPUT instead.
  const bool command = (k.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
  switch (k.sym) {
    case SDLK_BACKSPACE:
      return EditKey::Backspace;
    case SDLK_DELETE:
      return EditKey::Delete;
    case SDLK_LEFT:
      return EditKey::Left;
    case SDLK_RIGHT:
      return EditKey::Right;
    case SDLK_HOME:
      return EditKey::Home;
    case SDLK_END:
      return EditKey::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return EditKey::Enter;
    case SDLK_a:
      return command ? EditKey::SelectAll : EditKey::None;
    case SDLK_c:
      return command ? EditKey::Copy : EditKey::None;
    case SDLK_x:
      return command ? EditKey::Cut : EditKey::None;
    case SDLK_v:
      return command ? EditKey::Paste : EditKey::None;
    default:
      return EditKey::None;
  }
}
}  // namespace

SdlEventTranslator::SdlEventTranslator(World& world) : world_(world) {}

// Sizes are kept at 1 or more because FromWindow divides by the window size.
void SdlEventTranslator::SetLayout(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  windowWidth_ = std::max(windowWidth, 1);
  windowHeight_ = std::max(windowHeight, 1);
  drawableWidth_ = std::max(drawableWidth, 1);
  drawableHeight_ = std::max(drawableHeight, 1);
  area_ = Letterbox::GameArea(drawableWidth_, drawableHeight_);
}

// Scales window units to drawable pixels, then subtracts the game area's origin. With a 960x540
// window, a 1920x1080 drawable and the area at x = 656, a click at x = 480 becomes 960 - 656 =
// 304.
Vec2 SdlEventTranslator::FromWindow(float x, float y) const {
  const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
  return {x * sx - static_cast<float>(area_.x), y * sy - static_cast<float>(area_.y)};
}

// SDL gives finger positions as fractions of the window, so the drawable size alone scales them.
Vec2 SdlEventTranslator::FromNormalized(float x, float y) const {
  return {x * static_cast<float>(drawableWidth_) - static_cast<float>(area_.x),
          y * static_cast<float>(drawableHeight_) - static_cast<float>(area_.y)};
}

// Expects a point already relative to the area. The right and bottom edges are outside.
bool SdlEventTranslator::InArea(Vec2 p) const {
  return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(area_.w) && p.y < static_cast<float>(area_.h);
}

// Gives the lowest id not held: with 0 and 2 down, the next finger gets 1.
int SdlEventTranslator::FreePointerId() const {
  int id = 0;
  while (held_.count(id)) ++id;
  return id;
}

void SdlEventTranslator::Press(int id, Vec2 p) {
  held_[id] = p;
  world_.input().PushPointer(RawPointerEvent{RawPointerEvent::Type::Down, id, p});
}

// Sends each Up at the pointer's last known position. With the finger map empty and mouseDown_
// false, later moves and releases of those same presses are ignored until a new press.
void SdlEventTranslator::ReleaseAll() {
  for (const auto& [id, at] : held_)
    world_.input().PushPointer(RawPointerEvent{RawPointerEvent::Type::Up, id, at});
  held_.clear();
  fingerIds_.clear();
  mouseDown_ = false;
}

// The releases are queued before the world hears of the pause.
void SdlEventTranslator::SetPaused(bool paused) {
  if (paused == paused_ || quit_) return;
  if (paused) ReleaseAll();
  paused_ = paused;
  world_.SendPause(paused);
}

// Focus is tracked apart from pause: losing focus releases the pointers but does not pause.
void SdlEventTranslator::SetFocused(bool focused) {
  if (focused == focused_ || quit_) return;
  if (!focused) ReleaseAll();
  focused_ = focused;
  world_.SendFocus(focused);
}

void SdlEventTranslator::DeliverClose() {
  if (quit_) return;
  // Must come before quit_ is set, because SetPaused does nothing after that. If already paused,
  // no second pause is sent.
  SetPaused(true);
  quit_ = true;
  world_.SendQuit();
}

bool SdlEventTranslator::Handle(const SDL_Event& e) {
  using Type = RawPointerEvent::Type;
  if (quit_) return false;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report a touch as a mouse event, marked SDL_TOUCH_MOUSEID. Dropping those
      // keeps one finger from pressing twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
      if (held_.count(kMousePointerId)) break;  // a finger holds the id
      {
        const Vec2 p = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (!InArea(p)) break;
        mouseDown_ = true;
        mouseAt_ = p;
        Press(kMousePointerId, p);
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      // Only the press is checked against the area. A drag may leave it, so moves and releases can
      // carry negative or too large coordinates.
      mouseAt_ = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      held_[kMousePointerId] = mouseAt_;
      world_.input().PushPointer(RawPointerEvent{Type::Move, kMousePointerId, mouseAt_});
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      mouseAt_ = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      held_.erase(kMousePointerId);
      world_.input().PushPointer(RawPointerEvent{Type::Up, kMousePointerId, mouseAt_});
      break;

    case SDL_FINGERDOWN: {
      // The reverse case: touches that SDL makes from the mouse are dropped, as the mouse events
      // already cover them.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || fingerIds_.count(e.tfinger.fingerId)) break;
      const Vec2 p = FromNormalized(e.tfinger.x, e.tfinger.y);
      if (!InArea(p)) break;
      const int id = FreePointerId();
      fingerIds_[e.tfinger.fingerId] = id;
      Press(id, p);
      break;
    }
    case SDL_FINGERMOTION: {
      // A finger is missing from the map if its press was ignored or ReleaseAll has already ended
      // it.
      auto it = fingerIds_.find(e.tfinger.fingerId);
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || it == fingerIds_.end()) break;
      const Vec2 p = FromNormalized(e.tfinger.x, e.tfinger.y);
      held_[it->second] = p;
      world_.input().PushPointer(RawPointerEvent{Type::Move, it->second, p});
      break;
    }
    case SDL_FINGERUP: {
      auto it = fingerIds_.find(e.tfinger.fingerId);
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || it == fingerIds_.end()) break;
      const Vec2 p = FromNormalized(e.tfinger.x, e.tfinger.y);
      // Copied first, because erasing the entry invalidates the iterator.
      const int id = it->second;
      fingerIds_.erase(it);
      held_.erase(id);
      world_.input().PushPointer(RawPointerEvent{Type::Up, id, p});
      break;
    }

    case SDL_TEXTINPUT:
      TextEntry::Of(world_).PushText(e.text.text);
      break;

    case SDL_KEYDOWN:
      // While a text box has the keyboard, Backspace and the arrows edit it (held keys repeat).
      if (TextEntry& entry = TextEntry::Of(world_); entry.active()) {
        const EditKey key = EditKeyOf(e.key.keysym);
        // Keys the box does not edit with fall through, so Escape is still a back press while
        // typing.
        if (key != EditKey::None) {
          entry.PushKey(key, (e.key.keysym.mod & KMOD_SHIFT) != 0);
          break;
        }
      }
      // Checked after the text box, so a held Backspace keeps deleting there but counts as a
      // single back press elsewhere.
      if (e.key.repeat) break;
      if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE ||
          e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
        world_.input().PushBack();
      break;

    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SetFocused(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          SetFocused(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          SetPaused(true);
          break;
        // Either event ends a pause; SetPaused ignores it when the app is not paused.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          SetPaused(false);
          break;
        // Closing the last window makes SDL send SDL_QUIT as well; quit_ keeps the second from
        // being delivered.
        case SDL_WINDOWEVENT_CLOSE:
          DeliverClose();
          break;
        default:
          break;
      }
      break;

    case SDL_APP_WILLENTERBACKGROUND:
      SetPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SetPaused(false);
      break;
    case SDL_APP_LOWMEMORY:
      Log(LogLevel::Warning, "[App]", "the system is low on memory");
      break;
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      DeliverClose();
      break;

    case SDL_RENDER_DEVICE_RESET:
    case SDL_RENDER_TARGETS_RESET:
      if (onRenderDeviceReset) onRenderDeviceReset();
      break;
    default:
      break;
  }
  // False already for the event that caused the quit, so the caller can stop at once.
  return !quit_;
}

}  // namespace engine
