/*
 * Turns a string into placed runs and icons, then paints the runs into a surface. LayoutText works
 * in three passes: it splits the text into atoms, each character with a font from the fallback
 * chain, groups the atoms into lines held as index ranges, then turns each range into measured
 * pieces. Wrapping and placement measure through the same helpers, so both see the same widths.
 * RenderTextLayout takes the finished result and uses its font pointers again, so those fonts must
 * still be open.
 */
#include "engine/ui/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Utf8.h"
#include "engine/core/World.h"
#include "engine/render/ArtLibrary.h"

namespace engine {

namespace {

// The unit that line breaking works on. The fields cp, utf8 and font matter for a Char, icon for
// an Icon; space and cjk decide where a line may break.
struct Atom {
  enum Kind { Char, Icon, Newline } kind = Char;
  uint32_t cp = 0;
  std::string utf8;
  int font = 0;
  std::string icon;
  bool space = false;
  bool cjk = false;
};

// A line may break on either side of these characters, with no space needed.
bool IsCjk(uint32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FA1F);
}

// One code point from UTF-8; invalid bytes read as U+FFFD one byte at a time.
uint32_t Decode(const std::string& s, size_t& i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  int n = 0;
  uint32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    n = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 3;
    cp = c & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // The last continuation byte sits at i + n, so a sequence cut off by the end of the string is
  // rejected before any read past it.
  if (i + static_cast<size_t>(n) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= n; ++k) {
    if ((b(i + static_cast<size_t>(k)) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: C3 A9 starts with 0x03, and (0x03 << 6) | 0x29 gives
    // 0xE9.
    cp = (cp << 6) | (b(i + static_cast<size_t>(k)) & 0x3F);
  }
  i += static_cast<size_t>(n) + 1;
  return cp;
}

std::string Encode(uint32_t cp) {
  std::string out;
  AppendUtf8(out, static_cast<char32_t>(cp));
  return out;
}

// `<sprite name="star">` (quotes optional) at position i; the name and the tag's length, or nothing.
bool ParseSpriteTag(const std::string& s, size_t i, std::string& name, size_t& length) {
  static const std::string kOpen = "<sprite";
  if (s.compare(i, kOpen.size(), kOpen) != 0) return false;
  const size_t close = s.find('>', i);
  // A tag that does not parse returns false, and LayoutText then lays its characters out as plain
  // text.
  if (close == std::string::npos) return false;
  const std::string inside = s.substr(i + kOpen.size(), close - i - kOpen.size());
  const size_t at = inside.find("name=");
  if (at == std::string::npos) return false;
  size_t p = at + 5;
  std::string value;
  if (p < inside.size() && (inside[p] == '"' || inside[p] == '\'')) {
    const char q = inside[p];
    const size_t end = inside.find(q, p + 1);
    if (end == std::string::npos) return false;
    value = inside.substr(p + 1, end - p - 1);
  } else {
    size_t end = p;
    while (end < inside.size() && inside[end] != ' ' && inside[end] != '/') ++end;
    value = inside.substr(p, end - p);
  }
  if (value.empty()) return false;
  name = value;
  // Counts both brackets, so the caller lands just past the tag: `<sprite name="star">` gives 20.
  length = close - i + 1;
  return true;
}

// Width in pixels of one run in one font; a null font, empty text or a failed measurement counts
// as 0.
float Measure(TTF_Font* font, const std::string& utf8) {
  int w = 0, h = 0;
  if (!font || utf8.empty() || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

}  // namespace

// Without a current world or a font chain the result comes back with ok still false. Empty text
// does succeed: it gives one empty line, one font height tall.
TextLayoutResult LayoutText(const TextLayoutParams& params) {
  TextLayoutResult out;
  out.pixelSize = params.pixelSize;
  if (!World::CurrentOrNull()) return out;
  std::vector<TTF_Font*> chain = FontLibrary::Instance().Chain(params.face, params.bold, params.pixelSize);
  if (chain.empty()) return out;
  TTF_Font* primary = chain.front();
  const int ascent = TTF_FontAscent(primary);
  out.fontHeight = static_cast<float>(TTF_FontHeight(primary));
  out.lineHeight = static_cast<float>(TTF_FontLineSkip(primary)) * std::max(0.1f, params.lineSpacing);

  // Atoms: characters with their font, icons, line breaks.
  std::vector<Atom> atoms;
  const std::string& s = params.text;
  for (size_t i = 0; i < s.size();) {
    std::string tagName;
    size_t tagLength = 0;
    if (s[i] == '<' && ParseSpriteTag(s, i, tagName, tagLength)) {
      Atom a;
      a.kind = Atom::Icon;
      a.icon = tagName;
      atoms.push_back(a);
      i += tagLength;
      continue;
    }
    const uint32_t cp = Decode(s, i);
    // Dropping the carriage return makes "\r\n" a single line break.
    if (cp == '\r') continue;
    Atom a;
    if (cp == '\n') {
      a.kind = Atom::Newline;
      atoms.push_back(a);
      continue;
    }
    a.cp = cp == '\t' ? ' ' : cp;
    a.utf8 = Encode(a.cp);
    a.space = a.cp == ' ' || a.cp == 0x3000;
    a.cjk = IsCjk(a.cp);
    // The first font in the chain that has the glyph wins. If none has it, font stays 0 and the
    // primary font draws its own substitute.
    for (size_t f = 0; f < chain.size(); ++f) {
      if (TTF_GlyphIsProvided32(chain[f], a.cp)) {
        a.font = static_cast<int>(f);
        break;
      }
    }
    atoms.push_back(a);
  }

  ArtLibrary& art = ArtLibrary::Instance();
  const float iconHeight = out.fontHeight;
  auto iconWidth = [&](const std::string& name, Sprite* spriteOut) {
    Sprite sp = art.ResolveInlineSprite(name);
    const Vec2 px = sp.valid() ? sp.PixelSize() : Vec2{};
    if (spriteOut) *spriteOut = sp;
    // Keeps the sprite's proportions at font height: a 64x32 sprite in a 40 pixel font is 80 wide.
    // A sprite without a usable size takes a square.
    return px.x > 0 && px.y > 0 ? iconHeight * px.x / px.y : iconHeight;
  };

  // Width of atoms [a, b), measured run by run.
  auto widthOf = [&](size_t a, size_t b) {
    // The range must not hold a Newline atom, because neither branch would step past it. The line
    // pass keeps to this by ending pieces before a newline and starting the next line after it.
    float w = 0;
    size_t i = a;
    while (i < b) {
      if (atoms[i].kind == Atom::Icon) {
        w += iconWidth(atoms[i].icon, nullptr);
        ++i;
        continue;
      }
      std::string run;
      // Neighbours in the same font are measured as one string, as they will be drawn, so kerning
      // between them is counted.
      const int font = atoms[i].font;
      while (i < b && atoms[i].kind == Atom::Char && atoms[i].font == font) run += atoms[i++].utf8;
      w += Measure(chain[static_cast<size_t>(font)], run);
    }
    return w;
  };

  // Lines as atom ranges.
  std::vector<std::pair<size_t, size_t>> lines;
  const bool wrap = params.wrapWidth > 0;
  size_t lineStart = 0;
  size_t i = 0;
  auto endLine = [&](size_t end) {
    lines.emplace_back(lineStart, end);
    lineStart = end;
  };
  while (i < atoms.size()) {
    if (atoms[i].kind == Atom::Newline) {
      endLine(i);
      // Steps over the newline atom so that it belongs to no line. Two newlines in a row leave an
      // empty range between them, which becomes a blank line.
      lineStart = ++i;
      continue;
    }
    // The next unbreakable piece: a run of spaces, one CJK character, or a word.
    size_t j = i + 1;
    // Spaces are tested first because U+3000 is marked both space and cjk. An icon counts as part
    // of a word, so one that touches a word stays on its line.
    if (atoms[i].space) {
      while (j < atoms.size() && atoms[j].kind == Atom::Char && atoms[j].space) ++j;
    } else if (!atoms[i].cjk) {
      while (j < atoms.size() && atoms[j].kind != Atom::Newline && !atoms[j].space && !atoms[j].cjk) ++j;
    }
    // Spaces never force a break; they hang past the edge and are trimmed later. The half pixel
    // absorbs rounding.
    if (wrap && !atoms[i].space && i > lineStart && widthOf(lineStart, j) > params.wrapWidth + 0.5f) {
      endLine(i);
      continue;  // the piece starts the next line
    }
    if (wrap && !atoms[i].space && i == lineStart && widthOf(i, j) > params.wrapWidth + 0.5f) {
      // A word wider than the line: break it where it must.
      out.wordsFit = false;
      // Takes at least one atom, so the loop moves on even if a single glyph is too wide. With 10
      // pixel glyphs and a wrap width of 35, three fit (30 <= 35.5) and the rest of the word is
      // tried again on the next line.
      size_t k = i + 1;
      while (k < j && widthOf(i, k + 1) <= params.wrapWidth + 0.5f) ++k;
      if (k < j) {
        endLine(k);
        i = k;
        continue;
      }
    }
    i = j;
  }
  // Added even when empty, so text ending in a newline gets a last blank line.
  lines.emplace_back(lineStart, atoms.size());

  // Pieces with positions.
  float top = 0;
  for (auto [a, b] : lines) {
    if (wrap)  // spaces at the start of a wrapped line are dropped
      while (a < b && atoms[a].kind == Atom::Char && atoms[a].space && a > 0 &&
             atoms[a - 1].kind != Atom::Newline)
        ++a;
    // Trailing spaces are left out of the line's width, which would otherwise push centred or
    // right-aligned text off its place.
    size_t end = b;
    while (end > a && atoms[end - 1].kind == Atom::Char && atoms[end - 1].space) --end;  // trailing spaces
    TextLine line;
    line.top = top;
    float x = 0;
    size_t k = a;
    while (k < end) {
      if (atoms[k].kind == Atom::Icon) {
        TextIcon icon;
        icon.name = atoms[k].icon;
        icon.width = iconWidth(icon.name, &icon.sprite);
        icon.height = iconHeight;
        icon.x = x;
        x += icon.width;
        line.icons.push_back(icon);
        ++k;
        continue;
      }
      TextRun run;
      const int font = atoms[k].font;
      run.font = chain[static_cast<size_t>(font)];
      while (k < end && atoms[k].kind == Atom::Char && atoms[k].font == font) run.utf8 += atoms[k++].utf8;
      run.x = x;
      run.width = Measure(run.font, run.utf8);
      // A surface's top lies one ascent above its baseline, so with ascents of 30 and 26 the
      // fallback run moves down 4 pixels.
      run.baselineShift = ascent - TTF_FontAscent(run.font);
      x += run.width;
      line.runs.push_back(std::move(run));
    }
    line.width = x;
    out.width = std::max(out.width, x);
    out.lines.push_back(std::move(line));
    top += out.lineHeight;
  }
  // The last line counts its font height, not a full line step: three lines at step 40 and font
  // height 36 make 2 * 40 + 36 = 116.
  out.height =
      out.lines.empty() ? 0 : out.lineHeight * static_cast<float>(out.lines.size() - 1) + out.fontHeight;
  out.ok = true;
  return out;
}

// Returns nullptr for a failed layout, a size that rounds up to zero, or a surface that cannot be
// created, so the caller must check.
SDL_Surface* RenderTextLayout(const TextLayoutResult& layout, float alignX) {
  const int w = static_cast<int>(std::ceil(layout.width)), h = static_cast<int>(std::ceil(layout.height));
  if (!layout.ok || w <= 0 || h <= 0) return nullptr;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!target) return nullptr;
  SDL_FillRect(target, nullptr, 0);
  const SDL_Color white{255, 255, 255, 255};
  for (const TextLine& line : layout.lines) {
    // An alignX of 0 is left, 0.5 centre, 1 right: a 120 wide line in a 200 wide block moves 40
    // pixels when centred.
    const float shift = (layout.width - line.width) * alignX;
    for (const TextRun& run : line.runs) {
      if (run.utf8.empty() || !run.font) continue;
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), white);
      if (!glyphs) continue;
      SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
      SDL_Rect dst{static_cast<int>(std::lround(run.x + shift)),
                   static_cast<int>(std::lround(line.top)) + run.baselineShift, glyphs->w, glyphs->h};
      SDL_BlitSurface(glyphs, nullptr, target, &dst);
      SDL_FreeSurface(glyphs);
    }
  }
  // Everything is white: blending onto a clear surface darkened the edges, so only coverage stays.
  SDL_LockSurface(target);
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by pitch, which may be larger than w * 4. RGBA32 fixes the byte order, so
    // bytes 0 to 2 are colour and byte 3, the alpha, is left alone.
    auto* row = static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(y) * target->pitch;
    for (int x = 0; x < w; ++x) row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
  }
  SDL_UnlockSurface(target);
  return target;
}

}  // namespace engine
