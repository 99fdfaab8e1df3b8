#include "game/objects/CameraScale.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace capshot {
namespace {

struct Fitted {
  engine::World world;
  engine::Camera* camera = nullptr;
  explicit Fitted(engine::Screen screen, float authored = 6) {
    world.screen() = screen;
    engine::GameObject* o = world.scene().CreateObject("Main Camera");
    camera = o->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(authored);
    o->AddComponent<CameraScale>()->_mainCamera = camera;
    world.RunFrame(1.0 / 60);
  }
  float Resize(int w, int h) {
    world.screen() = {w, h};
    world.RunFrame(1.0 / 60);
    return camera->orthographicSize();
  }
};

struct ScreenCase {
  int width, height;
  float size;
};

TEST(CameraScale, NarrowerThanNineBySixteenShowsTheSameWidthTallerOnesKeepTheirSize) {
  const ScreenCase cases[] = {
      {1080, 1920, 6},                      // 9:16 keeps the authored size
      {1080, 2340, 6 * 1.21875f},           // 9:19.5: 0.5625 / (1080 / 2340)
      {540, 1170, 6 * 1.21875f},            // the same phone at half the pixels
      {1536, 2048, 6},                      // a 3:4 tablet keeps it
      {1920, 1080, 6},                      // landscape keeps it
      {1080, 1921, 6 * 1921.0f / 1920.0f},  // a pixel narrower than 9:16 already widens
  };
  for (const ScreenCase& c : cases) {
    Fitted fitted({c.width, c.height});
    EXPECT_FLOAT_EQ(fitted.camera->orthographicSize(), c.size) << c.width << "x" << c.height;
  }
}

TEST(CameraScale, TheAuthoredSizeIsReadWhenTheCameraStarts) {
  Fitted fitted({1080, 2340}, 8);
  EXPECT_FLOAT_EQ(fitted.camera->orthographicSize(), 8 * 1.21875f);
}

TEST(CameraScale, FollowsTheWindowFromTheAuthoredSizeAndKeepsItWhileTheWindowHasNoArea) {
  Fitted fitted({1080, 1920});
  EXPECT_FLOAT_EQ(fitted.Resize(1080, 2340), 6 * 1.21875f);
  // Minimised, or half a dimension gone: the last view stays.
  EXPECT_FLOAT_EQ(fitted.Resize(0, 0), 6 * 1.21875f);
  EXPECT_FLOAT_EQ(fitted.Resize(0, 2340), 6 * 1.21875f);
  EXPECT_FLOAT_EQ(fitted.Resize(1080, 0), 6 * 1.21875f);
  // Back to 9:16: the size comes from the authored one, not from the widened one.
  EXPECT_FLOAT_EQ(fitted.Resize(1080, 1920), 6);
  EXPECT_FLOAT_EQ(fitted.Resize(1080, 2340), 6 * 1.21875f);
  EXPECT_FLOAT_EQ(fitted.Resize(1080, 2340), 6 * 1.21875f);
}

TEST(CameraScale, DecorDrawnForTheAuthoredViewGrowsWithTheView) {
  Fitted fitted({1080, 1920});
  engine::GameObject* decor = fitted.world.scene().CreateObject("Decor", &fitted.camera->gameObject());
  fitted.camera->gameObject().GetComponent<CameraScale>()->_coverWithView.push_back(decor);
  fitted.world.RunFrame(1.0 / 60);
  EXPECT_FLOAT_EQ(decor->transform().localScale().y, 1);
  fitted.Resize(1080, 2340);
  EXPECT_FLOAT_EQ(decor->transform().localScale().x, 1.21875f);
  EXPECT_FLOAT_EQ(decor->transform().localScale().y, 1.21875f);
  fitted.Resize(0, 0);
  EXPECT_FLOAT_EQ(decor->transform().localScale().y, 1.21875f);
  fitted.Resize(1536, 2048);
  EXPECT_FLOAT_EQ(decor->transform().localScale().y, 1);
  fitted.world.scene().Destroy(decor);
  fitted.Resize(1080, 2340);  // a follower gone is skipped
  EXPECT_FLOAT_EQ(fitted.camera->orthographicSize(), 6 * 1.21875f);
}

TEST(CameraScale, AWindowWithNoAreaAtStartKeepsTheAuthoredSize) {
  Fitted fitted({0, 0});
  EXPECT_FLOAT_EQ(fitted.camera->orthographicSize(), 6);
  EXPECT_FLOAT_EQ(fitted.Resize(540, 1170), 6 * 1.21875f);
}

// A strip covered at the bottom (the ad banner, 160 reference pixels): the authored view, 12 units high,
// must show whole above it; the rig moves the camera down only as far as that needs.
TEST(CameraScale, TheAuthoredViewStaysAboveACoveredBottomStrip) {
  struct Case {
    int width, height;
    float size, shift;
  };
  const Case cases[] = {
      {1080, 1920, 6 * 1920 / 1760.0f, -6 * 1920 / 1760.0f * 160 / 1920},  // 9:16: grows and moves down
      {540, 960, 6 * 960 / 880.0f, -6 * 960 / 880.0f * 80 / 960},          // the same at half the pixels
      {1080, 2340, 6 * 1.21875f, 0},  // 9:19.5: the strip lies below the authored view already
      {1080, 2100, 6 * 2100 / 1920.0f,
       6 * 2100 / 1920.0f - 2 * 6 * 2100 / 1920.0f * 160 / 2100 - 6},  // between
      {1536, 2048, 6 * 2048 / (2048 - 160 * 2048 / 1920.0f),
       -6 * 2048 / (2048 - 160 * 2048 / 1920.0f) * 160 / 1920},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine::World world;
    world.screen() = {c.width, c.height};
    engine::GameObject* rig = world.scene().CreateObject("Rig");
    engine::GameObject* o = world.scene().CreateObject("Main Camera", rig);
    auto* camera = o->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(6);
    auto* fit = o->AddComponent<CameraScale>();
    fit->_mainCamera = camera;
    fit->_bottomInset = 160;
    fit->_viewShift = rig;
    world.RunFrame(1.0 / 60);
    EXPECT_NEAR(camera->orthographicSize(), c.size, 1e-4f);
    EXPECT_NEAR(rig->transform().localPosition().y, c.shift, 1e-4f);
    const engine::Rect view = camera->WorldRect();
    const float stripTop =
        view.y + view.height * 160 * engine::Canvas::ScaleFor(world.screen()) / static_cast<float>(c.height);
    EXPECT_LE(stripTop, -6 + 1e-4f);
    EXPECT_GE(view.y + view.height, 6 - 1e-4f);
    EXPECT_GE(view.width, 12 * 9 / 16.0f - 1e-4f);
  }
}

TEST(CameraScale, AStripCoveringAlmostTheWholeScreenIsIgnoredAndANewOneIsFollowed) {
  Fitted fitted({1080, 1920});
  auto* fit = fitted.camera->gameObject().GetComponent<CameraScale>();
  fit->_bottomInset = 1800;  // no banner is that tall: zooming out for it would shrink the level to nothing
  fitted.world.RunFrame(1.0 / 60);
  EXPECT_FLOAT_EQ(fitted.camera->orthographicSize(), 6);
  fit->_bottomInset = 160;
  fitted.world.RunFrame(1.0 / 60);
  EXPECT_NEAR(fitted.camera->orthographicSize(), 6 * 1920 / 1760.0f, 1e-4f);
  fit->_bottomInset = 0;
  fitted.world.RunFrame(1.0 / 60);
  EXPECT_FLOAT_EQ(fitted.camera->orthographicSize(), 6);
}

}  // namespace
}  // namespace capshot
