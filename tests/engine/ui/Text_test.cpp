/*
 * Exercises the Text component, mostly end to end: a label is placed in a headless world, a frame
 * is captured, and pixels near a colour are counted inside the label's screen rectangle. Layout is
 * checked through the measured width and height and the resolved font size, which need no pixels.
 * The last test leaves rendering aside and checks which files the font locator picks.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "UiTestWorld.h"
#include "support/LogCapture.h"

namespace engine {
namespace {

using uitest::UiWorld;

// Pixels in a screen box whose colour is near the given one.
int CountNear(const RgbaImage& f, Rect box, int r, int g, int b, int tol = 40) {
  // Each channel is compared on its own and alpha is ignored. The box edges are cut to whole
  // pixels, with the right and bottom edges excluded, and the box is not clipped to the image
  // here.
  int n = 0;
  for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
    for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
      const auto p = f.At(x, y);
      if (std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol) ++n;
    }
  return n;
}

class TextTest : public ::testing::Test {
 protected:
  Text* Label(const std::string& s, Vec2 size, int fontSize = 60) {
    RectTransform* rt = ui.Element("label", nullptr, size);
    auto* t = rt->gameObject().AddComponent<Text>();
    t->SetText(s);
    t->SetFontSize(fontSize);
    return t;
  }
  // The label's rect on screen.
  Rect ScreenRect(Vec2 size) {
    // Canvas y grows upwards and screen y downwards, so the top left corner is (-x/2, +y/2). This
    // holds only for a label centred on the canvas, which is where Label puts it.
    const Vec2 a = ui.Screen({-size.x / 2, size.y / 2}), b = ui.Screen({size.x / 2, -size.y / 2});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
  }
  UiWorld ui;
};

TEST_F(TextTest, DrawsGlyphsInItsColourInsideItsRect) {
  Text* t = Label("Level 12", {600, 120});
  t->SetColor({1, 0, 0, 1});
  t->SetAlignment(TextAnchor::MiddleCenter);
  RgbaImage f = ui.Capture();
  const Rect box = ScreenRect({600, 120});
  EXPECT_GT(CountNear(f, box, 255, 0, 0), 60);
  // 540 is the full width of the default world, and the two pixels left out above the rect allow
  // for soft glyph edges.
  EXPECT_EQ(CountNear(f, {0, 0, 540, box.y - 2}, 255, 0, 0), 0);  // nothing above the rect
  t->SetText("");
  // Capture runs another frame first, so this sees the label after its text was emptied.
  EXPECT_EQ(CountNear(ui.Capture(), box, 255, 0, 0), 0);
}

TEST_F(TextTest, InlineSpriteTagBecomesAnIconAsTallAsTheFont) {
  // icons/star.svg is found by the "star" name without registration.
  Text* plain = Label("5", {600, 120});
  const float digitWidth = plain->PreferredWidth();
  plain->SetText("<sprite name=\"star\">5");
  const float withIcon = plain->PreferredWidth();
  EXPECT_GT(withIcon, digitWidth + 40);  // a 60-unit font: the square icon adds roughly its height
  // Together the two bounds accept an icon advance between 40 and 90 units, so neither a missing
  // icon nor one drawn at a much larger size passes.
  EXPECT_LT(withIcon, digitWidth + 90);
  plain->SetColor({1, 1, 1, 1});
  plain->SetAlignment(TextAnchor::MiddleCenter);
  RgbaImage f = ui.Capture();
  EXPECT_GT(CountNear(f, ScreenRect({600, 120}), 255, 212, 0, 30), 30);  // the star's yellow

  // A registered name wins over the icons folder, and the markup is not drawn as text.
  ArtLibrary::Instance().RegisterInlineSprite("gem", Sprite::Art("shapes/red_square"));
  plain->SetText("<sprite name=\"gem\">");
  f = ui.Capture();
  EXPECT_GT(CountNear(f, ScreenRect({600, 120}), 255, 0, 0, 20), 200);
  // The label is still white from the earlier SetColor, so letters of the markup would show up
  // here as white pixels.
  EXPECT_EQ(CountNear(f, ScreenRect({600, 120}), 255, 255, 255, 20), 0);
}

TEST_F(TextTest, UnknownIconIsLoggedOnceAndLeavesAPlaceholder) {
  // The capture has to exist before the label does, because the error may be logged as soon as the
  // text is set or measured.
  capshot::test::LogCapture log;
  Text* t = Label("<sprite name=\"nope\">3", {600, 120});
  ui.Capture();
  // The second frame meets the same missing icon again; a lookup that did not remember its failure
  // would raise the count to two.
  ui.Capture();
  EXPECT_EQ(log.ErrorCount(), 1u);
  EXPECT_TRUE(log.ContainsError("nope"));
  EXPECT_GT(t->PreferredWidth(), 0);
}

TEST_F(TextTest, WrapsInItsRectAndBestFitShrinksToFit) {
  const std::string words = "Collect every star to open the next chapter of levels";
  Text* t = Label(words, {400, 600}, 60);
  // The preferred width is that of the unwrapped text, so it may exceed the 400-unit rect.
  const float oneLine = t->PreferredWidth();
  EXPECT_GT(oneLine, 400);
  ui.Frame();
  const float wrappedHeight = t->PreferredHeight();
  EXPECT_GT(wrappedHeight, 60 * 3);  // at least three lines at 400 units wide
  t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  // With overflow the same words stay on one line, so the height falls from over 180 units to that
  // of a single 60-unit line.
  EXPECT_LT(t->PreferredHeight(), 100);

  t->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
  // The words took more than 180 units of height at size 60, so a height of 130 forces best fit to
  // choose a smaller size.
  t->rectTransform()->SetSizeDelta({400, 130});
  t->SetBestFit(true);
  t->SetMinSize(12);
  ui.Frame();
  const int fitted = t->ResolvedFontSize();
  EXPECT_LT(fitted, 60);
  EXPECT_GE(fitted, 12);
  t->SetText("Hi");
  // No frame runs between the new text and this check, so the fitted size must not be left over
  // from the long text.
  EXPECT_EQ(t->ResolvedFontSize(), 60);  // short text keeps its size
}

TEST_F(TextTest, ChineseFallsBackToACjkFont) {
  Text* t = Label("你好世界", {600, 120});
  t->SetColor({0, 1, 0, 1});
  t->SetAlignment(TextAnchor::MiddleCenter);
  // Four full-width characters at size 60 come to about 240 units, so 150 leaves room for
  // differences between fonts.
  EXPECT_GT(t->PreferredWidth(), 150);
  RgbaImage f = ui.Capture();
  EXPECT_GT(CountNear(f, ScreenRect({600, 120}), 0, 255, 0), 100);
}

TEST(FontLocatorTest, FindsTheGameFacesAndPrefersTheConfiguredFolder) {
  FontLocator locator;
  const std::string rounded = locator.Find(FontFace::Rounded, false);
  EXPECT_NE(rounded.find("Comfortaa"), std::string::npos) << rounded;
  EXPECT_NE(locator.Find(FontFace::Sans, false).find("DejaVuSans"), std::string::npos);
  EXPECT_NE(locator.Find(FontFace::Cjk, false).find("wqy"), std::string::npos);
  // A folder of our own with a Comfortaa-Regular.ttf comes first.
  const std::filesystem::path own = std::filesystem::temp_directory_path() / "capshot_fonts_test";
  std::filesystem::create_directories(own / "game");
  // The file holds plain text instead of font data, so this passes only if Find goes by folder and
  // file name without loading the face.
  std::ofstream(own / "game" / "Comfortaa-Regular.ttf") << "stand-in";
  locator.AddFolder(own.string());
  EXPECT_EQ(locator.Find(FontFace::Rounded, false), (own / "game" / "Comfortaa-Regular.ttf").string());
  std::filesystem::remove_all(own);
}

}  // namespace
}  // namespace engine
