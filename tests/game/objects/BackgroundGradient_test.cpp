/*
 * Checks that a background paints its sprite's gradient material with an entry of its colour list
 * whenever its object is switched on, and that the choice follows the world's random seed. Each
 * Sky owns a world, seeds it, builds the background and then reads the result back from the
 * sprite's shared material. ShowAgain switches the object off and on to force a new pick, and
 * Shown turns the colours back into a list index. The last test renders a frame and compares
 * pixels instead.
 */
#include "game/objects/BackgroundGradient.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteMesh.h"
#include "engine/render/SpriteRenderer.h"

namespace capshot {
namespace {

using engine::Color;
using engine::Material;

// The eight colours all differ, so a top and bottom pair matches one entry at most, and a swapped
// pair matches none.
const std::vector<GradientColor> kFour = {
    {{1, 0, 0, 1}, {0, 1, 0, 1}},
    {{0, 0, 1, 1}, {1, 1, 0, 1}},
    {{0, 1, 1, 1}, {1, 0, 1, 1}},
    {{1, 1, 1, 1}, {0, 0, 0, 1}},
};

struct Sky {
  engine::World world;
  engine::GameObject* object = nullptr;
  engine::SpriteRenderer* sprite = nullptr;
  BackgroundGradient* gradient = nullptr;
  explicit Sky(std::vector<GradientColor> list, uint64_t seed = 1) {
    // Seeded before the scene is built, because the first pick is already made when the
    // constructor returns.
    world.random().Reseed(seed);
    world.scene().BeginConstruction();
    object = world.scene().CreateObject("Background");
    sprite = object->AddComponent<engine::SpriteRenderer>();
    // The first argument is the bottom colour and the second the top. Neither grey is in kFour, so
    // Shown() gives -1 if the component writes nothing.
    sprite->SetSharedMaterial(Material::Gradient({0.5f, 0.5f, 0.5f, 1}, {0.25f, 0.25f, 0.25f, 1}));
    gradient = object->AddComponent<BackgroundGradient>();
    gradient->imgBg = sprite;
    gradient->_listColor = std::move(list);
    world.scene().EndConstruction();
  }
  Color Top() const { return sprite->sharedMaterial()->GetColor(Material::kGradientTop); }
  Color Bottom() const { return sprite->sharedMaterial()->GetColor(Material::kGradientBottom); }
  // Hidden and shown again; the index of the gradient it shows then.
  int ShowAgain() {
    object->SetActive(false);
    object->SetActive(true);
    return Shown();
  }
  // The first match wins, so equal entries report the lower index. An empty list or foreign
  // colours give -1.
  int Shown() const {
    for (size_t i = 0; i < gradient->_listColor.size(); ++i)
      if (gradient->_listColor[i].colorTop == Top() && gradient->_listColor[i].colorButtom == Bottom())
        return static_cast<int>(i);
    return -1;
  }
};

TEST(BackgroundGradient, ABackgroundWithOneGradientAlwaysShowsItTopColourAtTheTop) {
  const GradientColor only{{0.6f, 0.8f, 1, 1}, {1, 0.9f, 0.7f, 1}};
  Sky sky({only});
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(sky.Top(), only.colorTop);
    EXPECT_EQ(sky.Bottom(), only.colorButtom);
    sky.ShowAgain();
  }
}

TEST(BackgroundGradient, EveryGradientOfTheListComesUp) {
  Sky sky(kFour);
  std::set<int> seen{sky.Shown()};
  // With an even pick the chance to miss one given entry 200 times is 0.75^200, about 1e-25. A -1
  // from Shown() would also land in the set and fail the comparison.
  for (int i = 0; i < 200; ++i) seen.insert(sky.ShowAgain());
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST(BackgroundGradient, AnEmptyListKeepsTheLastColours) {
  Sky sky(kFour);
  const Color top = sky.Top(), bottom = sky.Bottom();
  sky.gradient->_listColor.clear();
  sky.ShowAgain();
  EXPECT_EQ(sky.Top(), top);
  EXPECT_EQ(sky.Bottom(), bottom);
  // Built with none at all: the authored material stays.
  Sky none({});
  EXPECT_EQ(none.Top(), (Color{0.25f, 0.25f, 0.25f, 1}));
  EXPECT_EQ(none.Bottom(), (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST(BackgroundGradient, TheSameSeedShowsTheSameSkiesWhateverElseDraws) {
  auto run = [](uint64_t seed, bool othersDraw) {
    Sky sky(kFour, seed);
    std::vector<int> shown{sky.Shown()};
    for (int i = 0; i < 24; ++i) {
      // Extra draws from another named stream must not shift the picks.
      if (othersDraw) sky.world.random().Stream("particles").RangeInt(0, 100);
      shown.push_back(sky.ShowAgain());
    }
    return shown;
  };
  EXPECT_EQ(run(7, false), run(7, false));
  EXPECT_EQ(run(7, false), run(7, true));
  EXPECT_NE(run(7, false), run(8, false));
}

// What a player sees: the picked sky drawn over the background, top colour at the top of the screen.
TEST(BackgroundGradient, TheDrawnSkyIsThePickedOneAndReplaysWithTheSeed) {
  auto draw = [](uint64_t seed) {
    Sky sky(kFour, seed);
    sky.world.screen() = {100, 200};
    engine::ArtLibrary::Instance().SetRoot(std::string(CAPSHOT_FIXTURES_DIR) + "/render");
    auto& renderer = sky.world.AddSystem(engine::Renderer::CreateHeadless(sky.world));
    auto* camera = sky.world.scene().CreateObject("Main Camera")->AddComponent<engine::Camera>();
    camera->transform().SetPosition({0, 0, -10});
    // Size 1 is half the view height, so 200 pixels show 2 units and the 1 by 2 sprite fills the
    // 100 by 200 screen.
    camera->SetOrthographicSize(1);
    sky.sprite->SetSprite(engine::Sprite::Art("shapes/white_square"));
    sky.sprite->SetSize({1, 2});
    for (int i = 0; i < 5; ++i) sky.ShowAgain();
    sky.world.RunFrame(1.0 / 60);
    const engine::RgbaImage frame = renderer.Capture();
    const GradientColor& shown = kFour[static_cast<size_t>(sky.Shown())];
    const engine::Rgba8 top = engine::ToRgba8(shown.colorTop), bottom = engine::ToRgba8(shown.colorButtom);
    // Row 0 is the top. The centre of row 2 lies 2.5/200 down, which on a linear gradient is about
    // 3 of 255 levels off the end colour, well within 12.
    const auto high = frame.At(50, 2), low = frame.At(50, 197);
    EXPECT_NEAR(high.r, top.r, 12);
    EXPECT_NEAR(high.g, top.g, 12);
    EXPECT_NEAR(high.b, top.b, 12);
    EXPECT_NEAR(low.r, bottom.r, 12);
    EXPECT_NEAR(low.g, bottom.g, 12);
    EXPECT_NEAR(low.b, bottom.b, 12);
    return frame.pixels();
  };
  EXPECT_EQ(draw(3), draw(3));
}

}  // namespace
}  // namespace capshot
