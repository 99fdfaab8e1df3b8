/*
 * Swaps the log sink for one that appends to a list, which the queries then scan from the start.
 */
#include "support/LogCapture.h"

namespace capshot::test {

LogCapture::LogCapture() : previousVerbose_(engine::IsVerboseLogging()) {
  previous_ = engine::SetLogSink([this](const engine::LogLine& line) { lines_.push_back(line); });
  engine::SetVerboseLogging(true);
}

// The sink holds this object's address, so it must be replaced before the object goes.
LogCapture::~LogCapture() {
  engine::SetLogSink(previous_);
  engine::SetVerboseLogging(previousVerbose_);
}

// Tag and message are joined without a separator: "Net" and "down" match "Netdown".
bool LogCapture::Contains(const std::string& text) const {
  for (const auto& line : lines_)
    if ((line.tag + line.message).find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::ContainsError(const std::string& text) const {
  for (const auto& line : lines_)
    if (line.level == engine::LogLevel::Error && (line.tag + line.message).find(text) != std::string::npos)
      return true;
  return false;
}

size_t LogCapture::ErrorCount() const {
  size_t n = 0;
  for (const auto& line : lines_) n += line.level == engine::LogLevel::Error;
  return n;
}

}  // namespace capshot::test
