#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite (or a plain colour when it has none) drawn in its rect. Sliced keeps the border at
// border pixels x 100 / pixelsPerUnit x pixelsPerUnitMultiplier canvas units; Tiled is drawn as
// Sliced. Filled shows `fillAmount` of it: from the left (origin 0) or right (1) for horizontal,
// bottom (0) or top (1) for vertical; radial sweeps from the bottom (0), right (1), top (2) or
// left (3), clockwise unless told otherwise.
class Image : public Graphic, public LayoutSizeSource {
 public:
  const Sprite& sprite() const { return sprite_; }
  void SetSprite(Sprite s) { sprite_ = std::move(s); }
  ImageType type() const { return type_; }
  void SetType(ImageType t) { type_ = t; }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }
  float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
  void SetPixelsPerUnitMultiplier(float m) { ppuMultiplier_ = m > 0 ? m : 1; }

  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float f) { fillAmount_ = Clamp01(f); }
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int o) { fillOrigin_ = o; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool cw) { fillClockwise_ = cw; }

  // Sizes the rect to the sprite's own pixel size (canvas units at 100 pixels per unit).
  void SetNativeSize();
  Vec2 PreferredLayoutSize() override;

  void DrawUi(RenderContext& context, const UiNode& node) override;

 private:
  Sprite sprite_;
  ImageType type_ = ImageType::Simple;
  bool preserveAspect_ = false;
  float ppuMultiplier_ = 1;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float fillAmount_ = 1;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
};

}  // namespace engine
