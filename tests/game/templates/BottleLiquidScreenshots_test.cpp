// The liquid of every bottle kind that shows it, drawn with the software renderer standing, tilted and
// lying at 9:16 and 9:19.5 (written as PNG files for a person to look at): not one pixel of liquid lies
// outside the glass. The frame is drawn twice, with and without the liquid; wherever the bottle left
// the background untouched, the liquid must leave it untouched too.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/objects/BottleAnimation.h"
#include "support/BottleScene.h"
#include "support/ShotAspects.h"

namespace capshot::test {
namespace {

// Templates by name: soda1 is drawn with the soda_0 art, soda3 with soda_1.
struct LiquidCase {
  const char* bottle;
  float angle;
  bool shows = true;  // soda3 lying shows no liquid at all yet (a fault of its own, not of the mask)
};

std::string CaseName(const LiquidCase& c) { return std::string(c.bottle) + "_" + std::to_string(int(c.angle)); }

const engine::Color kBackground{1, 0, 1, 1};  // a magenta no bottle part is drawn in

bool IsBackground(const engine::RgbaImage& f, int x, int y) {
  const auto p = f.At(x, y);
  return p.r == 255 && p.g == 0 && p.b == 255;
}

class BottleLiquidScreenshots : public ::testing::TestWithParam<ShotAspect> {};

TEST_P(BottleLiquidScreenshots, NoLiquidShowsOutsideTheGlass) {
  const ShotAspect aspect = GetParam();
  const LiquidCase cases[] = {{"soda1", 0}, {"soda1", 40}, {"soda1", 90}, {"soda1", 270},
                              {"soda3", 0}, {"soda3", 90, false}, {"wine_0", 0},   {"wine_0", 90},
                              {"wine_1", 0}, {"wine_1", 40}, {"milk_1", 0},   {"milk_1", 90}};
  for (const LiquidCase& c : cases) {
    SCOPED_TRACE(CaseName(c));
    BottleScene scene;
    engine::World& w = scene.world();
    w.screen() = {aspect.width, aspect.height};
    engine::GameObject* bottle = scene.AddBottle(c.bottle, {0, 0});
    ASSERT_NE(bottle, nullptr);
    scene.GoLive();
    auto* body = bottle->GetComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetConstraints(engine::RigidbodyConstraints2D::FreezeAll);
    body->SetRotation(c.angle);
    engine::GameObject* cam = w.scene().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    // The bottle large (about 240 pixels a unit) and a lying one still within the width.
    camera->SetOrthographicSize(1.125f * static_cast<float>(aspect.height) / static_cast<float>(aspect.width));
    camera->SetBackgroundColor(kBackground);
    w.RunSeconds(1.0, 0.02);  // the slosh settles
    if (engine::GameObject* bubbles = bottle->FindDeep("LiquidBubbles")) bubbles->SetActive(false);

    auto* renderer = w.GetSystem<engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    renderer->SetRenderingEnabled(true);
    renderer->DrawNow();
    const engine::RgbaImage with = renderer->Capture();
    EXPECT_TRUE(with.SavePng((ShotsDir("capshot-liquid-shots") / (CaseName(c) + "_" + aspect.name + ".png")).string()));
    for (const char* part : {"LiquidFill", "Band"}) {
      engine::GameObject* o = bottle->FindDeep(part);
      ASSERT_NE(o, nullptr) << part;
      o->GetComponent<engine::SpriteRenderer>()->SetEnabled(false);
    }
    renderer->DrawNow();
    const engine::RgbaImage without = renderer->Capture();
    renderer->SetRenderingEnabled(false);

    int liquid = 0, outside = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < with.height(); ++y)
      for (int x = 0; x < with.width(); ++x) {
        const auto a = with.At(x, y), b = without.At(x, y);
        if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
        ++liquid;
        if (IsBackground(without, x, y)) {
          if (!outside++) firstX = x, firstY = y;
        }
      }
    if (c.shows) {
      EXPECT_GT(liquid, 2000) << "the liquid shows";
    }
    EXPECT_EQ(outside, 0) << "liquid pixels outside the glass, the first at " << firstX << "," << firstY;
  }
}

INSTANTIATE_TEST_SUITE_P(Aspects, BottleLiquidScreenshots,
                         ::testing::Values(ShotAspect{540, 960, "9x16"}, ShotAspect{540, 1170, "9x19.5"}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (ch == '.') ch = '_';
                           return n;
                         });

}  // namespace
}  // namespace capshot::test
