#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace capshot::test {

// Collects every log line (verbose included) while it lives, then restores the previous sink.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<engine::LogLine>& Lines() const { return lines_; }
  // True when some line's tag + message contains the text.
  bool Contains(const std::string& text) const;
  bool ContainsError(const std::string& text) const;
  size_t ErrorCount() const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<engine::LogLine> lines_;
  engine::LogSink previous_;
  bool previousVerbose_;
};

}  // namespace capshot::test
