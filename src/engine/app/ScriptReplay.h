#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {

// One line of a replay script.
struct ScriptAction {
  enum class Kind { Tap, Down, Move, Up, Drag, Back };
  double time = 0;  // seconds since start on the world clock (unscaled)
  Kind kind = Kind::Tap;
  bool worldPoints = false;  // the "...w" forms: coordinates are world units, converted by the camera
  Vec2 from;                 // the point (or the start of a drag)
  Vec2 to;                   // the end of a drag
  double duration = 0;       // drag length in seconds
  int line = 0;
};

struct ScriptParseResult {
  bool ok = false;
  std::vector<ScriptAction> actions;  // in time order (lines with equal times keep their order)
  std::string error;                  // "name:line: reason"
  int errorLine = 0;
};

// Timed pointer actions replayed onto world.input(), headless or windowed. One action a line:
//   0.5 tap 270 480             press and release (the release comes one frame later)
//   1.0 down 100 200 / 1.1 move 120 200 / 1.2 up 120 200
//   2.0 drag 100 200 300 200 0.3   press at the first point, move every frame, release at the second
//   3.0 back                    the phone's back key
//   4.0 tapw 1.5 -2             any pointer action with a "w" suffix takes world coordinates
// Pixels are of the 540x960 reference window and are scaled to the real game area; '#' starts a comment.
class ScriptReplay {
 public:
  static constexpr float kReferenceWidth = 540.0f;
  static constexpr float kReferenceHeight = 960.0f;

  static ScriptParseResult Parse(std::string_view text, const std::string& sourceName = "script");
  static ScriptParseResult LoadFile(const std::string& path);

  ScriptReplay() = default;
  explicit ScriptReplay(std::vector<ScriptAction> actions);

  // Pushes everything due by `now` (the world clock of the frame about to run). worldToScreen may be
  // empty when the script has no world-coordinate actions.
  void Pump(double now, InputQueue& input, const Screen& screen,
            const std::function<Vec2(Vec2)>& worldToScreen);

  bool finished() const { return next_ >= actions_.size() && drags_.empty() && pendingUps_.empty(); }
  // When the last action is over.
  double endTime() const;
  const std::vector<ScriptAction>& actions() const { return actions_; }

 private:
  struct ActiveDrag {
    Vec2 from, to;  // game-area pixels
    double start = 0, end = 0;
  };

  bool ToScreen(const ScriptAction& a, Vec2 p, const Screen& screen,
                const std::function<Vec2(Vec2)>& worldToScreen, Vec2& out);

  std::vector<ScriptAction> actions_;
  size_t next_ = 0;
  std::vector<Vec2> pendingUps_;  // taps released on the next pump
  std::vector<ActiveDrag> drags_;
  bool reportedNoCamera_ = false;
};

}  // namespace engine
