/*
 * Turns raw text into a JSON tree for ParseInto and holds its helpers for blank texts and byte
 * order marks. ParseTree first runs RepairedUtf8, which steps through the text with
 * SequenceLength, and then parses the repaired copy or, if nothing was wrong, the text itself. A
 * repair and a parse failure are both logged, but only the repair adds to `problems`.
 */
#include "engine/json/RecordText.h"

#include "engine/core/Log.h"

namespace engine::json::detail {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at `text[at]`, or 0 when there is none.
size_t SequenceLength(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const size_t left = text.size() - at;
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  // C0 and C1 are left out because they could only start an overlong form of an ASCII character.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // A lower second byte would be an overlong form of a character below U+0800.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    // F4 90 and up would lie beyond U+10FFFF.
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The length test has to come first, as it keeps byte(1) and the loop below inside the text.
  if (left < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (!IsContinuation(byte(i))) return 0;
  return length;
}

// A copy with every byte that starts no well-formed sequence replaced by U+FFFD, or nullopt when the
// text is already well formed.
std::optional<std::string> RepairedUtf8(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    const size_t length = SequenceLength(text, at);
    if (length == 0) break;
    at += length;
  }
  if (at == text.size()) return std::nullopt;
  std::string repaired(text.substr(0, at));
  while (at < text.size()) {
    const size_t length = SequenceLength(text, at);
    if (length == 0) {
      repaired += "\xEF\xBF\xBD";
      // Moves on by a single byte, so the bytes E2 82 41 become two U+FFFD followed by "A".
      ++at;
    } else {
      repaired.append(text.substr(at, length));
      at += length;
    }
  }
  return repaired;
}

}  // namespace

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

std::optional<nlohmann::json> ParseTree(std::string_view text, std::string_view what, int& problems) {
  const std::optional<std::string> repaired = RepairedUtf8(text);
  if (repaired) {
    ++problems;
    engine::Log(LogLevel::Error, "[Json]",
                std::string(what) + ": the text is not valid UTF-8; the bad bytes are read as U+FFFD");
  }
  try {
    return nlohmann::json::parse(repaired ? std::string_view(*repaired) : text);
  } catch (const std::exception& error) {
    engine::Log(LogLevel::Error, "[Json]", std::string(what) + ": not valid JSON (" + error.what() + ")");
    return std::nullopt;
  }
}

}  // namespace engine::json::detail
