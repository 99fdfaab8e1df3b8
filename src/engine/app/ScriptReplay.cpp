/*
 * Turns script text into time-ordered pointer actions and feeds them to an InputQueue frame by
 * frame. LoadFile checks a file and passes its text to Parse; the parsed actions go to the
 * constructor, and Pump walks them with next_, which only moves forward, so the clock given to it
 * should not run backwards. Taps and drags outlive the pump that starts them: their remaining
 * events wait in pendingUps_ and drags_ for later pumps.
 */
#include "engine/app/ScriptReplay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Frame times are sums of 1/60; an action at 0.5 s must not slip a frame through rounding.
constexpr double kTimeSlack = 1e-6;
// A script plays a few minutes at most; a time past a day is a typing slip that would keep a headless
// run going for ever.
constexpr double kMaxSeconds = 24 * 60 * 60;
// Hand-written scripts are a few kilobytes; refuse to read a device or a huge file into memory.
constexpr std::uintmax_t kMaxScriptBytes = 1 << 20;

// The whole token must be consumed, so "1.5x" fails. std::from_chars rejects a leading '+', hence
// the skip, but accepts "inf" and "nan", which isfinite turns away.
bool ParseDouble(const std::string& token, double& out) {
  if (token.empty()) return false;
  const char* begin = token.data();
  const char* end = begin + token.size();
  if (*begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// The grammar of one action: how many numbers must follow its name, and the form quoted in the
// error when the count is wrong.
struct ActionShape {
  const char* name;
  ScriptAction::Kind kind;
  int numbers;
  const char* form;
};

constexpr ActionShape kShapes[] = {
    {"tap", ScriptAction::Kind::Tap, 2, "X Y"},
    {"down", ScriptAction::Kind::Down, 2, "X Y"},
    {"move", ScriptAction::Kind::Move, 2, "X Y"},
    {"up", ScriptAction::Kind::Up, 2, "X Y"},
    {"drag", ScriptAction::Kind::Drag, 5, "X1 Y1 X2 Y2 SECONDS"},
    {"back", ScriptAction::Kind::Back, 0, ""},
};

}  // namespace

ScriptParseResult ScriptReplay::Parse(std::string_view text, const std::string& sourceName) {
  ScriptParseResult result;
  int lineNumber = 0;
  size_t pos = 0;
  // Captures by reference, so it reports the line being read when it is called. Actions already
  // parsed are dropped: a script loads whole or not at all.
  auto fail = [&](const std::string& reason) {
    result.ok = false;
    result.actions.clear();
    result.errorLine = lineNumber;
    result.error = sourceName + ":" + std::to_string(lineNumber) + ": " + reason;
    return result;
  };
  // The <= admits pos == size, so empty text or a text ending in a newline gives one last blank
  // line, which is skipped and is no error.
  while (pos <= text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    std::string line(text.substr(pos, eol - pos));
    pos = eol + 1;
    ++lineNumber;
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    // Splitting on whitespace also drops the '\r' of files with CRLF line ends.
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;) tokens.push_back(t);
    if (tokens.empty()) {
      if (eol == text.size()) break;
      continue;
    }

    ScriptAction action;
    action.line = lineNumber;
    if (!ParseDouble(tokens[0], action.time) || action.time < 0)
      return fail("\"" + tokens[0] + "\" is not a time in seconds (a number, 0 or more)");
    if (action.time > kMaxSeconds)
      return fail("\"" + tokens[0] + "\" is past the longest script (" + std::to_string(int(kMaxSeconds)) +
                  " s)");
    if (tokens.size() < 2) return fail("a time needs an action after it (tap, down, move, up, drag, back)");

    std::string name = tokens[1];
    const ActionShape* shape = nullptr;
    // "tapw" matches "tap" plus "w" and sets worldPoints. "backw" stays unknown, because an action
    // without numbers has no world form.
    for (const auto& s : kShapes) {
      if (name == s.name) {
        shape = &s;
      } else if (s.numbers > 0 && name == std::string(s.name) + "w") {
        shape = &s;
        action.worldPoints = true;
      }
    }
    if (!shape)
      return fail("unknown action \"" + name +
                  "\" (tap, down, move, up, drag, back; tapw... for world points)");
    action.kind = shape->kind;

    // The time and the name take the first two tokens: "0.5 tap 270 480" has four, so given is 2.
    const int given = static_cast<int>(tokens.size()) - 2;
    if (given != shape->numbers) {
      std::string expected = std::string("\"") + name + (shape->numbers ? " " : "") + shape->form + "\"";
      return fail(name + " needs " + std::to_string(shape->numbers) + " number" +
                  (shape->numbers == 1 ? "" : "s") + " (" + expected + "), got " + std::to_string(given));
    }
    // Five is the most a shape takes (drag), and given equals shape->numbers by now, so the index
    // stays in range. Unfilled slots stay 0.
    double numbers[5] = {};
    for (int i = 0; i < given; ++i)
      if (!ParseDouble(tokens[static_cast<size_t>(i) + 2], numbers[i]))
        return fail("\"" + tokens[static_cast<size_t>(i) + 2] + "\" is not a number");
    action.from = {static_cast<float>(numbers[0]), static_cast<float>(numbers[1])};
    if (action.kind == ScriptAction::Kind::Drag) {
      action.to = {static_cast<float>(numbers[2]), static_cast<float>(numbers[3])};
      action.duration = numbers[4];
      if (action.duration < 0) return fail("a drag cannot last a negative time");
      if (action.duration > kMaxSeconds) return fail("a drag cannot last longer than the longest script");
    } else {
      action.to = action.from;
    }
    result.actions.push_back(action);
    if (eol == text.size()) break;
  }
  // Pump stops at the first action not yet due, so it needs time order. Stability keeps a down
  // written before an up at the same time in that order.
  std::stable_sort(result.actions.begin(), result.actions.end(),
                   [](const ScriptAction& a, const ScriptAction& b) { return a.time < b.time; });
  result.ok = true;
  return result;
}

// Refusals made here leave ok false and errorLine 0, since no line was read; errors from Parse
// carry the path as their source name.
ScriptParseResult ScriptReplay::LoadFile(const std::string& path) {
  ScriptParseResult refused;
  std::error_code ec;
  // Checked before opening, so a directory or a device is never read.
  if (!std::filesystem::is_regular_file(path, ec)) {
    refused.error = path + ": cannot read the script (not a file)";
    return refused;
  }
  if (const std::uintmax_t size = std::filesystem::file_size(path, ec); ec || size > kMaxScriptBytes) {
    refused.error = path + ": the script is larger than " + std::to_string(kMaxScriptBytes / 1024) + " KB";
    return refused;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    refused.error = path + ": cannot read the script";
    return refused;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

// Sorts again because a caller may pass actions that did not come from Parse.
ScriptReplay::ScriptReplay(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {
  std::stable_sort(actions_.begin(), actions_.end(),
                   [](const ScriptAction& a, const ScriptAction& b) { return a.time < b.time; });
}

// Takes the maximum over all actions, since a drag can outlast later ones: a 3 s drag at 1.0 ends
// at 4.0, after a tap at 2.0. An empty script ends at 0.
double ScriptReplay::endTime() const {
  double end = 0;
  for (const auto& a : actions_) end = std::max(end, a.time + a.duration);
  return end;
}

// Reference pixels scale per axis: (270, 480) on a 1080x1920 screen becomes (540, 960). False
// means the action must be skipped; the missing camera is logged once per replay, not once per
// action.
bool ScriptReplay::ToScreen(const ScriptAction& a, Vec2 p, const Screen& screen,
                            const std::function<Vec2(Vec2)>& worldToScreen, Vec2& out) {
  if (!a.worldPoints) {
    out = {p.x * static_cast<float>(screen.width) / kReferenceWidth,
           p.y * static_cast<float>(screen.height) / kReferenceHeight};
    return true;
  }
  if (!worldToScreen) {
    if (!reportedNoCamera_)
      Log(LogLevel::Error, "[Script]",
          "line " + std::to_string(a.line) +
              " uses world points but the game gave no camera conversion; skipped");
    reportedNoCamera_ = true;
    return false;
  }
  out = worldToScreen(p);
  return true;
}

void ScriptReplay::Pump(double now, InputQueue& input, const Screen& screen,
                        const std::function<Vec2(Vec2)>& worldToScreen) {
  using Type = RawPointerEvent::Type;
  // Everything goes out as pointer 0, so overlapping script actions share one pointer.
  auto push = [&input](Type type, Vec2 at) { input.PushPointer(RawPointerEvent{type, 0, at}); };

  // Releases and drag steps begun on earlier frames come first, so a press never lands on top of them.
  for (Vec2 at : pendingUps_) push(Type::Up, at);
  // Cleared before new actions are read, so a tap pressed below is released by the next pump and
  // not by this one.
  pendingUps_.clear();
  for (auto it = drags_.begin(); it != drags_.end();) {
    // Moves to the exact end point before releasing, because a frame rarely falls on the end time.
    if (now + kTimeSlack >= it->end) {
      push(Type::Move, it->to);
      push(Type::Up, it->to);
      it = drags_.erase(it);
    } else {
      // A 0.3 s drag from x 100 to 300 starting at 2.0 has t = 1/3 at 2.1, so x is about 166.7.
      const double t = it->end > it->start ? (now - it->start) / (it->end - it->start) : 1.0;
      push(Type::Move, Vec2::Lerp(it->from, it->to, static_cast<float>(std::clamp(t, 0.0, 1.0))));
      ++it;
    }
  }

  // Several actions may fall due in one frame, and all are sent. next_ advances before the action
  // is handled, so a skipped one is not tried again.
  while (next_ < actions_.size() && actions_[next_].time <= now + kTimeSlack) {
    const ScriptAction& a = actions_[next_++];
    if (a.kind == ScriptAction::Kind::Back) {
      input.PushBack();
      continue;
    }
    Vec2 from, to;
    if (!ToScreen(a, a.from, screen, worldToScreen, from)) continue;
    switch (a.kind) {
      case ScriptAction::Kind::Tap:
        push(Type::Down, from);
        pendingUps_.push_back(from);
        break;
      case ScriptAction::Kind::Down:
        push(Type::Down, from);
        break;
      case ScriptAction::Kind::Move:
        push(Type::Move, from);
        break;
      case ScriptAction::Kind::Up:
        push(Type::Up, from);
        break;
      case ScriptAction::Kind::Drag:
        // Converted before the press is pushed, so a failed conversion cannot leave a press
        // without its release.
        if (!ToScreen(a, a.to, screen, worldToScreen, to)) continue;
        push(Type::Down, from);
        // Starts at the scripted time, not at now, so a drag picked up late still ends on
        // schedule.
        drags_.push_back(ActiveDrag{from, to, a.time, a.time + a.duration});
        break;
      case ScriptAction::Kind::Back:
        break;
    }
  }
}

}  // namespace engine
