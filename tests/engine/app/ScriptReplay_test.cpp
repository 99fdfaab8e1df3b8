/*
 * Checks the text scripts that play input into the game, from parsing to the events that come out.
 * The first tests feed text and files to the parser and look at the sorted actions or the error.
 * The later ones go through Replay, which writes the script to a file, runs it headless and
 * returns the recorded input with frame numbers. Those numbers are exact because the runner's
 * clock is fixed.
 */
#include "engine/app/ScriptReplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AppTestRecorder.h"
#include "engine/app/HeadlessRunner.h"
#include "support/LogCapture.h"

namespace {

using engine::ScriptAction;
using engine::ScriptReplay;
using ActionKind = ScriptAction::Kind;

TEST(ScriptReplay, ParsesEveryActionWithCommentsAndBlankLines) {
  const char* text =
      "# warm-up\n"
      "\n"
      "0.5 tap 270 480\n"
      "1.0 down 100 200   # press\n"
      "1.1 move 120.5 200\n"
      "1.2 up 120 200\r\n"
      "2 drag 100 200 300 200 0.3\n"
      "3.0 back\n"
      "   4.0   tapw 1.5 -2\n"
      "4.5 dragw 0 0 1 1 0.5\n"
      "0.25 downw -1 -1";  // out of order and without a final newline
  auto r = ScriptReplay::Parse(text, "s.txt");
  ASSERT_TRUE(r.ok) << r.error;
  // Eleven lines of text give nine actions, as the comment line and the blank one yield none. The
  // carriage return after the "up" line and the trailing comment after "down" must not count as
  // arguments.
  ASSERT_EQ(r.actions.size(), 9u);
  EXPECT_EQ(r.actions[0].kind, ActionKind::Down);  // sorted by time
  EXPECT_TRUE(r.actions[0].worldPoints);
  // The action keeps its line in the text, the eleventh, although sorting by time has moved it to
  // the front; messages can still point at the right place.
  EXPECT_EQ(r.actions[0].line, 11);
  EXPECT_EQ(r.actions[1].kind, ActionKind::Tap);
  EXPECT_EQ(r.actions[1].from, (engine::Vec2{270, 480}));
  EXPECT_EQ(r.actions[3].kind, ActionKind::Move);
  EXPECT_FLOAT_EQ(r.actions[3].from.x, 120.5f);
  EXPECT_EQ(r.actions[4].kind, ActionKind::Up);
  const ScriptAction& drag = r.actions[5];
  EXPECT_EQ(drag.kind, ActionKind::Drag);
  EXPECT_EQ(drag.time, 2.0);
  EXPECT_EQ(drag.to, (engine::Vec2{300, 200}));
  EXPECT_DOUBLE_EQ(drag.duration, 0.3);
  EXPECT_EQ(r.actions[6].kind, ActionKind::Back);
  EXPECT_EQ(r.actions[7].kind, ActionKind::Tap);
  EXPECT_TRUE(r.actions[7].worldPoints);
  EXPECT_EQ(r.actions[7].from, (engine::Vec2{1.5f, -2}));
  EXPECT_EQ(r.actions[8].kind, ActionKind::Drag);
  EXPECT_TRUE(r.actions[8].worldPoints);
  // The end includes the length of the last drag: it starts at 4.5 s and takes 0.5 s.
  EXPECT_DOUBLE_EQ(ScriptReplay(r.actions).endTime(), 5.0);
}

TEST(ScriptReplay, MalformedLinesNameTheirLine) {
  struct Case {
    const char* text;
    int line;
    const char* error;
  };
  // Line numbers count comments and blank lines, so they match what an editor shows. "nan" and
  // "inf" are refused although common number parsers accept them, and "backw" is unknown because a
  // back press has no point that could be in world units.
  const Case cases[] = {
      {"0.5 tap 270", 1, "tap needs 2 numbers (\"tap X Y\"), got 1"},
      {"# ok\n0.5 tap 1 2\n1.0 jump 1 2", 3, "unknown action \"jump\""},
      {"\n\nsoon tap 1 2", 3, "\"soon\" is not a time"},
      {"-1 tap 1 2", 1, "\"-1\" is not a time"},
      {"1.0", 1, "needs an action"},
      {"1.0 tap 1 2 3", 1, "got 3"},
      {"1.0 tap x 2", 1, "\"x\" is not a number"},
      {"1.0 drag 1 2 3 4", 1, "drag needs 5 numbers (\"drag X1 Y1 X2 Y2 SECONDS\")"},
      {"1.0 drag 1 2 3 4 -0.5", 1, "negative time"},
      {"1.0 back now", 1, "back needs 0 numbers"},
      {"1.0 backw", 1, "unknown action \"backw\""},
      {"1.0 tap nan 2", 1, "\"nan\" is not a number"},
      {"inf tap 1 2", 1, "\"inf\" is not a time"},
      {"1e300 tap 1 2", 1, "past the longest script"},
      {"1.0 drag 1 2 3 4 1e9", 1, "longer than the longest script"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = ScriptReplay::Parse(c.text, "play.txt");
    EXPECT_FALSE(r.ok);
    // One bad line discards the whole script, including valid actions before it, as in the second
    // row.
    EXPECT_TRUE(r.actions.empty());
    EXPECT_EQ(r.errorLine, c.line);
    EXPECT_NE(r.error.find("play.txt:" + std::to_string(c.line) + ": "), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}

TEST(ScriptReplay, OnlyAReadableFileOfSaneSizeIsLoaded) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("capshot_scripts_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto huge = folder / "huge.txt";
  {
    // The inner block closes the stream, and so flushes the file, before it is loaded. Each line
    // is 16 bytes, which makes 3,200,000 bytes in all.
    std::ofstream out(huge);
    for (int i = 0; i < 200000; ++i) out << "0.5 tap 270 480\n";
  }
  struct Case {
    std::string path;
    const char* error;
  };
  // A folder and a device both exist but are not regular files. /dev/zero never ends, so it has to
  // be refused by its kind and not by reading it.
  const Case cases[] = {
      {"/nonexistent/script.txt", "cannot read the script"},
      {folder.string(), "not a file"},
      {"/dev/zero", "not a file"},
      {huge.string(), "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = ScriptReplay::LoadFile(c.path);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.path), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
  std::filesystem::remove_all(folder);
}

// Replays a script through a headless run and returns "frame: event" lines.
std::vector<std::string> Replay(const std::string& text, int width = 540, int height = 960,
                                std::function<engine::Vec2(engine::Vec2)> camera = nullptr) {
  const auto path =
      std::filesystem::temp_directory_path() / ("capshot_script_" + std::to_string(::getpid()) + ".txt");
  std::ofstream(path) << text;
  engine::CommandLine cl;
  cl.headless = true;
  cl.scriptFile = path.string();
  cl.width = width;
  cl.height = height;
  capshot::test::AppLog log;
  engine::HeadlessRunner runner(cl);
  const int code = runner.Run([&](engine::World& world, engine::AppContext& context) {
    // Maps world points to screen pixels. By default it is null, which leaves scripts with world
    // points nothing to convert them.
    context.worldToScreen = camera;
    capshot::test::AttachRecorders(world, log, true);
  });
  std::filesystem::remove(path);
  // An EXPECT because gtest's ASSERT macros return without a value, which does not compile in a
  // function that returns one.
  EXPECT_EQ(code, 0);
  // Only input lines; the lifecycle calls at the end are tested with the runner.
  std::vector<std::string> input;
  // The frame prefix, as in "29: back", puts a colon into every input line, while "pause" and
  // "quit" are logged without one.
  for (const auto& l : log.lines)
    if (l.find(':') != std::string::npos) input.push_back(l);
  return input;
}

TEST(ScriptReplay, ReplaysOnTheVirtualClockTheSameWayEveryTime) {
  const std::string script =
      "0.5 tap 270 480\n"
      "1.0 down 10 20\n"
      "1.0 move 15 20\n"
      "1.25 up 15 20\n"
      "2.0 drag 100 200 300 200 0.1\n"
      "3.0 back\n";
  const auto first = Replay(script);
  const auto second = Replay(script);
  EXPECT_EQ(first, second);
  // Frame n runs with the clock at (n + 1) / 60: 0.5 s is frame 29.
  const std::vector<std::string> expected = {
      "29: down#0 270.0 480.0",  "30: up#0 270.0 480.0",
      "59: down#0 10.0 20.0",    "59: move#0 15.0 20.0",
      "74: up#0 15.0 20.0",      "119: down#0 100.0 200.0",
      "120: move#0 133.3 200.0", "121: move#0 166.7 200.0",
      "122: move#0 200.0 200.0", "123: move#0 233.3 200.0",
      "124: move#0 266.7 200.0", "125: move#0 300.0 200.0",
      "125: up#0 300.0 200.0",   "179: back",
  };
  // A tap is pressed in one frame and released in the next. Two actions at the same time, here at
  // 1.0 s, keep their order within a single frame. The drag covers 200 pixels in 0.1 s, or six
  // frames, so it moves 33.3 pixels a frame and is released in the same frame as its last move.
  EXPECT_EQ(first, expected);
}

TEST(ScriptReplay, ReferencePixelsScaleToTheScreenAndWorldPointsGoThroughTheCamera) {
  auto camera = [](engine::Vec2 p) { return engine::Vec2{540 + p.x * 100, 960 - p.y * 100}; };
  // The screen is twice the 540 by 960 reference, so (270, 480) becomes (540, 960). The world
  // point (1, 2) goes through the camera to (640, 760) and is not scaled again, as the camera
  // already answers in screen pixels.
  const auto lines = Replay("0.1 tap 270 480\n0.2 tapw 1 2\n", 1080, 1920, camera);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "5: down#0 540.0 960.0");
  // Each tap gives a press and a release, so the second tap starts at index 2. Its 0.2 s is twelve
  // frames, the last of which is number 11.
  EXPECT_EQ(lines[2], "11: down#0 640.0 760.0");
}

TEST(ScriptReplay, WorldPointsWithoutACameraAreSkippedWithOneError) {
  capshot::test::LogCapture log;
  const auto lines = Replay("0.1 tapw 1 2\n0.2 tapw 3 4\n0.3 tap 1 1\n");
  // Two actions are skipped but only the first is reported, so a long script of world points does
  // not flood the log.
  EXPECT_EQ(log.ErrorCount(), 1u);
  EXPECT_TRUE(log.ContainsError("line 1 uses world points"));
  ASSERT_EQ(lines.size(), 2u);  // the pixel tap still happens
  EXPECT_EQ(lines[0], "17: down#0 1.0 1.0");
}

}  // namespace
