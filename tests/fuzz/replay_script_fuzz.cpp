// Replay scripts (--script): parsed, then pumped to their end as a headless run would.
#include "engine/app/ScriptReplay.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (capshot::fuzz::SilenceLogs(), true);
  (void)quiet;
  const engine::ScriptParseResult parsed =
      engine::ScriptReplay::Parse(capshot::fuzz::AsText(data, size), "fuzz");
  if (!parsed.ok) return 0;
  for (std::size_t i = 1; i < parsed.actions.size(); ++i)
    if (parsed.actions[i].time < parsed.actions[i - 1].time)
      capshot::fuzz::Fail("script actions out of order");

  engine::ScriptReplay replay(parsed.actions);
  engine::InputQueue input;
  const engine::Screen screen;
  const auto worldToScreen = [](engine::Vec2 p) { return engine::Vec2{p.x * 100 + 270, 480 - p.y * 100}; };
  // A few hundred frames at most: a script far into the future is the runner's limit to judge.
  double now = 0;
  for (int frame = 0; frame < 300 && !replay.finished(); ++frame) {
    replay.Pump(now, input, screen, worldToScreen);
    (void)input.DrainPointers();
    (void)input.DrainBackPresses();
    now += 1.0 / 60.0;
  }
  (void)replay.endTime();
  return 0;
}
