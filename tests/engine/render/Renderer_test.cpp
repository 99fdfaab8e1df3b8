#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "support/LogCapture.h"

namespace engine {
namespace {

using Px = RgbaImage::Pixel;

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.screen() = {200, 400};
    ArtLibrary::Instance().SetRoot(std::string(CAPSHOT_FIXTURES_DIR) + "/render");
    renderer = &world.AddSystem(Renderer::CreateHeadless(world));
    GameObject* cam = world.scene().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    camera->SetOrthographicSize(4);  // 400 px / 8 units = 50 px per unit
    camera->SetBackgroundColor(Color::Black());
  }

  SpriteRenderer* AddSprite(const std::string& art, Vec2 pos, Vec2 size = {1, 1}) {
    GameObject* o = world.scene().CreateObject(art);
    o->transform().SetPosition({pos.x, pos.y, 0});
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->SetSprite(Sprite::Art(art));
    sr->SetSize(size);
    return sr;
  }

  RgbaImage Frame() {
    world.RunFrame(1.0 / 60);
    return renderer->Capture();
  }

  World world;
  Renderer* renderer = nullptr;
  Camera* camera = nullptr;
};

bool Near(Px p, int r, int g, int b, int tol = 12) {
  return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

TEST_F(RendererTest, SpriteAppearsInItsColourAtTheProjectedPosition) {
  AddSprite("shapes/red_square", {1, 1});  // 1x1 unit around (1, 1)
  RgbaImage frame = Frame();
  ASSERT_EQ(frame.width(), 200);
  ASSERT_EQ(frame.height(), 400);
  const Vec2 c = camera->WorldToScreenPoint({1, 1});
  EXPECT_FLOAT_EQ(c.x, 150);
  EXPECT_FLOAT_EQ(c.y, 150);
  EXPECT_TRUE(Near(frame.At(150, 150), 255, 0, 0));
  EXPECT_TRUE(Near(frame.At(130, 130), 255, 0, 0));  // inside: 25 px either side
  EXPECT_TRUE(Near(frame.At(120, 150), 0, 0, 0));    // just outside on the left
  EXPECT_TRUE(Near(frame.At(100, 200), 0, 0, 0));    // the origin stays background
}

}  // namespace
}  // namespace engine
