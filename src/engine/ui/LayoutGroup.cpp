/*
 * Works out the size and position of the children of row, column and grid groups, and the room
 * they need together. Arrange and PreferredSize share one helper for each kind of group,
 * ChildSizes or GridShape, so for the same rect the reported room matches the placement. Positions
 * are computed right and down from the group's top-left corner, and Place turns them into the y-up
 * anchored positions of RectTransform. The children's own rects follow when ApplyLayout next runs
 * on them.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vec2 AlignmentFractions(TextAnchor a) {
  // Relies on the declaration order of TextAnchor: MiddleRight is 5, so 5 % 3 = 2 gives x = 1 and
  // 5 / 3 = 1 gives y = 0.5.
  const int i = static_cast<int>(a);
  // Anchors run in rows of three: i / 3 is the row.
  return {static_cast<float>(i % 3) * 0.5f,
          static_cast<float>(i / 3) * 0.5f};  // NOLINT(bugprone-integer-division)
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (GameObject* child : gameObject().children()) {
    if (!child->IsAlive() || !child->activeSelf()) continue;
    RectTransform* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    if (LayoutElement* le = child->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout())
      continue;
    out.push_back(rt);
  }
  return out;
}

Vec2 LayoutGroup::CurrentSize(RectTransform& child) {
  // Before its first layout pass a child still has the default 100 x 100 rect, so sizeDelta is
  // read instead. That equals the size only when the anchors coincide; stretched anchors fall back
  // to the rect.
  if (child.laidOut()) return child.size();
  const Vec2 span = child.anchorMax() - child.anchorMin();
  return span.x == 0 && span.y == 0 ? child.sizeDelta() : child.size();
}

// Later sources override earlier ones: the current size, then the first live, enabled
// LayoutSizeSource, then LayoutElement per axis. A source of 80 x 30 with a preferred width of 120
// and height of -1 gives 120 x 30.
Vec2 LayoutGroup::PreferredSizeOf(RectTransform& child) {
  Vec2 size = CurrentSize(child);
  GameObject& o = child.gameObject();
  for (const auto& c : o.components()) {
    if (!c->IsAlive() || !c->enabled()) continue;
    if (auto* src = dynamic_cast<LayoutSizeSource*>(c.get())) {
      size = src->PreferredLayoutSize();
      break;
    }
  }
  if (LayoutElement* le = o.GetComponent<LayoutElement>(); le && le->enabled()) {
    if (le->preferredWidth() >= 0) size.x = le->preferredWidth();
    if (le->preferredHeight() >= 0) size.y = le->preferredHeight();
  }
  return size;
}

void LayoutGroup::Place(RectTransform& child, Vec2 topLeft, Vec2 size) {
  // With both anchors on the parent's top-left corner the span is zero, so sizeDelta is the whole
  // size.
  child.SetAnchors({0, 1}, {0, 1});
  child.SetSizeDelta(size);
  const Vec2 pivot = child.pivot();
  // The anchored position is that of the pivot, with y up. A 100 x 40 child at (10, 20) with a
  // centred pivot gets (60, -40).
  child.SetAnchoredPosition({topLeft.x + size.x * pivot.x, -(topLeft.y + size.y * (1 - pivot.y))});
}

std::vector<Vec2> HorizontalOrVerticalLayoutGroup::ChildSizes(const Rect& own,
                                                              const std::vector<RectTransform*>& kids) const {
  const RectOffset pad = padding();
  const Vec2 inner{own.width - pad.left - pad.right, own.height - pad.top - pad.bottom};
  std::vector<Vec2> sizes;
  for (RectTransform* k : kids) {
    const Vec2 current = CurrentSize(*k);
    // The preferred size is looked up only if the group controls an axis; an uncontrolled axis
    // keeps the current size.
    const Vec2 preferred = (controlWidth_ || controlHeight_) ? PreferredSizeOf(*k) : current;
    Vec2 s{controlWidth_ ? preferred.x : current.x, controlHeight_ ? preferred.y : current.y};
    // Across the axis, force expand with control fills the group.
    if (vertical_ && controlWidth_ && expandWidth_) s.x = inner.x;
    if (!vertical_ && controlHeight_ && expandHeight_) s.y = inner.y;
    sizes.push_back(s);
  }
  // Along the axis, force expand with control shares the spare room.
  const bool expandAlong = vertical_ ? (controlHeight_ && expandHeight_) : (controlWidth_ && expandWidth_);
  if (expandAlong && !sizes.empty()) {
    // Three children of 60 with spacing 10 use 200; in an inner height of 300 the spare 100 adds
    // about 33.3 to each. When there is no spare room the children keep their sizes and may
    // overflow.
    float used = spacing_ * static_cast<float>(sizes.size() - 1);
    for (Vec2 s : sizes) used += vertical_ ? s.y : s.x;
    const float spare = (vertical_ ? inner.y : inner.x) - used;
    if (spare > 0)
      for (Vec2& s : sizes) (vertical_ ? s.y : s.x) += spare / static_cast<float>(sizes.size());
  }
  return sizes;
}

void HorizontalOrVerticalLayoutGroup::Arrange(const Rect& own) {
  const std::vector<RectTransform*> kids = LayoutChildren();
  // Also keeps the unsigned size() - 1 below from wrapping around.
  if (kids.empty()) return;
  const std::vector<Vec2> sizes = ChildSizes(own, kids);
  const RectOffset pad = padding();
  const Vec2 inner{own.width - pad.left - pad.right, own.height - pad.top - pad.bottom};
  const Vec2 align = AlignmentFractions(childAlignment());

  float total = spacing_ * static_cast<float>(kids.size() - 1);
  for (Vec2 s : sizes) total += vertical_ ? s.y : s.x;
  // The alignment fraction of the free room goes before the first child. Two children of 50 with
  // spacing 10 in an inner height of 200 leave 90, so middle alignment starts at 45 and the second
  // child at 105. If they overflow, the free room is negative and middle or lower alignment starts
  // before the padding edge.
  float cursor = (vertical_ ? inner.y - total : inner.x - total) * (vertical_ ? align.y : align.x);
  for (size_t i = 0; i < kids.size(); ++i) {
    const Vec2 s = sizes[i];
    Vec2 topLeft;
    if (vertical_) {
      topLeft = {pad.left + (inner.x - s.x) * align.x, pad.top + cursor};
      cursor += s.y + spacing_;
    } else {
      topLeft = {pad.left + cursor, pad.top + (inner.y - s.y) * align.y};
      cursor += s.x + spacing_;
    }
    Place(*kids[i], topLeft, s);
  }
}

// Adds up sizes along the axis and takes the largest across it. Force expand with control has
// already stretched the sizes to `own`, so on such an axis the result is at least the current
// extent.
Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize(const Rect& own) {
  const std::vector<RectTransform*> kids = LayoutChildren();
  const RectOffset pad = padding();
  const std::vector<Vec2> sizes = ChildSizes(own, kids);
  float along = kids.empty() ? 0 : spacing_ * static_cast<float>(kids.size() - 1), across = 0;
  for (Vec2 s : sizes) {
    along += vertical_ ? s.y : s.x;
    across = std::max(across, vertical_ ? s.x : s.y);
  }
  return vertical_ ? Vec2{across + pad.left + pad.right, along + pad.top + pad.bottom}
                   : Vec2{along + pad.left + pad.right, across + pad.top + pad.bottom};
}

void GridLayoutGroup::GridShape(const Rect& own, int count, int& columns, int& rows) const {
  const RectOffset pad = padding();
  if (count <= 0) {
    columns = rows = 0;
    return;
  }
  switch (constraint_) {
    case Constraint::FixedColumnCount:
      columns = constraintCount_;
      // Rounds up so that a partly filled row counts: 7 children in 3 columns give (7 + 2) / 3 = 3
      // rows. SetConstraintCount keeps the divisor at 1 or more.
      rows = (count + columns - 1) / columns;
      break;
    case Constraint::FixedRowCount:
      rows = constraintCount_;
      columns = (count + rows - 1) / rows;
      break;
    case Constraint::Flexible: {
      const float inner = own.width - pad.left - pad.right;
      const float per = cellSize_.x + spacing_.x;
      // The last column needs no spacing after it, so one spacing is added to the width before
      // dividing: 320 wide with cells of 100 and spacing 10 gives 330 / 110 = 3. The small addend
      // keeps rounding from losing a column that fits exactly, and a group that is too narrow
      // still gets one.
      columns = per > 0 ? std::max(1, static_cast<int>(std::floor((inner + spacing_.x + 1e-3f) / per))) : 1;
      // Unused columns would widen the block and shift its alignment.
      columns = std::min(columns, count);
      rows = (count + columns - 1) / columns;
      break;
    }
  }
}

void GridLayoutGroup::Arrange(const Rect& own) {
  const std::vector<RectTransform*> kids = LayoutChildren();
  int columns = 0, rows = 0;
  GridShape(own, static_cast<int>(kids.size()), columns, rows);
  // Happens only without children; returning here also avoids dividing by zero rows or columns
  // below.
  if (columns == 0) return;
  const RectOffset pad = padding();
  const Vec2 inner{own.width - pad.left - pad.right, own.height - pad.top - pad.bottom};
  // The whole block is aligned, not each row, so a partly filled last row starts at the block's
  // left edge.
  const Vec2 block{columns * cellSize_.x + (columns - 1) * spacing_.x,
                   rows * cellSize_.y + (rows - 1) * spacing_.y};
  const Vec2 align = AlignmentFractions(childAlignment());
  const Vec2 origin{pad.left + (inner.x - block.x) * align.x, pad.top + (inner.y - block.y) * align.y};
  for (size_t i = 0; i < kids.size(); ++i) {
    const int idx = static_cast<int>(i);
    // Filling along the vertical axis runs down a column first: with 2 rows, child 3 lands in
    // column 1, row 1.
    const int col = startAxis_ == Axis::Horizontal ? idx % columns : idx / rows;
    const int row = startAxis_ == Axis::Horizontal ? idx / columns : idx % rows;
    Place(*kids[i],
          {origin.x + col * (cellSize_.x + spacing_.x), origin.y + row * (cellSize_.y + spacing_.y)},
          cellSize_);
  }
}

Vec2 GridLayoutGroup::PreferredSize(const Rect& own) {
  const std::vector<RectTransform*> kids = LayoutChildren();
  int columns = 0, rows = 0;
  // A flexible grid takes its column count from the current width, so the height returned depends
  // on that width.
  GridShape(own, static_cast<int>(kids.size()), columns, rows);
  const RectOffset pad = padding();
  const float w = columns > 0 ? columns * cellSize_.x + (columns - 1) * spacing_.x : 0;
  const float h = rows > 0 ? rows * cellSize_.y + (rows - 1) * spacing_.y : 0;
  return {w + pad.left + pad.right, h + pad.top + pad.bottom};
}

}  // namespace engine
