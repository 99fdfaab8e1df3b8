#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Which outside addresses the game may open, and how a store page address is made. Package ids and
// campaign ids come from the backend or the settings file, so none of them is trusted to be well formed.
struct LinkPolicy {
  static constexpr const char* kStorePagePrefix = "market://details?id=";

  // An Android package name: two or more dot-separated parts, each a letter followed by letters, digits
  // or underscores ("com.tarvock.lidrunner"), at most 255 characters.
  static bool IsPackageName(std::string_view id);
  // Every byte outside A-Z a-z 0-9 - . _ ~ as %XX (upper-case hex).
  static std::string PercentEncode(std::string_view text);
  // "market://details?id=" + id followed by `query` (already encoded, starting with "&"), or nothing
  // when `id` is no package name or `query` holds anything but encoded query characters.
  static std::optional<std::string> StorePageUrl(std::string_view packageId, std::string_view query = {});
  // A store page of a package (with an encoded query) or an https address without spaces or control
  // characters.
  static bool IsOpenable(std::string_view url);
};

}  // namespace platform
