#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

enum class LogLevel { Info, Warning, Important, Error };

// One log line: the tag is printed directly before the message ("[Boot]Loading...").
struct LogLine {
  LogLevel level;
  std::string tag;
  std::string message;
};

using LogSink = std::function<void(const LogLine&)>;
using LogTagDecorator = std::function<std::string(std::string_view tag)>;

// Writes a line through the current sink (stderr by default). Info and Warning lines are
// dropped unless verbose logging is on.
void Log(LogLevel level, std::string_view tag, std::string_view message);

// Replaces the sink; returns the previous one so a test can restore it.
LogSink SetLogSink(LogSink sink);
// The game appends its backend identity to every tag through this hook.
void SetLogTagDecorator(LogTagDecorator decorator);
void SetVerboseLogging(bool on);
// The tag of the engine's own lines (a missing or duplicate singleton); the game sets its own at start-up.
void SetEngineLogTag(std::string tag);
const std::string& EngineLogTag();
bool IsVerboseLogging();

}  // namespace engine
