#include "engine/render/SvgSize.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A positive length in pixels, "12", "12.5" or "12px", surrounded by nothing else but spaces.
std::optional<float> PlainPixels(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  if (text.size() >= 2 && text.substr(text.size() - 2) == "px") text.remove_suffix(2);
  if (text.empty() || text.size() > 32) return std::nullopt;
  bool digits = false, point = false;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  const std::string number(text);
  const float value = static_cast<float>(std::strtod(number.c_str(), nullptr));
  if (!std::isfinite(value) || value <= 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<SvgPixelSize> ReadSvgPixelSize(std::string_view svg) {
  // The root element: the first "<svg" tag (a prolog, comments or a doctype may come first).
  size_t at = 0;
  for (;;) {
    at = svg.find("<svg", at);
    if (at == std::string_view::npos || at + 4 >= svg.size()) return std::nullopt;
    if (IsSpace(svg[at + 4]) || svg[at + 4] == '>' || svg[at + 4] == '/') break;
    at += 4;
  }
  // A "<svg" inside a comment before the root is not the root: leave such files to the decoder.
  if (svg.substr(0, at).find("<!--") != std::string_view::npos) return std::nullopt;
  size_t i = at + 4;
  std::optional<float> width, height;
  for (;;) {
    while (i < svg.size() && IsSpace(svg[i])) ++i;
    if (i >= svg.size()) return std::nullopt;
    if (svg[i] == '>' || svg[i] == '/') break;
    const size_t nameStart = i;
    while (i < svg.size() && !IsSpace(svg[i]) && svg[i] != '=' && svg[i] != '>' && svg[i] != '/') ++i;
    const std::string_view name = svg.substr(nameStart, i - nameStart);
    while (i < svg.size() && IsSpace(svg[i])) ++i;
    if (i >= svg.size() || svg[i] != '=') return std::nullopt;
    ++i;
    while (i < svg.size() && IsSpace(svg[i])) ++i;
    if (i >= svg.size() || (svg[i] != '"' && svg[i] != '\'')) return std::nullopt;
    const char quote = svg[i++];
    const size_t end = svg.find(quote, i);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view value = svg.substr(i, end - i);
    i = end + 1;
    if (name == "width" || name == "height") {
      std::optional<float>& slot = name == "width" ? width : height;
      if (slot) return std::nullopt;  // said twice: leave it to the decoder
      slot = PlainPixels(value);
      if (!slot) return std::nullopt;
    }
  }
  if (!width || !height) return std::nullopt;
  const float w = std::ceil(*width);
  const float h = std::ceil(*height);
  if (w > 1e6f || h > 1e6f) return std::nullopt;
  return SvgPixelSize{static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace engine
