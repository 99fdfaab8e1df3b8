// The promotion button on a small pause-like screen, drawn headless at 9:16 with the backend's house
// picture: the picture plays inside the button, and a PNG is left for a look
// (<build>/screens/cross_promo_9x16.png and cross_promo_9x19.5.png, each with its next frame in *_b.png).
#include <gtest/gtest.h>

#include "CrossPromoTestKit.h"
#include "backend/HousePromo.h"
#include "engine/core/Engine.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/BtnCrossPromote.h"
#include "game/services/CrossPromoSpritesheet.h"
#include "platform/ads/DesktopAdStyle.h"
#include "support/BuildDir.h"

namespace capshot::test {
namespace {

// The size and position are in the canvas's layout units, not in pixels of the capture. The new
// object joins the parent's scene and is owned there; the returned pointer only serves for further
// set-up.
engine::RectTransform* Element(engine::GameObject* parent, const char* name, engine::Vec2 size,
                               engine::Vec2 at) {
  engine::GameObject* o = parent->scene().CreateObject(name, parent);
  auto* rt = o->AddComponent<engine::RectTransform>();
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(at);
  return rt;
}

// Counts the pixels whose red, green and blue differences add up to more than 60; alpha is
// ignored. A pixel off by 20 in each channel sums to 60 and does not count, one off by 21 sums to
// 63 and does. The ranges leave out x1 and y1 and must lie inside both images.
int Differing(const engine::RgbaImage& a, const engine::RgbaImage& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const auto p = a.At(x, y), q = b.At(x, y);
      n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
    }
  return n;
}

struct Aspect {
  int width, height;
  const char* name;
};

class CrossPromoScreenAt : public ::testing::TestWithParam<Aspect> {};

TEST_P(CrossPromoScreenAt, TheButtonPlaysThePicture) {
  const Aspect aspect = GetParam();
  // Declared before the world that uses it, so the folder is destroyed after that world.
  TempDir dataDir;
  PromoWorld game(dataDir.path());
  engine::World& world = game.world();
  world.screen() = {aspect.width, aspect.height};
  engine::ArtLibrary::Instance().SetRoot(std::string(CAPSHOT_SOURCE_DIR) + "/assets/art");
  platform::DesktopAdStyle::RegisterArt();  // the panel's nine-slice borders
  engine::Renderer& renderer = engine::InstallHeadlessGraphics(world).renderer;
  engine::GameObject* cam = world.scene().CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>()->SetBackgroundColor(engine::Color::Black());

  // The house game, as the development backend offers it.
  PromoHost host;
  host.SetPicture(backend::HousePromo::SheetPng());
  nlohmann::json answer = {{"imageLink", host.Url("/pic/house_sheet.png")}};
  // Only the first pair spells out its type; the bare braces after it take the same one.
  for (const auto& [member, value] :
       {std::pair{"name", "Lid Runner"}, {"bundleId", "com.tarvock.lidrunner"}, {"campaignId", "house-1"}})
    answer[member] = value;
  host.SetAnswer(answer);
  CrossPromoSpritesheet* sheet = CrossPromoSpritesheet::Create(world);
  ASSERT_TRUE(game.Check(game.InfoFor(host.Url("/"))));
  ASSERT_TRUE(game.promo->IsCrossPromoReady());

  // A pause-like panel with the button in the middle.
  engine::GameObject* root = world.scene().CreateObject("PauseLike");
  // The screen is put together while inactive, because becoming active is what makes the button
  // take the picture. The sheet is looked for in the button's container right after the root is
  // switched on.
  root->SetActive(false);
  root->AddComponent<engine::Canvas>();
  // The empty size and position do not matter here, since Stretch fits the element to its parent.
  engine::RectTransform* back = Element(root, "Back", {}, {});
  back->Stretch();
  auto* backImage = back->gameObject().AddComponent<engine::Image>();
  backImage->SetSprite(engine::Sprite::Art("backgrounds/bg_gradient"));
  engine::RectTransform* panel = Element(root, "Panel", {900, 1300}, {0, -40});
  auto* panelImage = panel->gameObject().AddComponent<engine::Image>();
  panelImage->SetSprite(engine::Sprite::Art("ui/panel"));
  panelImage->SetType(engine::ImageType::Sliced);
  engine::RectTransform* title = Element(&panel->gameObject(), "Title", {800, 140}, {0, 520});
  auto* titleText = title->gameObject().AddComponent<engine::Text>();
  titleText->SetText("Paused");
  titleText->SetFontSize(110);
  titleText->SetBold(true);
  titleText->SetAlignment(engine::TextAnchor::MiddleCenter);
  titleText->SetColor({0.17f, 0.14f, 0.25f, 1});
  engine::RectTransform* hint = Element(&panel->gameObject(), "Hint", {800, 80}, {0, 400});
  auto* hintText = hint->gameObject().AddComponent<engine::Text>();
  hintText->SetText("Try our other game");
  hintText->SetFontSize(56);
  hintText->SetAlignment(engine::TextAnchor::MiddleCenter);
  hintText->SetColor({0.17f, 0.14f, 0.25f, 1});
  BtnCrossPromote* button = BtnCrossPromote::Build(&panel->gameObject(), {560, 660}, {0, -40});
  root->SetActive(true);

  ASSERT_EQ(sheet->transform().parent(), &button->pictureContainer()->transform());
  // The house sheet is 1024 wide and a frame is 256, so four frames across and two rows make 8.
  EXPECT_EQ(sheet->FrameCount(), 8);
  world.RunFrame(1.0 / 60);
  const engine::RgbaImage first = renderer.Capture();
  // A few frames of the animation later (12 a second).
  for (int i = 0; i < 15; ++i) world.RunFrame(1.0 / 60);
  // Fifteen steps of 1/60 s are 0.25 s, about three frames at 12 a second. That is well short of
  // 8, so the animation cannot have wrapped round to frame 0.
  EXPECT_NE(sheet->CurrentFrame(), 0);
  const engine::RgbaImage later = renderer.Capture();

  const std::filesystem::path out = std::filesystem::path(BuildDir()) / "screens";
  std::filesystem::create_directories(out);
  const std::string stem = std::string("cross_promo_") + aspect.name;
  EXPECT_TRUE(first.SavePng((out / (stem + ".png")).string()));
  EXPECT_TRUE(later.SavePng((out / (stem + "_b.png")).string()));

  // The picture (centre of the screen, above the name) moves; the panel's corner does not.
  const int top = (aspect.height - 960) / 2;  // the layout keeps to the middle of a taller screen
  // The region is 160 by 200, or 32000 pixels, of which more than 200 must change. On the
  // 1170-high screen top is (1170 - 960) / 2 = 105, so the rows run from 405 to 605; on the
  // 960-high one top is 0.
  EXPECT_GT(Differing(first, later, 190, top + 300, 350, top + 500), 200);
  // This still patch guards the check above: if the whole screen shifted or flickered between the
  // captures, it would change too.
  EXPECT_EQ(Differing(first, later, 60, top + 120, 120, top + 180), 0);
  // The name is the promoted game's.
  EXPECT_EQ(button->l_gameName->text(), "Lid Runner");
}

INSTANTIATE_TEST_SUITE_P(Phones, CrossPromoScreenAt,
                         ::testing::Values(Aspect{540, 960, "9x16"}, Aspect{540, 1170, "9x19.5"}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // aspect's own "9x19.5" cannot be used for its dot. The names must also
                           // differ from each other within the suite.
                           return std::string(info.param.height == 960 ? "Tall9x16" : "Taller9x19");
                         });

TEST(CrossPromoScreen, ThePictureGoesBackWhereItCameFrom) {
  TempDir dataDir;
  PromoWorld game(dataDir.path());
  engine::World& world = game.world();
  WriteSheet(dataDir.path(), backend::HousePromo::SheetPng());
  CrossPromoSpritesheet* sheet = CrossPromoSpritesheet::Create(world);
  // Nothing listens on this port, so the check ends without an answer and the picture comes from
  // the file stored above.
  ASSERT_TRUE(game.Check(game.InfoFor("http://127.0.0.1:" + std::to_string(DeadPort()) + "/")));

  engine::GameObject* home = world.scene().CreateObject("Home");
  engine::GameObject* pause = world.scene().CreateObject("Pause");
  sheet->SetTranform(&home->transform());
  EXPECT_EQ(sheet->transform().parent(), &home->transform());
  EXPECT_TRUE(sheet->image->enabled());
  // An odd scale is set on purpose, to show that the next move resets it to 1.
  sheet->transform().SetLocalScale({3, 3, 3});
  // Moving from one parent to another remembers the one left behind, here home, as the place to go
  // back to.
  sheet->SetTranform(&pause->transform());
  EXPECT_EQ(sheet->transform().localScale().x, 1);

  sheet->OnPutMeBack();  // the pause panel closes: back to the home screen
  EXPECT_EQ(sheet->transform().parent(), &home->transform());
  sheet->OnPutMeBack();  // already there: off any parent
  EXPECT_EQ(sheet->transform().parent(), nullptr);

  sheet->SetTranform(&pause->transform());  // from no parent: remembers the pause panel itself
  home->SetActive(false);
  // The remembered parent and the current one are both the pause panel, so this is the "already
  // there" case again and the sheet ends up without a parent.
  sheet->OnPutMeBack();
  EXPECT_EQ(sheet->transform().parent(), nullptr);
}

}  // namespace
}  // namespace capshot::test
