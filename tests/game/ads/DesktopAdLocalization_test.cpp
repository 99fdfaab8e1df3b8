/*
 * Checks the wording of the desktop ad card and then the whole route from the ad front to a closed
 * card. The first test asks for texts directly, before and after a language is loaded. The second
 * builds a headless screen, installs the desktop SDK, creates the front and drives everything by
 * game frames: load, show, countdown, press, next load. Time comes from the world's virtual clock,
 * so the seconds given to the run calls decide what the card shows.
 */
#include "game/ads/DesktopAdLocalization.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/ISMediation.h"
#include "game/i18n/Localization.h"
#include "platform/ads/AdMediation.h"
#include "platform/ads/DesktopAdCard.h"
#include "platform/ads/DesktopAdMediation.h"
#include "support/GameWorld.h"

namespace capshot {
namespace {

// Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper: the
// failure is recorded, but the calling test goes on.
void LoadLanguage(const std::string& code) {
  std::ifstream in(std::string(CAPSHOT_SOURCE_DIR) + "/assets/streaming/Localizations/" + code + ".txt");
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_TRUE(Localization::FillTable(text.str(), code));
}

TEST(DesktopAdLocalizationTest, TextsComeFromTheLanguageWithEnglishWhereItHasNone) {
  test::GameWorld game;
  // No language loaded yet: the built-in English.
  EXPECT_EQ(DesktopAdLocalization::Text(platform::DesktopAdText::CloseIn, 4), "You can close in 4");
  LoadLanguage("FR");
  EXPECT_EQ(DesktopAdLocalization::Text(platform::DesktopAdText::CloseIn, 4), "Fermeture dans 4");
  EXPECT_EQ(DesktopAdLocalization::Text(platform::DesktopAdText::RewardIn, 7), "Récompense dans 7");
  EXPECT_EQ(DesktopAdLocalization::Text(platform::DesktopAdText::AdLabel, 0), "Pub");
  EXPECT_EQ(DesktopAdLocalization::Text(platform::DesktopAdText::CanClose, 0), "Fermer la pub");
  // The French table has no text for this one, so the built-in English is returned even with FR
  // loaded.
  EXPECT_EQ(DesktopAdLocalization::Text(platform::DesktopAdText::RewardEarned, 0), "Reward earned!");
}

// The whole desktop path a player takes: the front shows an interstitial on the desktop SDK, the card
// covers the screen, counts down on the virtual clock and closes through a real press.
TEST(DesktopAdLocalizationTest, ThePlayerClosesTheFrontsInterstitialOnTheDesktopCard) {
  test::GameWorld game;
  // This size puts the centre at (270, 480), the point used below for the pixel check and the
  // raycast.
  game->screen() = {540, 960};
  engine::ArtLibrary::Instance().SetRoot(std::string(CAPSHOT_SOURCE_DIR) + "/assets/art");
  engine::GraphicsSystems g = engine::InstallHeadlessGraphics(game.world());
  engine::GameObject* cam = game->scene().CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>()->SetBackgroundColor(engine::Color::Black());
  LoadLanguage("EN");

  platform::DesktopAdOptions options;
  options.loadSeconds = 0.5;
  options.interstitialCloseSeconds = 5;
  auto& sdk = platform::AdMediation::Install(std::make_unique<platform::DesktopAdMediation>(options));
  ISMediation* front = game->scene().CreateObject("ISMediation")->AddComponent<ISMediation>();
  // With the default interval the front would refuse an interstitial this soon after Initialize;
  // zero removes that wait.
  front->SetAdsFrequency(0);
  engine::World* w = &game.world();
  // Ties the front's interval to the frames the test runs instead of real time.
  front->SetClock([w] {
    return std::chrono::system_clock::time_point{} +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(
               std::chrono::duration<double>(w->time().unscaledTime));
  });
  front->Initialize("desktop-key");
  ASSERT_TRUE(game->RunUntil([&] { return sdk.IsInterstitialReady(); }, 3));

  int closed = 0;
  front->ShowInterstitial([&] { ++closed; });
  game->RunFrame(1.0 / 60);
  platform::DesktopAdCard* card = sdk.card();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->gameObject().activeInHierarchy());
  const engine::RgbaImage::Pixel centre = g.renderer.Capture().At(270, 480);
  EXPECT_GT(centre.r + centre.g + centre.b, 200);  // the card, not the black camera
  // One frame of about 0.017 s has passed, so the full 5 still stands. The wording comes from the
  // EN file: the built-in English says "You can close in".
  EXPECT_EQ(card->statusLabel()->text(), "Ad closes in 5");
  engine::Button* close = card->closeButton();
  EXPECT_FALSE(close->gameObject().activeInHierarchy());

  // 5.2 s passes the 5 s countdown. That only brings up the close button; the ad stays open and
  // its caller waits until the press.
  game->RunSeconds(5.2, 0.05);
  ASSERT_TRUE(close->gameObject().activeInHierarchy());
  EXPECT_EQ(closed, 0);
  game->RunFrame(1.0 / 60);
  auto* rt = close->gameObject().GetComponent<engine::RectTransform>();
  // Takes the middle of the button from its own space through the canvas to screen pixels, so the
  // press follows the button if the layout changes.
  const engine::Vec2 at = card->gameObject().GetComponent<engine::Canvas>()->CanvasToScreen(
      rt->transform().TransformPoint(rt->rect().Center()));
  // The second tap lands where the button was. It must do nothing, so closed is still 1
  // afterwards. Down and up go in separate frames, as in a real press.
  for (int tap = 0; tap < 2; ++tap) {
    game->input().PushPointer({engine::RawPointerEvent::Type::Down, 0, at});
    game->RunFrame(1.0 / 60);
    game->input().PushPointer({engine::RawPointerEvent::Type::Up, 0, at});
    game->RunFrames(3);
  }
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(card->IsOpen());
  EXPECT_EQ(g.input.RaycastUi({270, 480}), nullptr);  // gone, it takes no presses
  // The front asked for the next interstitial.
  EXPECT_TRUE(game->RunUntil([&] { return sdk.IsInterstitialReady(); }, 3));
}

}  // namespace
}  // namespace capshot
