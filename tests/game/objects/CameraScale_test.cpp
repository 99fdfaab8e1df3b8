#include "game/objects/CameraScale.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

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

}  // namespace
}  // namespace capshot
