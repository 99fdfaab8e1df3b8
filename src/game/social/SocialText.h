#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace capshot {

// Texts that come from other players (names, gift words) are shown as plain text: no line breaks or
// control characters, no inline markup (a "<" would start a `<sprite ...>` tag: it is shown as the
// full-width "＜"), broken UTF-8 replaced, and at most `maxCharacters` characters, the last one an
// ellipsis when cut.
struct SocialText {
  static constexpr std::size_t kNameLength = 24;
  static constexpr std::size_t kMessageLength = 40;
  static std::string Plain(std::string_view text, std::size_t maxCharacters);
};

}  // namespace capshot
