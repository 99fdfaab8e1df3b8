#pragma once

#include <SDL.h>

#include <functional>
#include <map>

#include "engine/app/AppContext.h"
#include "engine/core/Math.h"

namespace engine {

class World;

// Turns SDL's events into what the game sees, the same on a desktop and on a phone:
// - mouse (left button) and touch fingers become one kind of pointer, in pixels of the game area; a
//   press on the bars beside the game is ignored, and hover without a press is not delivered;
// - Escape, Backspace and the phone's back key (SDL_SCANCODE_AC_BACK) are back presses;
// - focus gained/lost -> SendFocus; minimise/restore and the phone's background/foreground -> SendPause;
// - closing the window (or the system ending the app) delivers pause, then quit.
// Pause and focus are delivered on changes only, and presses still held are released when the app
// loses focus or pauses, so no pointer stays stuck down.
class SdlEventTranslator {
 public:
  explicit SdlEventTranslator(World& world);

  // Window size in SDL's window units and the drawable size in pixels (they differ on high-DPI screens).
  void SetLayout(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  const PixelRect& gameArea() const { return area_; }

  // Handles one event. False once the app has been told to quit.
  bool Handle(const SDL_Event& event);
  // Delivers pause (if not already paused) and then quit, once.
  void DeliverClose();

  bool quit() const { return quit_; }
  bool paused() const { return paused_; }
  bool focused() const { return focused_; }

  std::function<void()> onRenderDeviceReset;

 private:
  Vec2 FromWindow(float x, float y) const;
  Vec2 FromNormalized(float x, float y) const;
  bool InArea(Vec2 p) const;
  int FreePointerId() const;
  void Press(int id, Vec2 p);
  void SetPaused(bool paused);
  void SetFocused(bool focused);
  void ReleaseAll();

  World& world_;
  int windowWidth_ = 540, windowHeight_ = 960;
  int drawableWidth_ = 540, drawableHeight_ = 960;
  PixelRect area_{0, 0, 540, 960};
  bool mouseDown_ = false;
  Vec2 mouseAt_;
  std::map<SDL_FingerID, int> fingerIds_;
  std::map<int, Vec2> held_;  // pointer id -> last position
  bool paused_ = false;
  bool focused_ = true;
  bool quit_ = false;
};

}  // namespace engine
