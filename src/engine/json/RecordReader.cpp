/*
 * Supplies the parts of RecordReader that do not depend on the member type: member lookup, boolean
 * texts and problem reports. Report counts a problem and logs it with the path and an excerpt of
 * the value found. The path comes from path_, which the visitor and the list loop push to before
 * they read a value and pop afterwards, so Report has to run while the failing value is still on
 * it.
 */
#include "engine/json/RecordReader.h"

#include "engine/core/Log.h"

namespace engine::json {
namespace {

constexpr std::string_view kRecordReaderTag = "[Json]";
constexpr size_t kExcerptLength = 48;

// Folds only A to Z; other bytes, those of accented UTF-8 letters included, must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Lists and objects are described, not dumped: they can be large or deeply nested.
template <class Json>
std::string Excerpt(const Json& value) {
  if (value.is_array())
    return "a list (" + std::to_string(value.size()) + (value.size() == 1 ? " element)" : " elements)");
  if (value.is_object())
    return "an object (" + std::to_string(value.size()) + (value.size() == 1 ? " member)" : " members)");
  // The replace handler keeps dump from throwing on a string that is not valid UTF-8.
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > kExcerptLength) {
    text.resize(kExcerptLength);
    text += "...";
  }
  return text;
}

}  // namespace

// The result points into `object`, so that tree must outlive its use.
template <class Json>
const Json* RecordReader<Json>::FindMember(const Json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  const auto exact = object.find(name);
  if (exact != object.end()) return &*exact;
  // The scan follows the tree's own order, which is sorted keys for nlohmann::json and insertion
  // order for ordered_json, so the first match may differ between them.
  for (auto it = object.begin(); it != object.end(); ++it)
    if (EqualsIgnoringCase(it.key(), name)) return &*it;
  return nullptr;
}

template <class Json>
std::optional<bool> RecordReader<Json>::ParseBoolText(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (EqualsIgnoringCase(text, "true")) return true;
  if (EqualsIgnoringCase(text, "false")) return false;
  return std::nullopt;
}

template <class Json>
std::string RecordReader<Json>::PathText() const {
  std::string text;
  for (const PathPart& part : path_) {
    // The parts star, 3, speed give "star", "star[3]", "star[3].speed": an index attaches
    // directly, a name after a point.
    if (part.index >= 0) {
      text += '[';
      text += std::to_string(part.index);
      text += ']';
    } else {
      if (!text.empty()) text += '.';
      text += part.name;
    }
  }
  return text;
}

// The result is false in every case, so ReadValue can log and fail in one return statement.
template <class Json>
bool RecordReader<Json>::Report(std::string_view expected, const Json& found, Consequence consequence) {
  ++problems_;
  std::string message(what_);
  if (path_.empty()) {
    message += ": the text should hold " + std::string(expected) + " but holds " + Excerpt(found);
  } else {
    message += ": \"" + PathText() + "\" should be " + std::string(expected) + " but is " + Excerpt(found);
  }
  switch (consequence) {
    case Consequence::kKeepDefault:
      message += "; it keeps its default";
      break;
    case Consequence::kDropElement:
      message += "; the element is left out";
      break;
    case Consequence::kNoRecord:
      message += "; no record is read";
      break;
  }
  engine::Log(LogLevel::Error, kRecordReaderTag, message);
  return false;
}

// These match the extern declarations in the header; another Json type needs a line in both places
// to link.
template class RecordReader<nlohmann::json>;
template class RecordReader<nlohmann::ordered_json>;

}  // namespace engine::json
