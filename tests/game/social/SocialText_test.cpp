#include "game/social/SocialText.h"

#include <gtest/gtest.h>

namespace capshot {
namespace {

TEST(SocialTextTest, OtherPlayersTextsArePlainCappedAndWithoutMarkup) {
  struct Case {
    const char* in;
    std::size_t cap;
    const char* out;
  };
  const Case cases[] = {
      {"Robin", 24, "Robin"},
      {"<sprite name=\"gem\">x100", 40,
       "\xEF\xBC\x9C"
       "sprite name=\"gem\">x100"},  // no icon can be forged
      {"Line\none\r\n\ttwo", 40, "Line one two"},
      {"  spaced   out  ", 40, "spaced out"},
      {"abcdefghij", 6, "abcde\xE2\x80\xA6"},
      {"abcd efghij", 6, "abcd\xE2\x80\xA6"},                      // no space before the ellipsis
      {"Zo\xC3\xAB \xE2\x9C\xA8", 40, "Zo\xC3\xAB \xE2\x9C\xA8"},  // UTF-8 kept whole
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 2, "\xE6\x97\xA5\xE2\x80\xA6"},  // cut by characters
      {"bad\xFF\xC3(", 40, "bad\xEF\xBF\xBD\xEF\xBF\xBD("},                     // broken bytes replaced
      {"\xE2\x80\xA8\x7F", 40, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SocialText::Plain(c.in, c.cap), c.out) << c.in;
}

}  // namespace
}  // namespace capshot
