// The level editor at 9:16 and 9:19.5: a selection with its handles, the palette open, and a checked
// level with its winning flights drawn over it (into $CAPSHOT_SHOTS_DIR, or a temporary folder).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "EditorGame.h"
#include "engine/ui/Button.h"
#include "game/editor/EditorItems.h"
#include "game/play/HomeScreenManager.h"
#include "game/play/SettingManager.h"
#include "game/ui/UiKit.h"
#include "support/ShotAspects.h"

namespace {

using namespace capshot;
using Size = capshot::test::ShotAspect;

class EditorScreenshots : public ::testing::TestWithParam<Size> {
 protected:
  test::EditorGame game{GetParam().width, GetParam().height};

  void Shot(const std::string& name) {
    game.Frames(20);
    test::SaveShot(*game.world,
                   test::ShotsDir("capshot-editor-shots") / (name + "_" + GetParam().name + ".png"));
    // Every shown button of the editor is on the screen and clear of the others.
    const engine::Vec2 half = game.editor->canvas->size() * 0.5f;
    std::vector<std::pair<std::string, engine::Rect>> buttons;
    for (engine::Button* b : game.editor->panel->GetComponentsInChildren<engine::Button>()) {
      const engine::Rect r = ui::CanvasRect(*b->gameObject().GetComponent<engine::RectTransform>());
      EXPECT_GE(r.x, -half.x - 0.5f) << b->gameObject().name();
      EXPECT_LE(r.x + r.width, half.x + 0.5f) << b->gameObject().name();
      EXPECT_GE(r.y, -half.y - 0.5f) << b->gameObject().name();
      EXPECT_LE(r.y + r.height, half.y + 0.5f) << b->gameObject().name();
      for (const auto& [other, o] : buttons)
        EXPECT_FALSE(ui::Overlaps(r, o)) << name << ": " << b->gameObject().name() << " over " << other;
      buttons.emplace_back(b->gameObject().name(), r);
    }
  }
};

TEST_P(EditorScreenshots, SelectionHandlesPaletteAndCheckedFlights) {
  ASSERT_TRUE(game.Open(12));
  // A platform that slides and swings, selected: frame, rotate, scale and motion handles.
  Level level = game.editor->level();
  Platform ledge;
  ledge.x = -1.6f;
  ledge.y = 1.8f;
  ledge.scaleX = 2.2f;
  ledge.scaleY = 0.35f;
  ledge.speed = {1.4f, 0};
  ledge.timeMoving = 2;
  level.platform.push_back(ledge);
  game.editor->Apply("a ledge", level);
  game.editor->Select(
      ItemRef{ItemKind::Platform, BottleKind::Wine, static_cast<int>(level.platform.size()) - 1});
  game.editor->SetStatus("Editing level 12");
  Shot("editor_selection");

  game.editor->TogglePalette();
  Shot("editor_palette");
  game.editor->TogglePalette();

  ASSERT_TRUE(game.Open(3));
  game.editor->check->options.randomSamples = 10;
  game.editor->Check();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(240);
  while (game.editor->busy->activeSelf() && std::chrono::steady_clock::now() < until) {
    game.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(game.editor->lastReport);
  ASSERT_FALSE(game.editor->drawnFlights().empty()) << game.editor->lastReport->summary;
  Shot("editor_check");
}

// The settings panel of a run that has the editor: its debug switch sits in the card's corner, clear of
// the title and the close button.
TEST_P(EditorScreenshots, TheSettingsDebugSwitch) {
  engine::Scene& scene = game.world->scene();
  engine::GameObject* play = scene.Find("PlayScreen");
  ASSERT_NE(play, nullptr);
  play->SetActive(false);
  auto* manager = scene.FindObjectOfType<HomeScreenManager>(true);
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->settingGroup, nullptr);
  // The home screen as its own flow shows it, then its settings.
  for (engine::Transform* t = &manager->settingGroup->transform(); t; t = t->parent())
    t->gameObject().SetActive(true);
  game.Frames(30);
  manager->settingGroup->SetActive(false);
  manager->OnClickSettingButton();
  game.Frames(20);
  auto* settings = manager->settingGroup->GetComponent<SettingManager>();
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(settings->gameObject().activeInHierarchy());
  engine::GameObject* debug = settings->gameObject().FindDeep("Debug");
  ASSERT_NE(debug, nullptr);
  engine::GameObject* button = debug->FindDeep("Editor");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->activeInHierarchy());
  test::SaveShot(*game.world, test::ShotsDir("capshot-editor-shots") /
                                  (std::string("editor_switch_") + GetParam().name + ".png"));
  const engine::Rect r = ui::CanvasRect(*button->GetComponent<engine::RectTransform>());
  for (engine::Button* b : settings->gameObject().GetComponentsInChildren<engine::Button>()) {
    if (&b->gameObject() == button) continue;
    EXPECT_FALSE(ui::Overlaps(r, ui::CanvasRect(*b->gameObject().GetComponent<engine::RectTransform>())))
        << b->gameObject().name();
  }
  // It opens the editor.
  engine::Button* editorButton = button->GetComponent<engine::Button>();
  ASSERT_NE(editorButton, nullptr);
  editorButton->onClick().Invoke();
  ASSERT_TRUE(game.world->RunUntil([&] { return game.editor->IsEditing(); }, 15));
  EXPECT_TRUE(play->activeInHierarchy());
  EXPECT_TRUE(game.manager->gameObject().activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Aspects, EditorScreenshots,
                         ::testing::Values(Size{540, 960, "9x16"}, Size{540, 1170, "9x19.5"}),
                         [](const auto& info) {
                           return std::string(info.param.height == 960 ? "Tall16" : "Tall19");
                         });

}  // namespace
