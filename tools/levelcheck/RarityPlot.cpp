/*
 * Draws the pass shares as a bar chart straight into an image, with filled rectangles for
 * everything, digits included. The highest level number sets the width, and each level owns a
 * fixed slot, so the input order doesn't matter and gaps stay empty. Painting order decides what
 * stays visible: grid first, then bars, then limit lines, axis and level numbers.
 */
#include "levelcheck/RarityPlot.h"

#include <algorithm>
#include <cmath>

namespace levelcheck {

namespace {

using Pixel = engine::RgbaImage::Pixel;

constexpr int kBar = 12, kGap = 4, kLeft = 60, kRight = 20, kTop = 20, kBottom = 50, kHeight = 360;
constexpr int kLevelsPerChapter = 20;

// Digits 0-9 and '%' in a 3x5 grid, one row per 3 bits, drawn at a scale.
constexpr unsigned short kGlyphs[11] = {0x7B6F, 0x2C97, 0x73E7, 0x73CF, 0x5BC9, 0x79CF,
                                        0x79EF, 0x7249, 0x7BEF, 0x7BCF, 0x52A5};

// The far edges x1 and y1 are exclusive. Clipping to the image lets callers pass rectangles that
// run over its border.
void Fill(engine::RgbaImage& img, int x0, int y0, int x1, int y1, Pixel c) {
  for (int y = std::max(0, y0); y < std::min(img.height(), y1); ++y)
    for (int x = std::max(0, x0); x < std::min(img.width(), x1); ++x) img.Set(x, y, c);
}

// Bit 14 is the top left cell and bit 0 the bottom right. Row 1, column 2 is cell 5, so it reads
// bit 9.
void Glyph(engine::RgbaImage& img, int index, int x, int y, int scale, Pixel c) {
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 3; ++col)
      if (kGlyphs[index] >> (14 - (row * 3 + col)) & 1)
        Fill(img, x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, c);
}

// Right-aligned at `right` when `alignRight`, else starting at x.
void Number(engine::RgbaImage& img, const std::string& text, int x, int y, int scale, Pixel c,
            bool alignRight = false) {
  // Three columns plus a blank one: at scale 2 a character takes 8 pixels, so a right-aligned
  // "100%" starts 32 pixels left of x.
  const int advance = 4 * scale;
  if (alignRight) x -= static_cast<int>(text.size()) * advance;
  for (char ch : text) {
    if (ch >= '0' && ch <= '9') Glyph(img, ch - '0', x, y, scale, c);
    if (ch == '%') Glyph(img, 10, x, y, scale, c);
    x += advance;
  }
}

}  // namespace

engine::RgbaImage DrawRarityPlot(const std::vector<LevelRarity>& levels) {
  int last = 0;
  for (const LevelRarity& r : levels) last = std::max(last, r.level);
  // An empty list still gets one slot, which makes the image 60 + 16 + 20 = 96 pixels wide.
  last = std::max(last, 1);
  const int width = kLeft + last * (kBar + kGap) + kRight;
  engine::RgbaImage img(width, kTop + kHeight + kBottom, engine::Color::White());
  // Image rows grow downwards, so the share is flipped: 1 lands on row 20, 0.5 on row 200 and 0 on
  // row 380.
  const auto yOf = [](double share) { return kTop + static_cast<int>(std::lround((1 - share) * kHeight)); };
  const Pixel grid{225, 225, 232, 255}, ink{40, 35, 64, 255};
  for (int pct = 0; pct <= 100; pct += 25) {
    Fill(img, kLeft, yOf(pct / 100.0), width - kRight, yOf(pct / 100.0) + 1, grid);
    Number(img, std::to_string(pct) + "%", kLeft - 8, yOf(pct / 100.0) - 5, 2, ink, true);
  }
  static const Pixel chapters[] = {{90, 170, 230, 255},
                                   {80, 190, 120, 255},
                                   {240, 160, 60, 255},
                                   {170, 100, 210, 255},
                                   {120, 120, 130, 255}};
  for (const LevelRarity& r : levels) {
    // Levels start at 1. A lower number would fall left of the axis, and a negative chapter index
    // would turn into a huge size_t below.
    if (r.level < 1) continue;
    const int x = kLeft + (r.level - 1) * (kBar + kGap) + kGap / 2;
    // Level 20 gives 19 / 20 = 0, the first colour, and level 21 the second. From level 81 on, the
    // last colour is used.
    const Pixel c = chapters[std::min<size_t>((r.level - 1) / kLevelsPerChapter, std::size(chapters) - 1)];
    Fill(img, x, yOf(std::clamp(r.share, 0.0, 1.0)), x + kBar, yOf(0) + 1, c);
    // A level passed by no random schedule still shows a sliver, so a missing level is told apart.
    Fill(img, x, yOf(0) - 1, x + kBar, yOf(0) + 1, c);
  }
  // The limits: one half for the first chapter, one third after it.
  const Pixel half{250, 140, 0, 255}, third{220, 30, 50, 255};
  // The first limit stops at the last level if the chapter isn't full: 7 levels end it at 60 + 7 *
  // 16 = 172.
  const int chapterOneEnd = kLeft + std::min(last, kLevelsPerChapter) * (kBar + kGap);
  Fill(img, kLeft, yOf(0.5) - 1, chapterOneEnd, yOf(0.5) + 1, half);
  if (last > kLevelsPerChapter)
    Fill(img, chapterOneEnd, yOf(1.0 / 3) - 1, width - kRight, yOf(1.0 / 3) + 1, third);
  // Level numbers under the first level of each chapter and the axis.
  Fill(img, kLeft, yOf(0) + 1, width - kRight, yOf(0) + 3, ink);
  for (int level = 1; level <= last; level += kLevelsPerChapter) {
    const int x = kLeft + (level - 1) * (kBar + kGap);
    Fill(img, x, yOf(0) + 3, x + 2, yOf(0) + 12, ink);
    Number(img, std::to_string(level), x, yOf(0) + 16, 3, ink);
  }
  img.MarkChanged();
  return img;
}

bool SaveRarityPlot(const std::vector<LevelRarity>& levels, const std::string& path, std::string* error) {
  return DrawRarityPlot(levels).WritePng(path, error);
}

}  // namespace levelcheck
