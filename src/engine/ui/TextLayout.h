#pragma once

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/FontLibrary.h"

struct SDL_Surface;

namespace engine {

// A piece of one line in one font, placed in pixels from the line's left edge.
struct TextRun {
  TTF_Font* font = nullptr;
  std::string utf8;
  float x = 0;
  float width = 0;
  int baselineShift = 0;  // pixels down so fallback fonts share the first font's baseline
};

// An inline icon from `<sprite name="...">`, as tall as the font.
struct TextIcon {
  std::string name;
  Sprite sprite;
  float x = 0;
  float width = 0;
  float height = 0;
};

struct TextLine {
  std::vector<TextRun> runs;
  std::vector<TextIcon> icons;
  float width = 0;
  float top = 0;  // pixels below the block's top
};

struct TextLayoutParams {
  std::string text;
  FontFace face = FontFace::Rounded;
  bool bold = false;
  int pixelSize = 32;
  float wrapWidth = 0;  // pixels; 0 or less: no wrapping
  float lineSpacing = 1;
};

// Lines of text laid out in pixels: fonts chosen per glyph (fallbacks for glyphs the face lacks),
// greedy wrapping at spaces and between CJK characters, long words broken where they must be.
struct TextLayoutResult {
  std::vector<TextLine> lines;
  float width = 0;
  float height = 0;
  float lineHeight = 0;
  float fontHeight = 0;
  int pixelSize = 0;
  // False when a word had to be broken to fit the wrap width.
  bool wordsFit = true;
  bool ok = false;
};

TextLayoutResult LayoutText(const TextLayoutParams& params);

// Draws the runs of a layout (white, alpha coverage; icons are drawn separately), each line shifted
// right by alignX x (block width - line width). The caller frees the surface.
SDL_Surface* RenderTextLayout(const TextLayoutResult& layout, float alignX);

}  // namespace engine
