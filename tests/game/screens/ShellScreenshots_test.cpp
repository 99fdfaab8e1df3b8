// A sheet of every shell screen and popup at 9:16 and 9:19.5, written as PNG files (into
// $CAPSHOT_SHOTS_DIR, or a temporary folder) for a person to look at; each shot's topmost panel must
// hold its buttons on the screen without two of them overlapping.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "game/i18n/Localization.h"
#include "game/play/GameController.h"
#include "game/play/HomeScreenManager.h"
#include "game/play/InGameManager.h"
#include "game/play/PopupController.h"
#include "game/play/SettingManager.h"
#include "game/screens/ShellScene.h"
#include "support/ShotAspects.h"
#include "support/TempDir.h"

namespace {

using namespace capshot;
namespace fs = std::filesystem;

using Size = capshot::test::ShotAspect;

// Walks through the home screen, its popups and the play screen's panels by tapping and going
// back, and saves a picture at each stop. Shot waits for transitions, writes the picture and then
// checks the panel named as topmost, while HomeKeepsClear compares the home decor with the buttons
// and title on one canvas. The walk is a single sequence on one scene, so each step depends on the
// panel the previous one left open or closed.
class ShellScreenshots : public ::testing::TestWithParam<Size> {
 protected:
  // Declared before the scene because the scene's initializer takes its data path from it. Members
  // are destroyed in reverse order, so the directory also outlives the scene.
  test::TempDir dir;
  test::ShellScene s{dir.File("data"), {GetParam().width, GetParam().height, true}};

  void Shot(const std::string& name, engine::GameObject* top) {
    SCOPED_TRACE(name);
    s.Settle(0.6);
    // The picture is written before any check, so a panel that fails still leaves an image to look
    // at.
    capshot::test::SaveShot(
        s.world(), capshot::test::ShotsDir("capshot-shell-shots") / (name + "_" + GetParam().name + ".png"));
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->activeInHierarchy());
    // Demanding at least one button keeps a panel without any from passing unnoticed.
    EXPECT_GT(capshot::test::ExpectButtonsOnScreenApart(top), 0u);
  }

  // The home screen's decor (the stand and its bottles) lies between the buttons and the title, touching
  // neither, and the buttons keep off the bottom fifth, where every theme draws its floor things.
  void HomeKeepsClear(const std::string& name) {
    SCOPED_TRACE(name);
    engine::Canvas::ForceUpdateCanvases();
    auto* canvas = s.Find("HomeUI")->GetComponent<engine::Canvas>();
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_TRUE(canvas && camera);
    std::vector<std::pair<std::string, engine::Rect>> decor;
    auto onCanvas = [&](engine::SpriteRenderer* sprite) {
      return ui::WorldToCanvasRect(sprite->bounds(), *camera, *canvas);
    };
    decor.emplace_back("Stand",
                       onCanvas(s.In("HomeScreen", "Stand")->GetComponent<engine::SpriteRenderer>()));
    // Only sprites that are enabled and have a picture count, as the others draw nothing that
    // could cover a button. The check after the loop needs more than the stand alone, so at least
    // one bottle part must have been found.
    for (engine::GameObject* bottle : s.In("HomeScreen", "HomeObjects")->children())
      for (auto* sprite : bottle->GetComponentsInChildren<engine::SpriteRenderer>())
        if (sprite->enabled() && sprite->sprite().valid())
          decor.emplace_back(bottle->name(), onCanvas(sprite));
    ASSERT_GT(decor.size(), 1u);
    const engine::Rect title =
        ui::CanvasRect(*s.In("HomeUI", "Title")->GetComponent<engine::RectTransform>());
    // The canvas is centred on zero, so its bottom is minus half its height. On a canvas 1920 high
    // the line lies at -960 + 384 = -576.
    const float floorTop = -canvas->size().y / 2 + canvas->size().y / 5;
    engine::GameObject* buttons = s.In("HomeUI", "HomeButtons");
    for (const char* element : {"Play", "Chapters", "Store", "FreeGems", "VideoIcon"}) {
      const engine::Rect r =
          ui::CanvasRect(*buttons->FindDeep(element)->GetComponent<engine::RectTransform>());
      EXPECT_GE(r.y, floorTop) << element;
      for (const auto& [what, d] : decor) EXPECT_FALSE(ui::Overlaps(r, d)) << element << " over " << what;
    }
    for (const auto& [what, d] : decor) EXPECT_FALSE(ui::Overlaps(title, d)) << "the title over " << what;
  }
};

TEST_P(ShellScreenshots, EveryScreenAndPopup) {
  HomeScreenManager* home = HomeScreenManager::Instance();
  Shot("home_chapter0", s.In("HomeUI", "HomeButtons"));
  HomeKeepsClear("home_chapter0");
  for (int chapter : {3, 5}) {
    // Places another chapter's decor directly, so its layout can be checked without playing up to
    // that chapter.
    home->PlaceDecor(chapter);
    Shot("home_chapter" + std::to_string(chapter), s.In("HomeUI", "HomeButtons"));
    HomeKeepsClear("home_chapter" + std::to_string(chapter));
  }

  s.Tap(s.In("HomeUI", "Settings"));
  engine::GameObject* settings = s.In("HomeUI", "SettingsPanel");
  Shot("settings", settings);
  s.Tap(settings->FindDeep("Language"));
  Shot("languages", settings->FindDeep("Languages"));
  s.Tap(settings->FindDeep("Lang_RU"));
  Shot("settings_ru", settings);
  // Choosing a language leads back to the settings panel, so the list has to be opened again for
  // each one. English comes last so that the remaining shots, including the popup text looked up
  // below, are in English.
  s.Tap(settings->FindDeep("Language"));
  s.Tap(settings->FindDeep("Lang_JP"));
  Shot("settings_jp", settings);
  s.Tap(settings->FindDeep("Language"));
  s.Tap(settings->FindDeep("Lang_EN"));
  s.Settle();
  s.Back();

  // The previous step back closed the settings. With nothing open on the home screen, this one
  // brings up the exit question, and the one after the shot dismisses it.
  s.Back();
  Shot("exit", s.In("HomeUI", "Exit"));
  s.Back();

  PopupController::Instance()->SetupPopup(Localization::GetTextWithID("UI_SOON_TITLE"),
                                          Localization::GetTextWithID("UI_SOON_MESSAGE"));
  Shot("coming_soon", s.In("PopupCanvas", "Popup"));
  s.Back();

  s.Tap(s.In("HomeButtons", "Play"));
  // The manager may not exist for the first frames after the tap, so the condition tests the
  // instance before asking whether the game has started. It gives up after 10 seconds.
  ASSERT_TRUE(s.world().RunUntil(
      [] { return InGameManager::Instance() && InGameManager::Instance()->GameStart(); }, 10));
  s.Settle(1);
  GameController* c = s.Find("PlayScreen")->GetComponent<GameController>();
  s.Back();
  Shot("pause", c->objUIPause);
  // The settings open from the pause panel here, so one step back closes them before the rating
  // panel is shown by a direct call.
  s.Tap(c->objUIPause->FindDeep("Settings"));
  Shot("play_settings", c->objUISetting);
  s.Back();
  c->OnShowRate();
  Shot("rate", c->objUIRate);
  s.Tap(c->objUIRate->FindDeep("Star0"));
  Shot("thank_you", c->objUIRate->FindDeep("Thankyou"));
}

INSTANTIATE_TEST_SUITE_P(Aspects, ShellScreenshots,
                         ::testing::Values(Size{540, 960, "9x16"}, Size{540, 1170, "9x19.5"}),
                         [](const auto& info) {
                           // The aspect's own name contains a dot in "9x19.5", which a test name
                           // may not have, so the suffix is chosen from the size instead.
                           return std::string(info.param.width == 540 && info.param.height == 960 ? "Tall16"
                                                                                                  : "Tall19");
                         });

}  // namespace
