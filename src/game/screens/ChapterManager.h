#pragma once

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/menus/MenuItem.h"

namespace capshot {

class ChapterObjectController;
class GemAmount;
class LockedChapterPopup;
class StarsAmount;

// The chapter screen: a card per whole chapter of the level index, with its stars and its lock; a
// locked card offers its chapter for gems. Rebuilt each time it is shown.
class ChapterManager : public MenuItem {
 public:
  // The card step the list scrolls by before any card is laid out, and the room left under the last card.
  static constexpr float kScrollStep = 900;
  static constexpr float kContentExtra = 500;

  // ---- Authored ----
  engine::Template _chapterTemplate;
  engine::GameObject* _tranformChapters = nullptr;
  engine::RectTransform* _chapterContent = nullptr;
  engine::VerticalLayoutGroup* _chapterVerticalLayout = nullptr;
  engine::ScrollRect* _scroll = nullptr;
  GemAmount* _gemObj = nullptr;
  StarsAmount* _starObj = nullptr;
  // Opens the level screen of the chapter just chosen.
  std::function<void()> openLevels;

  // ---- Run time ----
  std::vector<engine::Ref<ChapterObjectController>> _listChapter;
  int _currentBuyingChapter = -1;

  MenuType GetMenuType() const override { return MenuType::CHAPTER_MENU; }
  void PlayShowAnimation() override;

  void InitChapters();
  void OnMoveToPos(int pos);
  void OpenLockedPopup(int chapter);
  void OnClickBuyButton();
  void OnCancelBuy();
  void OnBackClicked();
  void OnClickPlayButton();
  // The device back key: closes the popup when it is open, else leaves for the home screen.
  bool OnBackKey();
  // Back to the home screen (the back button and the back key).
  void Leave();

  LockedChapterPopup* popup() const;

 protected:
  void Start() override;

 private:
  bool building_ = false;
  int pendingScroll_ = -1;
};

}  // namespace capshot
