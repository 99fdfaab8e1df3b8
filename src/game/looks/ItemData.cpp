/*
 * Turns the catalogue's colour text into engine colours. The text is trimmed at both ends; a
 * leading # sends it to the hex reader, anything else is looked up among the names, and the item
 * getters fall back to white.
 */
#include "game/looks/ItemData.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace capshot {

namespace {

// The names the catalogue may use instead of hex codes.
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kNamedColors{{
    {"red", "ff0000"},       {"cyan", "00ffff"},    {"blue", "0000ff"},   {"darkblue", "0000a0"},
    {"lightblue", "add8e6"}, {"purple", "800080"},  {"yellow", "ffff00"}, {"lime", "00ff00"},
    {"fuchsia", "ff00ff"},   {"white", "ffffff"},   {"silver", "c0c0c0"}, {"grey", "808080"},
    {"gray", "808080"},      {"black", "000000"},   {"orange", "ffa500"}, {"brown", "a52a2a"},
    {"maroon", "800000"},    {"green", "008000"},   {"olive", "808000"},  {"navy", "000080"},
    {"teal", "008080"},      {"magenta", "ff00ff"},
}};

}  // namespace

bool TryParseHtmlColor(const std::string& text, engine::Color& out) {
  std::string t = text;
  t.erase(t.begin(), std::find_if(t.begin(), t.end(), [](unsigned char c) { return !std::isspace(c); }));
  t.erase(std::find_if(t.rbegin(), t.rend(), [](unsigned char c) { return !std::isspace(c); }).base(),
          t.end());
  if (t.empty()) return false;
  if (t[0] != '#') {
    // Names match in any case, so " Red " gives ff0000. Hex digits without the # end up here too
    // and fail.
    std::string lower = t;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const auto& [name, hex] : kNamedColors)
      if (name == lower) return engine::Color::FromHex(std::string(hex).c_str(), out);
    return false;
  }
  std::string hex = t.substr(1);
  // "#f80" becomes ff8800 and "#f80c" becomes ff8800cc.
  if (hex.size() == 3 || hex.size() == 4) {  // short form: each digit doubled
    std::string wide;
    for (char c : hex) wide += {c, c};
    hex = wide;
  }
  // Parsed into a local first, so a failure leaves the caller's colour as it was.
  engine::Color parsed;
  if (!engine::Color::FromHex(hex.c_str(), parsed)) return false;
  out = parsed;
  return true;
}

engine::Color HtmlColorOrWhite(const std::string& text) {
  engine::Color c = engine::Color::White();
  if (!TryParseHtmlColor(text, c)) return engine::Color::White();
  return c;
}

engine::Color ColorData::GetColor() const { return HtmlColorOrWhite(color); }

engine::Color ColorData::GetColor1() {
  // The fallback is stored in the item: after the first call color1 is no longer empty, and a
  // later change of color does not reach it.
  if (color1.empty()) color1 = color;
  return HtmlColorOrWhite(color1);
}

}  // namespace capshot
