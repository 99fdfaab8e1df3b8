/*
 * Builds file paths and URLs inside the game's two data folders. The member functions first pass a
 * name through IsSafeRelativeName, then Join attaches it in the form the base has, path or URL.
 * ToFileUrl and FileUrlToPath convert between local paths and file URLs with the percent coding
 * helpers here. Refused names are logged and give an empty string, so callers must check for that.
 */
#include "engine/files/DataFolders.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::string_view kDataFoldersTag = "[DataFolders]";

bool IsUnreserved(unsigned char c) {
  // '/' is kept as it is so that encoding a whole path leaves its separators in place.
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Read as unsigned so that bytes above 127 give valid table indexes below. A space (0x20)
  // becomes "%20", and the two UTF-8 bytes C3 A9 become "%C3%A9".
  for (unsigned char c : text) {
    if (IsUnreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both hex digits must be present: "%41" decodes to "A", while "%4" at the end fails the whole
    // text.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    // Skips the two digits; the loop's own step moves past the '%'.
    i += 2;
  }
  return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

}  // namespace

bool DataFolders::IsUrl(std::string_view path) {
  const size_t colon = path.find("://");
  if (colon == std::string_view::npos || colon < 2) return false;
  if (!std::isalpha(static_cast<unsigned char>(path[0]))) return false;
  for (size_t i = 1; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

std::string DataFolders::ToFileUrl(std::string_view path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), ec);
  // If the absolute path cannot be worked out, the path is used as given.
  if (ec) absolute = std::filesystem::path(path);
  std::string normal = absolute.lexically_normal().generic_string();
  // "a/b/" normalises to "a/b/": a folder keeps its trailing slash, which Join relies on.
  return "file://" + PercentEncode(normal);
}

std::optional<std::string> DataFolders::FileUrlToPath(std::string_view url) {
  if (!StartsWithNoCase(url, "file://")) return std::nullopt;
  std::string_view rest = url.substr(7);
  // Removes the nine letters of "localhost" and leaves the slash that begins the path.
  if (StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
  if (rest.empty() || rest.front() != '/') return std::nullopt;
  // The query and fragment are cut before decoding, so an encoded "%3F" remains a '?' in the file
  // name.
  const size_t cut = rest.find_first_of("?#");
  if (cut != std::string_view::npos) rest = rest.substr(0, cut);
  return PercentDecode(rest);
}

std::string DataFolders::Join(std::string_view base, std::string_view name) {
  if (IsUrl(base)) {
    std::string out(base);
    while (!name.empty() && (name.front() == '/' || name.front() == '\\')) name.remove_prefix(1);
    if (out.empty() || out.back() != '/') out += '/';
    std::string cleaned(name);
    for (char& c : cleaned)
      if (c == '\\') c = '/';
    return out + PercentEncode(cleaned);
  }
  if (base.empty()) return std::string(name);
  // relative_path() strips a leading slash from the name. Without it, joining "/data" and
  // "/save.bin" would discard the base and give "/save.bin".
  return (std::filesystem::path(base) / std::filesystem::path(name).relative_path()).string();
}

bool DataFolders::IsSafeRelativeName(std::string_view name) {
  bool ok = !name.empty() && name.front() != '/' && name.front() != '\\';
  if (ok) {
    // Backslashes count as separators here, as they do in a URL join, so "a\..\b" is refused on
    // every platform.
    std::string cleaned(name);
    for (char& c : cleaned)
      if (c == '\\') c = '/';
    // Whole parts are compared, so a name like "a..b" is accepted.
    for (const auto& part : std::filesystem::path(cleaned))
      if (part == "..") ok = false;
  }
  if (!ok)
    Log(LogLevel::Error, kDataFoldersTag,
        "refused file name '" + std::string(name) + "': not a name inside the folder");
  return ok;
}

bool DataFolders::EnsurePersistentDataFolder() const {
  if (persistent_.empty()) {
    Log(LogLevel::Error, kDataFoldersTag, "no persistent data folder is set");
    return false;
  }
  std::error_code ec;
  if (std::filesystem::is_directory(persistent_, ec)) return true;
  std::filesystem::create_directories(persistent_, ec);
  // Checked again after creation, since success must mean that a folder really exists at that
  // path.
  if (ec || !std::filesystem::is_directory(persistent_)) {
    Log(LogLevel::Error, kDataFoldersTag,
        "cannot create the persistent data folder '" + persistent_ +
            "': " + (ec ? ec.message() : "not a folder"));
    return false;
  }
  return true;
}

std::string DataFolders::PersistentFile(std::string_view name) const {
  if (!IsSafeRelativeName(name)) return {};
  return Join(persistent_, name);
}

std::string DataFolders::StreamingAsset(std::string_view name) const {
  if (!IsSafeRelativeName(name)) return {};
  // The result is a URL if the folder was given as one, otherwise a path; with no folder set, it
  // is the name alone.
  return Join(streaming_, name);
}

std::string DataFolders::StreamingAssetUrl(std::string_view name) const {
  if (!IsSafeRelativeName(name)) return {};
  if (IsUrl(streaming_)) return Join(streaming_, name);
  // An unset folder stands for the working directory, which ToFileUrl turns into an absolute path.
  return ToFileUrl(Join(streaming_.empty() ? "." : streaming_, name));
}

}  // namespace engine
