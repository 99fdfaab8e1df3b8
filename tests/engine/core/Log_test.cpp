/*
 * Sends lines through engine::Log and checks in a LogCapture how tag, level and decorator shape
 * them.
 */
#include <gtest/gtest.h>

#include "support/LogCapture.h"

namespace {

TEST(Log, TagPrefixesMessageAndVerboseLinesAreDroppedWhenQuiet) {
  capshot::test::LogCapture capture;
  engine::Log(engine::LogLevel::Error, "[Boot]", "no config");
  ASSERT_TRUE(capture.ContainsError("[Boot]no config"));
  engine::SetVerboseLogging(false);
  engine::Log(engine::LogLevel::Info, "[Boot]", "quiet");
  EXPECT_FALSE(capture.Contains("quiet"));
}

TEST(Log, DecoratorRewritesTags) {
  capshot::test::LogCapture capture;
  engine::SetLogTagDecorator([](std::string_view tag) { return std::string(tag) + "[ID]"; });
  engine::Log(engine::LogLevel::Important, "[Tarvock]", "hi");
  // Taken off before the check, so the decorator does not stay in place for whatever logs after
  // this test.
  engine::SetLogTagDecorator(nullptr);
  EXPECT_TRUE(capture.Contains("[Tarvock][ID]hi"));
}

}  // namespace
