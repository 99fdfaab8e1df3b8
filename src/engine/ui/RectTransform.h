#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Placement of a UI element inside its parent's rectangle, in canvas units (reference pixels, y up):
// anchors (normalised corners in the parent), a pivot (normalised point in the element), the pivot's
// offset from the anchor point and the size beyond the anchors' span.
//
// The layout pass writes the result into the transform's local position (pivot relative to the
// parent's pivot). Moving the transform afterwards (a tween, SetLocalPosition) moves the anchored
// position by the same amount, so tweens and layout agree.
class RectTransform : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  void SetAnchorMin(Vec2 a) { anchorMin_ = a; }
  void SetAnchorMax(Vec2 a) { anchorMax_ = a; }
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 p) { pivot_ = p; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vec2 p);
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 s) { sizeDelta_ = s; }

  // Sets the size the element ends up with under its current anchors and parent.
  void SetSize(Vec2 size);
  // Fills the parent (anchors 0..1, no offsets).
  void Stretch();

  // Results of the last layout pass: the element's rectangle around its pivot (local units) and
  // its size.
  Rect rect() const { return rect_; }
  Vec2 size() const { return {rect_.width, rect_.height}; }
  bool laidOut() const { return laidOut_; }

  // Layout pass: places the element in the parent's rectangle (expressed around the parent's pivot).
  void ApplyLayout(const Rect& parentRect);

 private:
  void WritePosition();

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_;
  Vec2 sizeDelta_{100, 100};
  Rect rect_{-50, -50, 100, 100};
  Vec2 anchorRef_;
  Vec2 parentSize_;
  Vec2 written_;
  bool laidOut_ = false;
};

}  // namespace engine
