/*
 * Lays out UI elements on a canvas and checks them in canvas units and, where it matters, in the
 * pixels of a captured frame. Each test builds a UiWorld, places elements, and runs or captures a
 * frame so that layout is done before anything is read. Canvas coordinates have their origin in
 * the centre with y upwards, while image pixels count from the top left, so points go through the
 * world's Screen conversion or are worked out from the scale factor.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"

namespace engine {
namespace {

using uitest::Near;
using uitest::UiWorld;

// The scale is the smaller of width / 1080 and height / 1920, and the canvas size is the screen
// divided by it. For 1536 x 2048 that is the smaller of 1.422 and 1.067, and 1536 / 1.0667 = 1440
// units of width.
TEST(CanvasTest, ScalesTheReferenceLayoutToTheScreen) {
  struct Case {
    int w, h;
    float scale;
    Vec2 size;
  };
  const Case cases[] = {
      {540, 960, 0.5f, {1080, 1920}},          // 9:16: exactly the reference
      {1080, 2400, 1.0f, {1080, 2400}},        // a taller phone: full width, extra height
      {1536, 2048, 1.0666667f, {1440, 1920}},  // a wider tablet: full height, extra width
  };
  for (const Case& c : cases) {
    UiWorld ui(c.w, c.h);
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_NEAR(ui.canvas->scaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(ui.canvas->size().x, c.size.x, 0.5f);
    EXPECT_NEAR(ui.canvas->size().y, c.size.y, 0.5f);
    // The canvas centre is the screen centre; its top edge is the screen's top edge.
    EXPECT_NEAR(ui.Screen({0, 0}).x, c.w / 2.0f, 1e-3f);
    // Half the canvas height above the centre is pixel row 0, because y points up on the canvas
    // and down on the screen.
    EXPECT_NEAR(ui.Screen({0, ui.canvas->size().y / 2}).y, 0, 1e-2f);
  }
}

TEST(CanvasTest, AnchorsPlaceRectsOnEveryScreen) {
  // One screen has the reference shape and the other is taller, so a rect placed from the centre
  // instead of its anchors would be off on the second.
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 2400}}) {
    UiWorld ui(w, h);
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    // 200 x 100, pinned 20 from the right and 30 from the top.
    Image* corner = ui.Box("corner", nullptr, {200, 100}, {-20, -30}, {1, 0, 0, 1});
    RectTransform* rt = corner->rectTransform();
    // With anchors and pivot all in the top right, the position {-20, -30} is the distance between
    // the rect's top right corner and the canvas's.
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetPivot({1, 1});
    // Stretched over the bottom with 40-unit margins and 150 units tall.
    Image* bar = ui.Box("bar", nullptr, {-80, 150}, {0, 0}, {0, 0, 1, 1});
    // Anchors that span the width turn the first size value into a difference: canvas width - 80.
    // On a canvas 1080 wide the bar is 1000 wide, 40 units in from each side.
    bar->rectTransform()->SetAnchors({0, 0}, {1, 0});
    bar->rectTransform()->SetPivot({0.5f, 0});
    RgbaImage f = ui.Capture();

    const Vec2 half = ui.canvas->size() / 2;
    // The transform's position is that of the pivot, here the rect's top right corner and not its
    // centre.
    EXPECT_NEAR(corner->transform().position().x, half.x - 20, 1e-3f);
    EXPECT_NEAR(corner->transform().position().y, half.y - 30, 1e-3f);
    EXPECT_NEAR(bar->rectTransform()->size().x, ui.canvas->size().x - 80, 1e-3f);
    EXPECT_NEAR(bar->transform().position().y, -half.y, 1e-3f);

    const float s = ui.canvas->scaleFactor();
    // Turns canvas units into pixels. At 540 x 960 the scale is 0.5, so the right edge is at 540 -
    // 10 = 530 and the top at 15.
    const int right = w - static_cast<int>(20 * s), top = static_cast<int>(30 * s);
    // The samples lie 3 pixels to either side of an edge, which keeps rounding and blending at the
    // edge out of the result.
    EXPECT_TRUE(Near(f.At(right - 3, top + 3), 255, 0, 0));
    EXPECT_TRUE(Near(f.At(right + 3, top + 3), 0, 0, 0));
    EXPECT_TRUE(
        Near(f.At(right - static_cast<int>(200 * s) + 3, top + static_cast<int>(100 * s) - 3), 255, 0, 0));
    EXPECT_TRUE(Near(f.At(w / 2, h - 3), 0, 0, 255));
    // Inside the 40-unit margin left of the bar, where the black background must show.
    EXPECT_TRUE(Near(f.At(static_cast<int>(40 * s) - 3, h - 3), 0, 0, 0));
  }
}

TEST(CanvasTest, MovingTheTransformMovesTheAnchoredPosition) {
  UiWorld ui;
  RectTransform* rt = ui.Element("panel", nullptr, {100, 100}, {10, 20});
  ui.Frame();
  EXPECT_EQ(rt->transform().localPosition().xy(), (Vec2{10, 20}));
  // The tween knows only the transform. The anchored position has to follow it, or the next layout
  // would put the panel back.
  ui.world.tweens().MoveLocalY(rt->transform(), 320, 0.2f);
  ui.world.RunSeconds(0.3);
  EXPECT_NEAR(rt->anchoredPosition().y, 320, 1e-3f);
  EXPECT_NEAR(rt->transform().localPosition().y, 320, 1e-3f);
}

// Frames that are not drawn (headless, between captures) lay the UI out all the same.
TEST(CanvasTest, VerticalLayoutStacksActiveChildrenAndFitsItsContent) {
  for (const bool drawn : {true, false}) {
    SCOPED_TRACE(drawn ? "frames drawn" : "frames not drawn");
    UiWorld ui;
    ui.renderer->SetRenderingEnabled(drawn);
    RectTransform* list = ui.Element("list", nullptr, {400, 0});
    // The pivot at the top makes the list grow downwards when its height changes.
    list->SetPivot({0.5f, 1});
    auto* layout = list->gameObject().AddComponent<VerticalLayoutGroup>();
    layout->SetSpacing(10);
    layout->SetPadding({5, 5, 20, 0});
    // The list starts with height 0, and the fitter sets the height from what the layout needs.
    auto* fitter = list->gameObject().AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    RectTransform* a = ui.Element("a", &list->gameObject(), {300, 100});
    RectTransform* b = ui.Element("b", &list->gameObject(), {300, 50});
    RectTransform* c = ui.Element("c", &list->gameObject(), {300, 100});
    ui.Frame();
    // Tops at 20, 130, 190 below the list's top (which is its pivot).
    auto topOf = [](RectTransform* r) {
      // The rect is relative to the pivot, so the pivot's position plus rect y plus height gives
      // the top edge for any pivot.
      return r->transform().localPosition().y + r->rect().y + r->rect().height;
    };
    EXPECT_NEAR(topOf(a), -20, 1e-3f);
    EXPECT_NEAR(topOf(b), -130, 1e-3f);
    EXPECT_NEAR(topOf(c), -190, 1e-3f);
    EXPECT_NEAR(a->transform().localPosition().x + a->rect().x, -200 + 5, 1e-3f);  // left padding
    // Top padding, three children and two gaps make 290. There is no gap after the last child, and
    // the bottom padding is 0.
    EXPECT_NEAR(list->size().y, 20 + 100 + 10 + 50 + 10 + 100, 1e-3f);

    // An inactive child gives up its 50 units and one gap of 10: the height goes from 290 to 230,
    // and the last child moves up by 60.
    b->gameObject().SetActive(false);  // the rest re-flows at once
    ui.Frame();
    EXPECT_NEAR(topOf(c), -130, 1e-3f);
    EXPECT_NEAR(list->size().y, 20 + 100 + 10 + 100, 1e-3f);
    // A child added later is picked up by the next frame: 230 + 10 + 40 = 280.
    ui.Element("d", &list->gameObject(), {300, 40});
    ui.Frame();
    EXPECT_NEAR(list->size().y, 20 + 100 + 10 + 100 + 10 + 40, 1e-3f);
  }
}

TEST(CanvasTest, GridLayoutFillsRowsOfCells) {
  UiWorld ui;
  // Three cells of 100 with two gaps of 10 take 320 of the 340 units; a fourth would need 430.
  RectTransform* grid = ui.Element("grid", nullptr, {340, 400});
  auto* layout = grid->gameObject().AddComponent<GridLayoutGroup>();
  layout->SetCellSize({100, 80});
  layout->SetSpacing({10, 20});
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i)
    cells.push_back(ui.Element("cell" + std::to_string(i), &grid->gameObject(), {1, 1}));
  ui.Frame();
  // Three columns fit in 340 units; centres relative to the grid's centre (its pivot).
  const Vec2 expected[] = {{-120, 160}, {-10, 160}, {100, 160}, {-120, 60}, {-10, 60}};
  // The first centre is half a cell in from the top left: -170 + 50 = -120 and 200 - 40 = 160.
  // Columns are 110 apart and rows 100.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(cells[static_cast<size_t>(i)]->transform().localPosition().x, expected[i].x, 1e-3f);
    EXPECT_NEAR(cells[static_cast<size_t>(i)]->transform().localPosition().y, expected[i].y, 1e-3f);
    EXPECT_EQ(cells[static_cast<size_t>(i)]->size(), (Vec2{100, 80}));
  }
  layout->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  // Two columns are 210 wide. Centred, they start at -105, so the first column's centre is at -105
  // + 50 = -55.
  layout->SetConstraintCount(2);
  layout->SetChildAlignment(TextAnchor::UpperCenter);
  ui.Frame();
  EXPECT_NEAR(cells[2]->transform().localPosition().x, -55, 1e-3f);  // third cell starts row two
  EXPECT_NEAR(cells[2]->transform().localPosition().y, 60, 1e-3f);
}

TEST(CanvasTest, MasksClipDrawingAndCanvasGroupsFade) {
  UiWorld ui;
  // The viewport reaches from -100 to 100 and the item from 0 to 200, so only 0 to 100 may be
  // drawn. The samples at 50 and 150 lie on either side of that limit.
  RectTransform* view = ui.Element("viewport", nullptr, {200, 200});
  view->gameObject().AddComponent<RectMask2D>();
  // Half inside the viewport, half outside.
  ui.Box("item", &view->gameObject(), {200, 200}, {100, 0}, {1, 1, 1, 1});
  // Placed outside the viewport's hierarchy, so the mask has no effect on it and only the group's
  // alpha does.
  Image* faded = ui.Box("faded", nullptr, {100, 100}, {-400, 0}, {1, 1, 1, 1});
  faded->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  RgbaImage f = ui.Capture();
  const Vec2 inside = ui.Screen({50, 0}), outside = ui.Screen({150, 0});
  EXPECT_TRUE(Near(f.At(static_cast<int>(inside.x), static_cast<int>(inside.y)), 255, 255, 255));
  EXPECT_TRUE(Near(f.At(static_cast<int>(outside.x), static_cast<int>(outside.y)), 0, 0, 0));
  const Vec2 fadedAt = ui.Screen({-400, 0});
  // White at half alpha over black is about 128; the tolerance leaves room for rounding and
  // blending.
  EXPECT_NEAR(f.At(static_cast<int>(fadedAt.x), static_cast<int>(fadedAt.y)).r, 128, 12);
  // The clipped part takes no presses either.
  EXPECT_EQ(ui.input->RaycastUi(outside), nullptr);
  EXPECT_NE(ui.input->RaycastUi(inside), nullptr);
}

TEST(CanvasTest, UiDrawsAfterTheWorldAndFilledImagesShowTheirShare) {
  UiWorld ui(200, 200);
  Image* bar = ui.Box("bar", nullptr, {800, 200}, {0, 0}, {0, 1, 0, 1});
  bar->SetType(ImageType::Filled);
  bar->SetFillMethod(FillMethod::Horizontal);
  // A quarter of the 800 units from the left covers -400 to -200. The sample at -350 is inside it
  // and the one at 100 outside.
  bar->SetFillAmount(0.25f);
  RgbaImage f = ui.Capture();
  const Vec2 left = ui.Screen({-350, 0}), right = ui.Screen({100, 0});
  EXPECT_TRUE(Near(f.At(static_cast<int>(left.x), static_cast<int>(left.y)), 0, 255, 0));
  EXPECT_TRUE(Near(f.At(static_cast<int>(right.x), static_cast<int>(right.y)), 0, 0, 0));
  bar->SetFillMethod(FillMethod::Radial360);
  bar->SetFillAmount(0.5f);  // from the bottom, clockwise: the left half
  f = ui.Capture();
  // Points at equal distance left and right of the centre, so just one of them is in the filled
  // half.
  const Vec2 l = ui.Screen({-200, 0}), r = ui.Screen({200, 0});
  EXPECT_TRUE(Near(f.At(static_cast<int>(l.x), static_cast<int>(l.y)), 0, 255, 0));
  EXPECT_TRUE(Near(f.At(static_cast<int>(r.x), static_cast<int>(r.y)), 0, 0, 0));
}

TEST(CanvasTest, SlicedImagesKeepTheirCorners) {
  UiWorld ui;
  // 2 px corners at 8 px per unit: 25 canvas units, 12.5 screen pixels at this scale.
  ArtLibrary::Instance().SetSpriteDefaults("shapes/sliced_corners", {{2, 2, 2, 2}, 8, {0.5f, 0.5f}});
  Image* img = ui.Box("panel", nullptr, {200, 200}, {0, 0}, {1, 1, 1, 1});
  img->SetSprite(Sprite::Art("shapes/sliced_corners"));
  img->SetType(ImageType::Sliced);
  // The second size is three times as wide and less tall. Corners that stretched with the rect
  // would not keep their size in it.
  for (Vec2 size : {Vec2{200, 200}, Vec2{600, 120}}) {
    img->rectTransform()->SetSizeDelta(size);
    RgbaImage f = ui.Capture();
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    const Vec2 tl = ui.Screen({-size.x / 2, size.y / 2}), br = ui.Screen({size.x / 2, -size.y / 2});
    // Four pixels in from both edges is well within the 12.5-pixel corner.
    EXPECT_TRUE(Near(f.At(static_cast<int>(tl.x) + 4, static_cast<int>(tl.y) + 4), 255, 0, 0, 40));
    EXPECT_TRUE(Near(f.At(static_cast<int>(br.x) - 5, static_cast<int>(br.y) - 5), 255, 255, 0, 40));
    // 18 pixels along the top edge is past the corner, so the stretched edge piece between the
    // corners must show here.
    EXPECT_TRUE(Near(f.At(static_cast<int>(tl.x) + 18, static_cast<int>(tl.y) + 4), 128, 128, 128, 40));
  }
}

}  // namespace
}  // namespace engine
