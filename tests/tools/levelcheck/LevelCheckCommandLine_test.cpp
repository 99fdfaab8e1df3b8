#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/BuildDir.h"
#include "support/ShellQuote.h"

namespace {

using capshot::test::ShellQuote;

// Runs the real levelcheck; its exit code.
int RunLevelcheck(const std::string& arguments) {
  const std::string command = ShellQuote(capshot::test::BuildDir() + "/tools/levelcheck/levelcheck") +
                              " --assets " +
                              ShellQuote(std::string(CAPSHOT_SOURCE_DIR) + "/assets/streaming") + " " +
                              arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LevelCheckCommandLine, NumbersOutOfRangeOrNotNumbersAreUsageErrors) {
  for (const char* arguments :
       {"--level abc", "--level 0", "--level 3x", "--level 99999999999", "--random 99999999999",
        "--random -1", "--budget 0", "--budget", "--level", "--all --write-plans --check-plans"}) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(RunLevelcheck(arguments), 2);
  }
  // Settings that cannot be found: a message and a failed run, not an abort.
  EXPECT_EQ(RunLevelcheck("--level 1 --config /nonexistent/settings.json"), 1);
}

// A terminal's Ctrl-C or a supervisor's SIGTERM ends a long check between attempts, with its own code.
TEST(LevelCheckCommandLine, TerminateEndsTheCheck) {
  const std::string command =
      "(" + ShellQuote(capshot::test::BuildDir() + "/tools/levelcheck/levelcheck") + " --assets " +
      ShellQuote(std::string(CAPSHOT_SOURCE_DIR) + "/assets/streaming") + " --config " +
      ShellQuote(std::string(CAPSHOT_SOURCE_DIR) + "/assets/config/settings.json") +
      " --all --budget 100000 >/dev/null 2>&1 & pid=$!; sleep 2; kill -TERM $pid; wait $pid)";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
}

}  // namespace
