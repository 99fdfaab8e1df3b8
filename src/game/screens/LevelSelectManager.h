#pragma once

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuItem.h"

namespace capshot {

class LevelItem;

// The level screen: the 20 level buttons of the current chapter with their stars. Rebuilt each time
// it is shown.
class LevelSelectManager : public MenuItem {
 public:
  static constexpr int kLevelsPerChapter = 20;
  static constexpr float kContentExtra = 500;

  // ---- Authored ----
  engine::Template levelTemplate;
  engine::GameObject* parentTransform = nullptr;
  engine::GridLayoutGroup* gridLayout = nullptr;
  engine::RectTransform* content = nullptr;
  engine::ScrollRect* scroll = nullptr;
  engine::Text* _txtEpisode = nullptr;
  engine::Text* _txtCurrentStar = nullptr;
  engine::Text* _txtCurrentUnlockChapter = nullptr;
  engine::Image* _imgStarProgress = nullptr;
  // Back to the chapter screen.
  std::function<void()> openChapters;
  // Shows the play area; the level pointer is on the tapped level already.
  std::function<void(int level)> onPlayLevel;

  // ---- Run time ----
  int countLevel = 0;
  std::vector<engine::Ref<LevelItem>> listLevel;

  MenuType GetMenuType() const override { return MenuType::LEVEL_SELECT_MENU; }
  void PlayShowAnimation() override;

  void Init();
  void OnClickBackButton();
  bool OnBackKey();

 protected:
  void Start() override;

 private:
  void PlayLevel(int level);
  engine::Task LeaveForPlay();
  bool leaving_ = false;
};

}  // namespace capshot
