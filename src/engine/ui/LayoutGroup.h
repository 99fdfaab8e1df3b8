#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
// Horizontal (0, 0.5, 1) and vertical-from-top (0, 0.5, 1) fractions of an alignment.
Vec2 AlignmentFractions(TextAnchor a);

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Overrides for one child of a layout group: skip it, or give it a preferred size (-1: none).
class LayoutElement : public Component {
 public:
  bool ignoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool on) { ignoreLayout_ = on; }
  float preferredWidth() const { return preferredWidth_; }
  void SetPreferredWidth(float w) { preferredWidth_ = w; }
  float preferredHeight() const { return preferredHeight_; }
  void SetPreferredHeight(float h) { preferredHeight_ = h; }

 private:
  bool ignoreLayout_ = false;
  float preferredWidth_ = -1;
  float preferredHeight_ = -1;
};

// Places the active children that have a rect transform, every layout pass, so adding, removing,
// showing or hiding a child re-flows the rest at once. Children are anchored to the group's
// top-left corner. A disabled group leaves its children where they are.
class LayoutGroup : public Component {
 public:
  RectOffset padding() const { return padding_; }
  void SetPadding(RectOffset p) { padding_ = p; }
  TextAnchor childAlignment() const { return alignment_; }
  void SetChildAlignment(TextAnchor a) { alignment_ = a; }

  // Called by the layout pass with the group's own rect (around its pivot).
  virtual void Arrange(const Rect& own) = 0;
  // The size the children need (a ContentSizeFitter reads it).
  virtual Vec2 PreferredSize(const Rect& own) = 0;

 protected:
  std::vector<RectTransform*> LayoutChildren() const;
  // A child's size when the group does not size it, and when it does.
  static Vec2 CurrentSize(RectTransform& child);
  static Vec2 PreferredSizeOf(RectTransform& child);
  // Puts a child with its top-left corner `topLeft` (x right, y down from the group's top-left).
  static void Place(RectTransform& child, Vec2 topLeft, Vec2 size);

 private:
  RectOffset padding_;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
};

// One column (vertical) or row (horizontal) of children with spacing.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return spacing_; }
  void SetSpacing(float s) { spacing_ = s; }
  // Sizes children along each axis (their preferred size; the full width across the axis when
  // force expand is also set).
  bool childControlWidth() const { return controlWidth_; }
  void SetChildControlWidth(bool on) { controlWidth_ = on; }
  bool childControlHeight() const { return controlHeight_; }
  void SetChildControlHeight(bool on) { controlHeight_ = on; }
  bool childForceExpandWidth() const { return expandWidth_; }
  void SetChildForceExpandWidth(bool on) { expandWidth_ = on; }
  bool childForceExpandHeight() const { return expandHeight_; }
  void SetChildForceExpandHeight(bool on) { expandHeight_ = on; }

  void Arrange(const Rect& own) override;
  Vec2 PreferredSize(const Rect& own) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  std::vector<Vec2> ChildSizes(const Rect& own, const std::vector<RectTransform*>& kids) const;

  bool vertical_;
  float spacing_ = 0;
  bool controlWidth_ = false, controlHeight_ = false;
  bool expandWidth_ = false, expandHeight_ = false;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

// Children in cells of one size, filled row by row (or column by column).
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize() const { return cellSize_; }
  void SetCellSize(Vec2 s) { cellSize_ = s; }
  Vec2 spacing() const { return spacing_; }
  void SetSpacing(Vec2 s) { spacing_ = s; }
  Axis startAxis() const { return startAxis_; }
  void SetStartAxis(Axis a) { startAxis_ = a; }
  Constraint constraint() const { return constraint_; }
  void SetConstraint(Constraint c) { constraint_ = c; }
  int constraintCount() const { return constraintCount_; }
  void SetConstraintCount(int n) { constraintCount_ = n > 0 ? n : 1; }

  // Columns and rows for a number of children in this rect.
  void GridShape(const Rect& own, int count, int& columns, int& rows) const;
  void Arrange(const Rect& own) override;
  Vec2 PreferredSize(const Rect& own) override;

 private:
  Vec2 cellSize_{100, 100};
  Vec2 spacing_;
  Axis startAxis_ = Axis::Horizontal;
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

// Sizes its own rect to what the layout group on the same object needs (a scroll view's content).
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, PreferredSize };
  FitMode horizontalFit() const { return horizontal_; }
  void SetHorizontalFit(FitMode m) { horizontal_ = m; }
  FitMode verticalFit() const { return vertical_; }
  void SetVerticalFit(FitMode m) { vertical_ = m; }

 private:
  FitMode horizontal_ = FitMode::Unconstrained;
  FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace engine
