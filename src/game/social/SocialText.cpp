/*
 * Makes text from other players fit for one line of plain display. The bytes are decoded to code
 * points first, so that filtering and cutting never split a UTF-8 sequence. Then blanks are
 * merged, `<` is swapped, the length is capped and the result is encoded again.
 */
#include "game/social/SocialText.h"

#include <cstdint>
#include <vector>

#include "engine/base/Utf8.h"

namespace capshot {

namespace {

// The code points of UTF-8 text; a broken sequence becomes U+FFFD.
std::vector<char32_t> Decode(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation byte such
    // as 0x80 gives 0 and is replaced alone.
    std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = length == 1 ? c : c & (0x7F >> length);
    bool ok = true;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    // The smallest code point each length may carry. The bytes C0 BC decode to 0x3C, below 0x80,
    // so an overlong `<` is refused.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || cp < least[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += length;
  }
  return out;
}

}  // namespace

std::string SocialText::Plain(std::string_view text, std::size_t maxCharacters) {
  std::vector<char32_t> shown;
  bool space = false;
  for (char32_t cp : Decode(text)) {
    const bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp == 0x2028 || cp == 0x2029;
    if (control || cp == ' ') {
      space = !shown.empty();  // runs of spaces and breaks become one space, none at the start
      continue;
    }
    // A pending space is written only before the next visible character, so blanks at the end
    // vanish.
    if (space) shown.push_back(' ');
    space = false;
    shown.push_back(cp == '<' ? char32_t{0xFF1C} : cp);
  }
  if (maxCharacters > 0 && shown.size() > maxCharacters) {
    // One place is kept for the ellipsis: a limit of 24 keeps at most 23 code points of the text.
    // A limit of 0 means no cut.
    shown.resize(maxCharacters - 1);
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    shown.push_back(0x2026);
  }
  std::string out;
  for (char32_t cp : shown) engine::AppendUtf8(out, cp);
  return out;
}

}  // namespace capshot
