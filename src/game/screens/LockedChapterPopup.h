#pragma once

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/PopupItem.h"

namespace capshot {

// The offer of a locked chapter: the stars it needs, and its price in gems with a buy button (grey
// while the gems fall short).
class LockedChapterPopup : public PopupItem {
 public:
  engine::Text* _txtTitle = nullptr;
  engine::Text* _txtStars = nullptr;
  engine::Text* _txtPrice = nullptr;
  engine::Image* _buyImage = nullptr;
  std::function<void()> onBuy;
  std::function<void()> onCancel;

  int chapter = -1;

  MenuType GetMenuType() const override { return MenuType::LOCKED_CHAPTER_POPUP; }
  // Fills the texts for a chapter.
  void ShowChapter(int chapterIndex);
  void OnCloseButton() override;
};

}  // namespace capshot
