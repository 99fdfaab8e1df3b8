// The play screen's camera fitting, sky and result-panel effects, in the real game scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/objects/BillBoard.h"
#include "game/objects/BillBoardCamera.h"
#include "game/screens/BillboardEffects.h"
#include "game/screens/SkyGradients.h"
#include "game/ui/UiKit.h"
#include "levelcheck/LevelSession.h"

namespace {

using namespace capshot;
using levelcheck::LevelSession;

// Plays levels without taps in the real game scene and checks what surrounds the play field: how
// much the camera shows, how far the theme and sky reach, which sky a level gets and which effect
// runs behind the result panel. Each test makes its own session here, sets the screen size first
// where the size matters, then calls Attempt, because the camera, the background and the
// singletons are read from the scene the attempt leaves behind. Sky and ShownSky turn the
// background's material into an index of the shipped gradients, so levels can be compared by
// number. Only the effects test asks for drawing, since it captures frames from the renderer.
LevelSession Session(bool draw = false) {
  return LevelSession(CAPSHOT_SOURCE_DIR "/assets/streaming",
                      CAPSHOT_SOURCE_DIR "/assets/config/settings.json", draw);
}

float CameraSize() { return engine::Camera::Main()->orthographicSize(); }

// The level's authored view (12 units high at 9:16, centred on the origin) is seen whole, and its
// bottom lies above the strip the ad banner covers, on every screen the camera is shown on.
TEST(PlayDecor, TheLevelCameraFollowsTheScreenAndKeepsTheLevelAboveTheBanner) {
  LevelSession session = Session();
  session.world().screen() = {540, 1170};
  session.Attempt(1, {}, false, 0.2);
  struct Case {
    engine::Screen screen;
    float size;
  };
  // Size is half the view's height. The 12-unit level is 6.75 wide at 9:16, so a 540x1170 screen
  // needs 6.75 * 1170 / 540 = 14.625 units of height, half of which is 7.3125 = 6 * 1.21875. At
  // 540x960 the level must fit in the 880 pixels above the banner, which gives about 6.545, and
  // the tablet comes to the same value.
  const Case cases[] = {
      {{540, 1170}, 6 * 1.21875f},     // 9:19.5: its extra height already holds the banner
      {{540, 960}, 6 * 960 / 880.0f},  // 9:16: a little more height, 80 of its 960 pixels for the banner
      {{1536, 2048}, 6 * 2048 / (2048 - 160 * 2048 / 1920.0f)},  // a tablet: the banner scales with height
      {{540, 1170}, 6 * 1.21875f},                               // and back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
    session.world().screen() = c.screen;
    // The new screen size only reaches the camera while frames run, so the view is read after two
    // of them.
    session.world().RunFrames(2, 1.0 / 60);
    EXPECT_NEAR(CameraSize(), c.size, 1e-4f);
    const engine::Rect view = engine::Camera::Main()->WorldRect();
    // The banner is 160 canvas units high. Its share of the screen's pixels, applied to the view's
    // height, gives its top edge in world units, which must not rise above the level's bottom at
    // -6. At 9:16 this is 13.09 * 80 / 960 = 1.09 units, with no room to spare, hence the small
    // tolerance.
    const float bannerTop =
        view.y + view.height * 160 * engine::Canvas::ScaleFor(c.screen) / static_cast<float>(c.screen.height);
    EXPECT_LE(bannerTop, -6 + 1e-3f);
    EXPECT_GE(view.y + view.height, 6 - 1e-3f);
    EXPECT_GE(view.width, 12 * 9 / 16.0f - 1e-3f);
    EXPECT_NEAR(view.x + view.width / 2, 0, 1e-4f);
  }
  // A window with no area keeps the view it had.
  const engine::Rect before = engine::Camera::Main()->WorldRect();
  // The last case left the 540x1170 view in place, so that size and centre are the ones expected
  // to survive. A fit that divided by this width or height would have no usable result.
  session.world().screen() = {0, 0};
  session.world().RunFrames(2, 1.0 / 60);
  EXPECT_FLOAT_EQ(CameraSize(), 6 * 1.21875f);
  EXPECT_FLOAT_EQ(engine::Camera::Main()->transform().position().y, before.y + before.height / 2);
}

TEST(PlayDecor, TheThemeAndTheSkyReachTheTopAndBottomOfATallPhone) {
  LevelSession session = Session();
  session.world().screen() = {540, 1170};
  session.Attempt(1, {}, false, 0.2);
  const engine::Rect view = engine::Camera::Main()->WorldRect();
  int themes = 0;
  for (auto* sprite : session.world().scene().FindObjectsOfType<engine::SpriteRenderer>()) {
    const std::string& name = sprite->gameObject().name();
    // Finding the prefix at position 0 means the name starts with "theme_". The background goes
    // through the same bounds checks but is left out of the count, so exactly one theme has to be
    // present.
    if (name.rfind("theme_", 0) != 0 && name != "Background") continue;
    themes += name != "Background";
    const engine::Rect b = sprite->bounds();
    EXPECT_LE(b.y, view.y + 0.01f) << name;
    EXPECT_GE(b.y + b.height, view.y + view.height - 0.01f) << name;
  }
  EXPECT_EQ(themes, 1);
}

std::pair<engine::Color, engine::Color> Sky(engine::World& world) {
  auto* bg = world.scene().Find("Background")->GetComponent<engine::SpriteRenderer>();
  const engine::Material* m = bg->sharedMaterial().get();
  return {m->GetColor(engine::Material::kGradientTop), m->GetColor(engine::Material::kGradientBottom)};
}

// Returns the index of the first shipped gradient whose two colours both equal the background's
// exactly, or -1 if none does. Two identical entries in the list would both be reported as the
// earlier one.
int ShownSky(engine::World& world, const std::vector<GradientColor>& shipped) {
  const auto [top, bottom] = Sky(world);
  for (size_t i = 0; i < shipped.size(); ++i)
    if (shipped[i].colorTop == top && shipped[i].colorButtom == bottom) return static_cast<int>(i);
  return -1;
}

TEST(PlayDecor, EachLevelShowsASkyOfTheArtSetAndAReplayShowsTheSameOne) {
  LevelSession session = Session();
  const std::vector<GradientColor> shipped = SkyGradients::Read();
  // With fewer than two gradients the later demand for two different skies could not be met.
  ASSERT_GE(shipped.size(), 2u);
  std::vector<int> first;
  for (int level = 1; level <= 6; ++level) {
    session.Attempt(level, {}, false, 0.1);
    first.push_back(ShownSky(session.world(), shipped));
    EXPECT_GE(first.back(), 0) << "level " << level;
  }
  // The set drops repeats, so levels may share a sky as long as the six do not all show the same
  // one.
  EXPECT_GE(std::set<int>(first.begin(), first.end()).size(), 2u);
  // Played again in another order, whatever came before: each level on its own sky again.
  for (int level : {4, 1, 6, 2, 5, 3}) {
    session.Attempt(level, {}, false, 0.1);
    EXPECT_EQ(ShownSky(session.world(), shipped), first[static_cast<size_t>(level - 1)]) << "level " << level;
  }
}

TEST(PlayDecor, TheResultPanelShowsTheNextEffectBehindItsStarsEachTimeItAppears) {
  LevelSession session = Session(true);
  session.world().screen() = {540, 1170};
  session.Attempt(1, {}, false, 0.1);
  engine::World& world = session.world();
  BillBoardCamera* effects = BillBoardCamera::Instance();
  ASSERT_NE(effects, nullptr);
  EXPECT_EQ(effects->currentCamera->targetTexture()->width(), BillBoardCamera::TEX_SIZE_SMALL);
  // The level camera never draws the effects' layer.
  EXPECT_EQ(engine::Camera::Main()->cullingMask() & (1u << BillBoardCamera::kEffectsLayer), 0u);

  engine::GameObject* panel = world.scene().Find("ResultPanel");
  ASSERT_EQ(panel, nullptr);  // hidden while the level plays
  engine::GameObject* sparkles = nullptr;
  // Passing true includes inactive objects, which is needed because the billboard sits under the
  // hidden panel. The panel is then reached through the billboard's parents, as the lookup by name
  // has just returned null for it.
  for (auto* b : world.scene().FindObjectsOfType<BillBoard>(true)) sparkles = &b->gameObject();
  ASSERT_NE(sparkles, nullptr);
  engine::GameObject* result = sparkles->parent()->parent();
  ASSERT_EQ(result->name(), "ResultPanel");
  // Drawn before the stars, so behind them.
  EXPECT_EQ(sparkles->parent()->children().front(), sparkles);

  std::vector<std::string> shown;
  // Each activation must move on to the next effect, and hiding the panel at the end of the pass
  // is what makes the next activation count as a new appearance. The third pass shows that the
  // sequence wraps after two effects.
  for (int i = 0; i < 3; ++i) {
    result->SetActive(true);
    world.RunFrames(30, 1.0 / 60);
    engine::GameObject* effect = effects->currenctEffectOBJ.get();
    ASSERT_NE(effect, nullptr);
    shown.push_back(effect->name());
    result->SetActive(false);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Sparkles", "Confetti", "Sparkles"}));

  // What the player sees: the effect on the panel where the billboard is, once the show has settled.
  result->SetActive(true);
  world.RunFrames(120, 1.0 / 60);
  engine::Canvas::ForceUpdateCanvases();
  auto* renderer = world.GetSystem<engine::Renderer>();
  ASSERT_NE(renderer, nullptr);
  renderer->DrawNow();
  const engine::RgbaImage with = renderer->Capture();
  auto* image = sparkles->GetComponent<engine::Image>();
  // No frame runs between the two captures, so animation stands still and the billboard's image is
  // the only thing switched. Any difference between the pictures therefore comes from it.
  image->SetEnabled(false);
  renderer->DrawNow();
  const engine::RgbaImage without = renderer->Capture();
  image->SetEnabled(true);
  auto* canvas = engine::Canvas::RootCanvases(world).at(0);
  const engine::Rect r = ui::CanvasRect(*sparkles->GetComponent<engine::RectTransform>());
  int changed = 0, outside = 0;
  for (int y = 0; y < with.height(); y += 3)
    for (int x = 0; x < with.width(); x += 3) {
      const auto a = with.At(x, y), b = without.At(x, y);
      // Every third pixel in both directions is compared. Differences adding up to less than 30
      // over the three channels are ignored: 10 + 10 + 9 is skipped, 10 + 10 + 10 counts.
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 30) continue;
      const engine::Vec2 a0 = canvas->CanvasToScreen({r.x, r.y});
      const engine::Vec2 a1 = canvas->CanvasToScreen({r.x + r.width, r.y + r.height});
      // Taking the smaller and larger corner makes the test independent of which way the screen's
      // y axis runs, and the extra pixel allows for rounding at the edges.
      const float x0 = std::min(a0.x, a1.x) - 1, x1 = std::max(a0.x, a1.x) + 1;
      const float y0 = std::min(a0.y, a1.y) - 1, y1 = std::max(a0.y, a1.y) + 1;
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const bool inside = fx >= x0 && fx <= x1 && fy >= y0 && fy <= y1;
      ++(inside ? changed : outside);
    }
  // More than 20 differing samples means the effect is really visible, and not one may lie outside
  // the billboard's rectangle.
  EXPECT_GT(changed, 20);
  EXPECT_EQ(outside, 0);
}

}  // namespace
