// The real game scene over a streaming assets folder of its own (a level index of any length), with
// the way from home to the chapter and level screens, for the chapter screens' tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/menus/UIManager.h"
#include "game/play/ChapterObjectController.h"
#include "game/play/LevelItem.h"
#include "game/screens/ShellScene.h"
#include "game/ui/UiKit.h"

namespace capshot::test {

// A copy of the shipped streaming assets whose index holds `levels` levels; the level files past the
// shipped ones repeat them.
// The art is found beside the streaming folder, as in the game's own assets folder.
inline std::string AssetsWithLevels(const std::filesystem::path& root, int levels) {
  namespace fs = std::filesystem;
  const fs::path shipped = fs::path(CAPSHOT_SOURCE_DIR) / "assets/streaming";
  const fs::path folder = root / "streaming";
  fs::create_directories(folder);
  if (!fs::exists(root / "art"))
    fs::create_directory_symlink(fs::path(CAPSHOT_SOURCE_DIR) / "assets/art", root / "art");
  fs::copy(shipped, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  int files = 0;
  while (fs::exists(shipped / ("level" + std::to_string(files + 1) + ".txt"))) ++files;
  for (int n = files + 1; n <= levels; ++n)
    fs::copy_file(shipped / ("level" + std::to_string((n - 1) % files + 1) + ".txt"),
                  folder / ("level" + std::to_string(n) + ".txt"), fs::copy_options::overwrite_existing);
  std::ofstream(folder / "leveldata.txt", std::ios::trunc) << "{\"levels\": " << levels << "}";
  return folder.string();
}

struct ChapterSceneOptions {
  int width = 540;
  int height = 960;
  std::string assets = CAPSHOT_SOURCE_DIR "/assets/streaming";
};

class ChapterScene : public ShellScene {
 public:
  ChapterScene(const std::string& dataDir, ChapterSceneOptions options = {})
      : ShellScene(dataDir,
                   ShellOptions{.width = options.width, .height = options.height, .assets = options.assets}) {
  }

  // Lets the menu stack finish its transitions.
  void Settle(double seconds = 0.5) {
    world().RunSeconds(seconds);
    UIManager* m = UIManager::Instance();
    world().RunUntil([m] { return !m || !m->IsMenuInTransition(); }, 5);
  }

  MenuType CurrentMenu() {
    UIManager* m = UIManager::Instance();
    MenuItem* menu = m ? m->GetCurrentMenu() : nullptr;
    return menu ? menu->GetMenuType() : MenuType::MENU_DEFAULT;
  }
  MenuType CurrentPopup() {
    UIManager* m = UIManager::Instance();
    MenuItem* popup = m ? m->GetCurrentPopup() : nullptr;
    return popup ? popup->GetMenuType() : MenuType::MENU_DEFAULT;
  }

  // Home → chapters, through the home screen's button.
  void OpenChapters() {
    Tap(In("HomeButtons", "Chapters"));
    Settle();
  }
  // The chapter screen's cards, in chapter order.
  std::vector<ChapterObjectController*> Cards() {
    engine::GameObject* screen = Find("ChapterScreen");
    return screen ? screen->GetComponentsInChildren<ChapterObjectController>()
                  : std::vector<ChapterObjectController*>{};
  }
  std::vector<LevelItem*> LevelButtons() {
    engine::GameObject* screen = Find("LevelSelect");
    return screen ? screen->GetComponentsInChildren<LevelItem>() : std::vector<LevelItem*>{};
  }
  // Brings a card into the list's view and taps it.
  void TapCard(int chapter) {
    auto cards = Cards();
    ASSERT_LT(chapter, static_cast<int>(cards.size()));
    ScrollTo(&cards[static_cast<size_t>(chapter)]->gameObject());
    Tap(&cards[static_cast<size_t>(chapter)]->gameObject());
    Settle();
  }
  // Scrolls the list holding the element until its middle is in the list's view.
  void ScrollTo(engine::GameObject* element);
};

inline void ChapterScene::ScrollTo(engine::GameObject* element) {
  auto* scroll = element ? element->GetComponentInParent<engine::ScrollRect>() : nullptr;
  if (!scroll || !scroll->content()) return;
  engine::Canvas::ForceUpdateCanvases();
  const engine::Rect view = ui::CanvasRect(*scroll->viewport());
  const engine::Rect r = ui::CanvasRect(*element->GetComponent<engine::RectTransform>());
  const float delta = (view.y + view.height / 2) - (r.y + r.height / 2);
  scroll->StopMovement();
  engine::Vec2 p = scroll->content()->anchoredPosition();
  scroll->content()->SetAnchoredPosition({p.x, p.y + delta});
  world().RunSeconds(1);  // an end pulled past springs back
}

}  // namespace capshot::test
