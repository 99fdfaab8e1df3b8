#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Record.h"
#include "engine/json/RecordReader.h"
#include "engine/json/RecordWriter.h"

// The entry points for reading and writing records as JSON text. Nothing here throws: a malformed
// text is logged and reported through the result.
namespace engine::json {

enum class ParseOutcome {
  kParsed,     // the text held an object; the record was filled from it
  kEmpty,      // empty or blank text, or the literal null: there is no record (not an error)
  kMalformed,  // not JSON, or JSON that is not an object: logged, the record is left untouched
};

struct ReadResult {
  ParseOutcome outcome = ParseOutcome::kEmpty;
  // Members or elements that could not be read (each logged); they kept their defaults or were left out.
  int problems = 0;

  bool Parsed() const { return outcome == ParseOutcome::kParsed; }
};

namespace detail {
// Parses `text` into a tree; logs and returns nullopt when it is malformed. Bytes that are not UTF-8
// are read as U+FFFD (logged, counted in `problems`), as a text reader would decode them.
std::optional<nlohmann::json> ParseTree(std::string_view text, std::string_view what, int& problems);
bool IsBlank(std::string_view text);
// Editors often save a UTF-8 byte order mark; it carries nothing.
std::string_view WithoutByteOrderMark(std::string_view text);
}  // namespace detail

// Fills `record` from a tree. A null tree is kEmpty; a tree that is not an object is kMalformed.
template <Record T, class Json>
ReadResult FromJson(const Json& value, T& record, std::string_view what) {
  if (value.is_null()) return {ParseOutcome::kEmpty, 0};
  RecordReader<Json> reader(what);
  if (!reader.ReadRoot(value, record)) return {ParseOutcome::kMalformed, reader.Problems()};
  return {ParseOutcome::kParsed, reader.Problems()};
}

// Fills `record` (which keeps its defaults where the text says nothing) from JSON text.
template <Record T>
ReadResult ParseInto(std::string_view text, T& record, std::string_view what) {
  text = detail::WithoutByteOrderMark(text);
  if (detail::IsBlank(text)) return {ParseOutcome::kEmpty, 0};
  int problems = 0;
  const std::optional<nlohmann::json> tree = detail::ParseTree(text, what, problems);
  if (!tree) return {ParseOutcome::kMalformed, problems};
  ReadResult result = FromJson(*tree, record, what);
  result.problems += problems;
  return result;
}

// A record read from a default-constructed one, or nullopt when the text is empty or malformed.
template <Record T>
std::optional<T> Parse(std::string_view text, std::string_view what) {
  T record{};
  if (!ParseInto(text, record, what).Parsed()) return std::nullopt;
  return record;
}

// One line of JSON; see TextWriter.
template <Record T>
std::string Write(const T& record, std::string_view what) {
  std::string out;
  TextWriter writer(out, what);
  writer.WriteRecord(record);
  return out;
}

template <Record T>
nlohmann::ordered_json ToJson(const T& record) {
  return TreeWriter::Write(record);
}

}  // namespace engine::json
