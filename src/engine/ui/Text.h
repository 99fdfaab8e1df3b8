#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/TextLayout.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A text label in its rect. Font size is in canvas units (reference pixels). Inline icons are
// written `<sprite name="star">` and drawn as tall as the font, from the ArtLibrary's registry.
// With best fit the size shrinks (down to minSize) until the text fits the rect.
class Text : public Graphic, public LayoutSizeSource {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int s) { fontSize_ = std::max(1, s); }
  FontFace font() const { return face_; }
  void SetFont(FontFace f) { face_ = f; }
  bool bold() const { return bold_; }
  void SetBold(bool b) { bold_ = b; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  HorizontalWrapMode horizontalOverflow() const { return hWrap_; }
  void SetHorizontalOverflow(HorizontalWrapMode m) { hWrap_ = m; }
  VerticalWrapMode verticalOverflow() const { return vWrap_; }
  void SetVerticalOverflow(VerticalWrapMode m) { vWrap_ = m; }
  bool bestFit() const { return bestFit_; }
  void SetBestFit(bool on) { bestFit_ = on; }
  int minSize() const { return minSize_; }
  void SetMinSize(int s) { minSize_ = std::max(1, s); }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) { lineSpacing_ = s; }

  // Natural size of the text in canvas units: the width on one line (only explicit breaks), and
  // the height when wrapped to the current rect width.
  float PreferredWidth();
  float PreferredHeight();
  Vec2 PreferredLayoutSize() override { return {PreferredWidth(), PreferredHeight()}; }
  // Font size after best fit, for the current rect.
  int ResolvedFontSize();

  void DrawUi(RenderContext& context, const UiNode& node) override;

 private:
  float PixelScale() const;
  const TextLayoutResult& LayoutFor(int fontSize, float wrapWidthUnits, float pixelScale);
  // The layout drawn in a rect: best fit applied.
  const TextLayoutResult& Fitted(const Rect& rect, float pixelScale);

  std::string text_;
  int fontSize_ = 36;
  FontFace face_ = FontFace::Rounded;
  bool bold_ = false;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode hWrap_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode vWrap_ = VerticalWrapMode::Overflow;
  bool bestFit_ = false;
  int minSize_ = 10;
  float lineSpacing_ = 1;

  // A few recent layouts: a layout group asks for the one-line width while drawing uses the rect.
  std::vector<std::pair<std::string, TextLayoutResult>> cache_;
  std::string lastKey_;
  uint64_t id_ = NextId();
  static uint64_t NextId();
};

}  // namespace engine
