#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

TEST(TrailRendererTest, KeepsRecentPointsAndDrawsARibbonBehindTheObject) {
  World world;
  world.screen() = {200, 200};
  Renderer& r = world.AddSystem(Renderer::CreateHeadless(world));
  GameObject* cam = world.scene().CreateObject("cam");
  auto* camera = cam->AddComponent<Camera>();
  camera->SetOrthographicSize(2);  // 50 px per unit
  camera->SetBackgroundColor(Color::Black());

  GameObject* lid = world.scene().CreateObject("lid");
  lid->transform().SetPosition({-1.5f, 0, 0});
  auto* trail = lid->AddComponent<TrailRenderer>();
  trail->SetTime(0.5f);
  trail->SetStartWidth(0.4f);
  trail->SetEndWidth(0.4f);
  trail->SetColorGradient({{1, 1, 0, 1}, {1, 1, 0, 1}});

  for (int i = 0; i < 15; ++i) {  // 0.25 s moving right at 12 units per second
    lid->transform().SetPosition({-1.5f + 0.2f * static_cast<float>(i), 0, 0});
    world.RunFrame(1.0 / 60);
  }
  EXPECT_GE(trail->points().size(), 10u);
  RgbaImage f = r.Capture();
  // The ribbon lies along y = 0 behind the lid (now at x = 1.3).
  EXPECT_GT(f.At(100, 100).r, 200);
  EXPECT_GT(f.At(60, 100).g, 200);
  EXPECT_LT(f.At(100, 130).r, 10);

  trail->SetEmitting(false);
  world.RunSeconds(0.6);
  EXPECT_TRUE(trail->points().empty());  // everything aged out, nothing new added
  trail->SetEmitting(true);
  world.RunFrames(3);
  EXPECT_FALSE(trail->points().empty());
  trail->Clear();
  EXPECT_TRUE(trail->points().empty());
}

}  // namespace
}  // namespace engine
