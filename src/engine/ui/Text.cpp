/*
 * Lays out a string at real pixel size, draws it as one cached texture and puts inline icons on
 * top. Layout works in pixels and the rest of the UI in canvas units, so sizes are multiplied by
 * PixelScale on the way in and divided by it on the way out. Measuring and drawing both go through
 * LayoutFor, which keeps a small cache and records the key of the last layout asked for. DrawUi
 * uses that key to tell the texture cache what the picture holds, so it must be read before
 * another layout is requested.
 */
#include "engine/ui/Text.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Atomic, so labels made on different threads still get different ids.
uint64_t Text::NextId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

float Text::PixelScale() const {
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  float s = canvas ? canvas->scaleFactor() : Canvas::ScaleFor(world().screen());
  const Vec3 lossy = transform().lossyScale();
  const float k = std::max(std::fabs(lossy.x), std::fabs(lossy.y));
  // A scale near zero is ignored, so a collapsed object is still laid out at the canvas scale.
  if (k > 1e-3f) s *= k;
  // Callers divide by this, so it must stay above zero.
  return std::max(s, 1e-3f);
}

const TextLayoutResult& Text::LayoutFor(int fontSize, float wrapWidthUnits, float pixelScale) {
  TextLayoutParams p;
  p.text = text_;
  p.face = face_;
  p.bold = bold_;
  // Size 36 at a pixel scale of 1.5 is laid out at 54 pixels; tiny results are held at 1.
  p.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelScale)));
  p.wrapWidth = wrapWidthUnits > 0 ? wrapWidthUnits * pixelScale : 0;
  p.lineSpacing = lineSpacing_;
  std::string key = p.text;
  // The key must name everything that shapes the layout, or a stale one would be returned. The
  // wrap width is rounded to quarter pixels, so 100 and 100.1 both give 400 and share an entry.
  key += '\x1f' + std::to_string(p.pixelSize) + '\x1f' + std::to_string(std::lround(p.wrapWidth * 4)) +
         '\x1f' + std::to_string(static_cast<int>(face_)) + std::to_string(bold_) + '\x1f' +
         std::to_string(lineSpacing_);
  lastKey_ = key;
  for (size_t i = 0; i < cache_.size(); ++i) {
    if (cache_[i].first != key) continue;
    // Moves the hit to the front and keeps the others in order, so the back is always the entry
    // unused for longest. This also means a returned reference holds only until the next call.
    if (i != 0)
      std::rotate(cache_.begin(), cache_.begin() + static_cast<ptrdiff_t>(i),
                  cache_.begin() + static_cast<ptrdiff_t>(i) + 1);
    return cache_.front().second;
  }
  cache_.insert(cache_.begin(), {std::move(key), LayoutText(p)});
  if (cache_.size() > 4) cache_.pop_back();
  return cache_.front().second;
}

const TextLayoutResult& Text::Fitted(const Rect& rect, float pixelScale) {
  const float wrapUnits = hWrap_ == HorizontalWrapMode::Wrap ? rect.width : 0;
  if (!bestFit_) return LayoutFor(fontSize_, wrapUnits, pixelScale);
  auto fits = [&](int size) {
    const TextLayoutResult& r = LayoutFor(size, wrapUnits, pixelScale);
    // A failed layout counts as fitting, which ends the search at once if the full size fails.
    if (!r.ok) return true;
    const float w = r.width / pixelScale, h = r.height / pixelScale;
    if (h > rect.height + 0.5f) return false;
    // Wrapped text is judged by the layout's wordsFit flag; the width is compared only when
    // wrapping is off.
    if (wrapUnits > 0) return r.wordsFit;
    return w <= rect.width + 0.5f;
  };
  // A minimum above the font size leaves a range of one size, so best fit never enlarges the text.
  int lo = std::min(minSize_, fontSize_), hi = fontSize_;
  if (fits(hi)) return LayoutFor(hi, wrapUnits, pixelScale);
  // Largest size that fits, by halving.
  while (lo < hi) {
    // Rounds up so the range always shrinks: with 19 and 20 left it tries 20, where rounding down
    // would try 19 forever if that fits.
    const int mid = (lo + hi + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  // Asked for again because the last probe may have been another size; this call makes lastKey_
  // match the returned layout. The lower bound itself may never have been probed, so the text can
  // still overflow at the minimum size.
  return LayoutFor(lo, wrapUnits, pixelScale);
}

int Text::ResolvedFontSize() {
  RectTransform* rt = rectTransform();
  const float s = PixelScale();
  const TextLayoutResult& r = Fitted(rt ? rt->rect() : Rect{}, s);
  return static_cast<int>(std::lround(static_cast<float>(r.pixelSize) / s));
}

float Text::PreferredWidth() {
  const float s = PixelScale();
  // A wrap width of 0 turns wrapping off.
  return LayoutFor(fontSize_, 0, s).width / s;
}

float Text::PreferredHeight() {
  RectTransform* rt = rectTransform();
  const float s = PixelScale();
  const float wrap = hWrap_ == HorizontalWrapMode::Wrap && rt ? rt->rect().width : 0;
  return LayoutFor(fontSize_, wrap, s).height / s;
}

void Text::DrawUi(RenderContext& ctx, const UiNode& node) {
  if (text_.empty()) return;
  const Color color = DrawColor(node);
  if (color.a <= 0) return;
  const float scale = PixelScale();
  const Rect rect = node.rect;
  // A copy: later layout requests may reorder the cache.
  const TextLayoutResult layout = Fitted(rect, scale);
  if (!layout.ok || layout.lines.empty()) return;

  const Vec2 align = AlignmentFractions(alignment_);
  size_t lineCount = layout.lines.size();
  if (vWrap_ == VerticalWrapMode::Truncate) {
    lineCount = 0;
    // Counts whole lines only. At scale 1, with line tops at 0, 50 and 100 and a font height of
    // 40, a rect 100 high keeps two lines, since the third would end at 140.
    while (lineCount < layout.lines.size() &&
           (layout.lines[lineCount].top + layout.fontHeight) / scale <= rect.height + 0.5f)
      ++lineCount;
    if (lineCount == 0) return;
  }
  const float blockW = layout.width / scale;
  const float blockH = (lineCount == layout.lines.size())
                           ? layout.height / scale
                           : (layout.lines[lineCount - 1].top + layout.fontHeight) / scale;
  // Block's top-left corner in local units.
  const float left = rect.x + (rect.width - blockW) * align.x;
  // Local y grows upwards while line tops grow downwards. For a rect from 0 to 100, a block 40
  // high and align.y 0.5, the top is 100 - 60 * 0.5 = 70, leaving 30 on both sides.
  const float top = rect.y + rect.height - (rect.height - blockH) * align.y;
  const Affine2 toScreen = ctx.view().LocalToScreen(node.pose);

  const std::string key = "text:" + std::to_string(id_);
  // Alignment is added because it places the lines inside the texture. Colour is left out because
  // it is applied when the quad is drawn.
  const std::string content = lastKey_ + '\x1f' + std::to_string(align.x);
  const TextureCache::Entry* tex =
      ctx.textures().Get(key, content, [&] { return RenderTextLayout(layout, align.x); });
  if (tex) {
    const float texW = static_cast<float>(tex->width), texH = static_cast<float>(tex->height);
    // The texture is rendered from the full layout, so truncation shows just its upper part: 90 of
    // 150 pixels means v runs from 0 to 0.6.
    const float visibleH = std::min(texH, blockH * scale);
    SpriteMesh& mesh = ctx.mesh();
    mesh.Clear();
    mesh.AddQuad({left, top - visibleH / scale, texW / scale, visibleH / scale}, {0, 0, 1, visibleH / texH});
    if (ctx.OnScreen(mesh.ScreenBounds(toScreen))) {
      ++ctx.drawn;
      mesh.Draw(ctx.sdl(), tex->texture, toScreen,
                MaterialColors(color, sharedMaterial().get(), top - blockH, top));
    }
  }

  // Inline icons, in their own colours (only the alpha follows the text).
  for (size_t li = 0; li < lineCount; ++li) {
    const TextLine& line = layout.lines[li];
    // Shifts icons along with their aligned line: a 120 pixel line in a 200 pixel block, centred,
    // moves by 40.
    const float shift = (layout.width - line.width) * align.x;
    for (const TextIcon& icon : line.icons) {
      const Rect local{left + (icon.x + shift) / scale, top - (line.top + icon.height) / scale,
                       icon.width / scale, icon.height / scale};
      if (!icon.sprite.valid()) {
        ctx.DrawPlaceholder(toScreen, local, color.a);
        continue;
      }
      const Vec2 px = icon.sprite.PixelSize();
      // Icon height over the sprite's own pixel height, corrected for any difference between the
      // node's pixels per unit and the layout scale. The test avoids dividing by zero.
      const float texels = px.y > 0 ? icon.height / px.y * (ctx.PixelsPerUnit(node.pose) / scale) : 1.0f;
      const SpriteTexture st = ctx.sprites().Get(icon.sprite, texels);
      if (st.placeholder) {
        ctx.DrawPlaceholder(toScreen, local, color.a);
        continue;
      }
      SpriteMesh& mesh = ctx.mesh();
      mesh.Clear();
      mesh.AddQuad(local, {0, 0, 1, 1});
      VertexColors vc;
      vc.tint = {1, 1, 1, color.a};
      mesh.Draw(ctx.sdl(), st.texture, toScreen, vc);
      ++ctx.drawn;
    }
  }
}

}  // namespace engine
