/*
 * Passes log lines through a level filter and a tag decorator to a single replaceable sink, with
 * every setting held in one process-wide state.
 */
#include "engine/base/Log.h"

#include <cstdio>

namespace engine {
namespace {

// An Info line tagged "[Boot]" with the message "Ready" prints as "I [Boot]Ready"; Important lines
// carry no level letter.
void WriteToStderr(const LogLine& line) {
  const char* level = "";
  switch (line.level) {
    case LogLevel::Info:
      level = "I ";
      break;
    case LogLevel::Warning:
      level = "W ";
      break;
    case LogLevel::Important:
      level = "";
      break;
    case LogLevel::Error:
      level = "E ";
      break;
  }
  std::fprintf(stderr, "%s%s%s\n", level, line.tag.c_str(), line.message.c_str());
}

struct LogState {
  LogSink sink = WriteToStderr;
  LogTagDecorator decorator;
  bool verbose = false;
  std::string engineTag = "[Engine]";
};

// Built on first use, so a static initialiser in another file can already log.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log(LogLevel level, std::string_view tag, std::string_view message) {
  LogState& state = State();
  // Tested before any string is built, so a dropped line costs no copy and no decorator call.
  if ((level == LogLevel::Info || level == LogLevel::Warning) && !state.verbose) return;
  LogLine line{level, state.decorator ? state.decorator(tag) : std::string(tag), std::string(message)};
  if (state.sink) state.sink(line);
}

LogSink SetLogSink(LogSink sink) {
  LogSink previous = std::move(State().sink);
  // An empty sink brings back stderr rather than silencing the log.
  State().sink = sink ? std::move(sink) : LogSink(WriteToStderr);
  return previous;
}

void SetLogTagDecorator(LogTagDecorator decorator) { State().decorator = std::move(decorator); }
void SetVerboseLogging(bool on) { State().verbose = on; }
bool IsVerboseLogging() { return State().verbose; }
// Each world's set-up sets the same tag, and a world may start on a thread of its own while another
// logs: an unchanged tag is left alone.
void SetEngineLogTag(std::string tag) {
  if (State().engineTag != tag) State().engineTag = std::move(tag);
}
const std::string& EngineLogTag() { return State().engineTag; }

}  // namespace engine
