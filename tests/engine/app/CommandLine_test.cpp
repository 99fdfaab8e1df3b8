/*
 * Checks how argument lists become a CommandLine and what the user gets when they are wrong. Two
 * tables drive the parser directly, one with lists that must parse and one with lists that must
 * fail with a telling message. RunApp is then run with string streams in place of the console, to
 * check its exit codes, where its text goes and whether the game's set-up is reached.
 */
#include "engine/app/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "engine/app/AppMain.h"

namespace {

using engine::CommandLine;

TEST(CommandLine, GoodArguments) {
  struct Case {
    std::vector<std::string> args;
    std::function<void(const CommandLine&)> check;
  };
  // Values may follow as the next argument or after an equals sign, and both spellings are
  // covered. The last row shows that a value may start with a single dash when the option takes a
  // folder.
  const std::vector<Case> cases = {
      {{},
       [](const CommandLine& c) {
         EXPECT_FALSE(c.headless);
         // Frames and seed are optional values, so "not given" differs from zero: here frames is
         // unset, while "--frames=0" below must give a real 0.
         EXPECT_FALSE(c.frames);
         EXPECT_FALSE(c.seed);
         EXPECT_EQ(c.width, 540);
         EXPECT_EQ(c.height, 960);
         EXPECT_TRUE(c.screenshot.empty());
       }},
      {{"--headless", "--frames", "120", "--screenshot", "out/shot.png"},
       [](const CommandLine& c) {
         EXPECT_TRUE(c.headless);
         EXPECT_EQ(c.frames, 120);
         EXPECT_EQ(c.screenshot, "out/shot.png");
       }},
      {{"--frames=0", "--seed=18446744073709551615"},
       [](const CommandLine& c) {
         EXPECT_EQ(c.frames, 0);
         // This is 2^64 - 1, the largest seed that fits, so parsing through a signed or floating
         // type would lose it.
         EXPECT_EQ(c.seed, 18446744073709551615ull);
       }},
      {{"--data-dir", "/tmp/d", "--assets", "assets/streaming", "--config", "dev.json", "--script", "s.txt"},
       [](const CommandLine& c) {
         EXPECT_EQ(c.dataDir, "/tmp/d");
         EXPECT_EQ(c.assetsDir, "assets/streaming");
         EXPECT_EQ(c.configFile, "dev.json");
         EXPECT_EQ(c.scriptFile, "s.txt");
       }},
      {{"--width", "1080", "--height=1920"},
       [](const CommandLine& c) {
         EXPECT_EQ(c.width, 1080);
         EXPECT_EQ(c.height, 1920);
       }},
      {{"--seed", "7", "--seed", "9"}, [](const CommandLine& c) { EXPECT_EQ(c.seed, 9u); }},  // the last wins
      {{"--headless"}, [](const CommandLine& c) { EXPECT_FALSE(c.online); }},
      {{"--headless", "--online"}, [](const CommandLine& c) { EXPECT_TRUE(c.online); }},
      {{"--help"}, [](const CommandLine& c) { EXPECT_TRUE(c.help); }},
      {{"-h"}, [](const CommandLine& c) { EXPECT_TRUE(c.help); }},
      {{"--data-dir", "-odd-but-a-folder"},
       [](const CommandLine& c) { EXPECT_EQ(c.dataDir, "-odd-but-a-folder"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    CommandLine parsed;
    std::string error;
    // An ASSERT rather than an EXPECT, because the checks that follow mean nothing on a list that
    // did not parse; it ends the whole test, so later rows are not tried.
    ASSERT_TRUE(CommandLine::Parse(c.args, parsed, error)) << error;
    c.check(parsed);
  }
}

TEST(CommandLine, BadArgumentsSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // Each text is only a fragment of the expected message. "--frames --headless" must report a
  // missing value instead of swallowing the next option, whereas "-5" is taken as the value and
  // then refused. "12x" shows that trailing characters are not ignored, and 99999999999 is beyond
  // a 32-bit count.
  const std::vector<Case> cases = {
      {{"--fullscreen"}, "unknown option \"--fullscreen\""},
      {{"-x"}, "unknown option \"-x\""},
      {{"level3"}, "unexpected argument \"level3\""},
      {{"--frames"}, "--frames needs a number of frames"},
      {{"--frames", "--headless"}, "--frames needs a number of frames"},
      {{"--frames", "ten"}, "\"ten\""},
      {{"--frames", "-5"}, "\"-5\""},
      {{"--frames", "12x"}, "\"12x\""},
      {{"--frames", "99999999999"}, "\"99999999999\""},
      {{"--seed", "-1"}, "--seed needs a whole number"},
      {{"--width", "0"}, "--width needs a whole number of pixels"},
      {{"--height", "20000"}, "--height needs a whole number of pixels"},
      {{"--screenshot"}, "--screenshot needs a file"},
      {{"--script="}, "--script needs a file, got an empty value"},
      {{"--headless=yes"}, "--headless takes no value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    CommandLine parsed;
    std::string error;
    EXPECT_FALSE(CommandLine::Parse(c.args, parsed, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(CommandLine, RunAppPrintsHelpOrTheErrorWithExitCodes) {
  std::ostringstream out, err;
  bool setUp = false;
  auto setup = [&](engine::World&, engine::AppContext&) { setUp = true; };
  EXPECT_EQ(engine::RunApp("Game", {"--help"}, setup, out, err), 0);
  EXPECT_NE(out.str().find("--screenshot FILE"), std::string::npos);
  EXPECT_NE(out.str().find("Usage: Game"), std::string::npos);

  // Emptied so that the later check on this stream speaks only of the run with the bad option;
  // errors must go to the other stream.
  out.str("");
  EXPECT_EQ(engine::RunApp("Game", {"--bogus"}, setup, out, err), 2);
  EXPECT_NE(err.str().find("unknown option \"--bogus\""), std::string::npos);
  EXPECT_TRUE(out.str().empty());
  // Still false after two runs: neither asking for help nor a bad option may start the game.
  EXPECT_FALSE(setUp);

  EXPECT_EQ(engine::RunApp("Game", {"--headless", "--frames", "2"}, setup, out, err), 0);
  EXPECT_TRUE(setUp);
}

TEST(CommandLine, ArgsDropTheProgramName) {
  const char* argv[] = {"capshot", "--headless", "--frames", "3"};
  EXPECT_EQ(CommandLine::Args(4, argv), (std::vector<std::string>{"--headless", "--frames", "3"}));
}

}  // namespace
