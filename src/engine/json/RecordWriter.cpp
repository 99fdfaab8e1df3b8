/*
 * Holds the writers' code that is not a template: string quoting, with a shortcut for plain ASCII,
 * and the null for non-finite numbers.
 */
#include "engine/json/RecordWriter.h"

#include "engine/core/Log.h"

namespace engine::json {

void AppendQuoted(std::string& out, std::string_view text) {
  bool plain = true;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\') {
      plain = false;
      break;
    }
  }
  if (plain) {
    out += '"';
    out += text;
    out += '"';
    return;
  }
  // Escapes and UTF-8 checking are the library's job.
  out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// member_ is the innermost member name, so a bad list element is logged under its list's name.
void TextWriter::WriteNonFinite() {
  out_ += "null";
  engine::Log(
      LogLevel::Error, "[Json]",
      std::string(what_) + ": \"" + std::string(member_) + "\" is not a finite number; written as null");
}

}  // namespace engine::json
