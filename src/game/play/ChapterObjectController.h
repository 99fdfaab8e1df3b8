#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/GameData.h"

namespace capshot {

// One chapter card: its name, its stars, its lock and the chapter's bottle. A tap on an open card
// makes it the chapter played (the level pointer goes to its first level); a tap on a locked one
// offers it for gems.
class ChapterObjectController : public engine::Component {
 public:
  static constexpr const char* kOpenTrigger = "open";
  static constexpr int kStarsPerChapter = 60;  // 20 levels x 3 stars

  // ---- Authored ----
  engine::Text* _txtName = nullptr;
  engine::Text* _txtStar = nullptr;
  engine::Text* _txtRequireStars = nullptr;                  // optional
  std::vector<engine::Ref<engine::GameObject>> _listBottle;  // one decoration per chapter index
  engine::Image* _backgroundImage = nullptr;
  engine::Sprite _activeImage;
  engine::Sprite _inactiveImage;
  engine::Ref<engine::GameObject> _lockObj;
  engine::Ref<engine::GameObject> _unlockObj;
  engine::Animator* anim = nullptr;
  // The chapter's picture: full colour when open, dimmed when locked. Optional.
  engine::Image* _picture = nullptr;
  // The name's colour on the open and on the locked background.
  engine::Color activeTextColor{0.17f, 0.14f, 0.25f, 1};
  engine::Color inactiveTextColor{1, 0.96f, 0.86f, 1};

  // ---- Wired by the chapter screen ----
  std::function<void(ChapterObjectController&)> onOpenLocked;  // a tap on a locked card
  std::function<void(ChapterObjectController&)>
      onPlayChapter;                     // a tap on an open card, after the pointer moved
  std::function<void(int)> onMoveToPos;  // scroll the list to this card index

  // ---- Run time ----
  ChapterSavingData _chapter;

  // Shows the chapter; `current` is the chapter being played.
  void Setup(const ChapterSavingData& chapter, int current);
  // The purchase's unlock: the lock opens and goes, and the card re-reads its chapter.
  void PlayUnlockAnimation();
  void OnClickedMe();

  // The card's clips: "Idle", and "Open" (the lock grows, pops and is gone, the card bounces).
  static std::shared_ptr<const engine::AnimatorController> Controller();

 private:
  void ShowState(bool unlocked, bool keepLock);
  void StartOpenAnimation();
};

}  // namespace capshot
