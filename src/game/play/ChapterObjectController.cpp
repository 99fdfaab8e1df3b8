/*
 * Drives one chapter card from a copy of the saved chapter. Setup fills the card and, when the
 * next chapter has just been reached, starts the opening clip; PlayUnlockAnimation starts the same
 * clip after a purchase. The clip's event calls back into ShowState, which takes the lock away.
 * Setup has to run first, since the unlock and the tap look the chapter up again by the chapID it
 * stored.
 */
#include "game/play/ChapterObjectController.h"

#include <string>

#include "game/audio/SoundManager.h"
#include "game/core/Logger.h"
#include "game/i18n/Localization.h"
#include "game/i18n/TextIds.h"
#include "game/looks/BottleUIAnimation.h"
#include "game/progress/Define.h"
#include "game/progress/GameDataManager.h"

namespace capshot {

namespace {

constexpr const char* kCardStarSprite = "<sprite name=\"star\">";
// Three things share this moment: the lock has faded to 0, the event swaps the card's parts, and
// the card's own bounce begins. Move them together, or the lock vanishes while still visible.
constexpr float kCardLockGone = 0.6f;

void CardClick() {
  if (SoundManager* sound = SoundManager::Instance()) sound->OnClick();
}

void ShowCardPart(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> ChapterObjectController::Controller() {
  using engine::AnimProperty;
  auto open = engine::AnimationClip::Builder("Open")
                  .Curve("Lock", AnimProperty::Scale, {{0, 1}, {0.25f, 1.3f}, {kCardLockGone, 0.2f}})
                  .Curve("Lock", AnimProperty::Alpha, {{0, 1}, {0.4f, 1}, {kCardLockGone, 0}})
                  .Curve("", AnimProperty::Scale, {{0, 1}, {kCardLockGone, 1}, {0.75f, 1.05f}, {0.9f, 1}})
                  .Event(kCardLockGone, "OnLockOpened",
                         [](engine::GameObject& card) {
                           // The clip captures no card: it finds the controller on the object the
                           // event hands it, so the clip's data is not tied to one card.
                           if (auto* c = card.GetComponent<ChapterObjectController>())
                             c->ShowState(true, false);
                         })
                  .Build();
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("Idle", nullptr).AddState("Open", open);
  controller->AddTransition(engine::AnimatorTransition::kAnyState, "Open").OnTrigger(kOpenTrigger);
  return controller;
}

// With unlocked and keepLock both true the card is between states: the lock still covers it and
// the unlocked part stays off, but the background, picture and name already have their open look.
// A locked card shows its lock whatever keepLock says.
void ChapterObjectController::ShowState(bool unlocked, bool keepLock) {
  ShowCardPart(_lockObj, !unlocked || keepLock);
  ShowCardPart(_unlockObj, unlocked && !keepLock);
  if (_backgroundImage) _backgroundImage->SetSprite(unlocked ? _activeImage : _inactiveImage);
  if (_picture) _picture->SetColor(unlocked ? engine::Color::White() : engine::Color{0.42f, 0.42f, 0.5f, 1});
  if (_txtName) _txtName->SetColor(unlocked ? activeTextColor : inactiveTextColor);
}

void ChapterObjectController::Setup(const ChapterSavingData& chapter, int current) {
  _chapter = chapter;
  // The animator stays off until StartOpenAnimation enables it, so a card with nothing to open
  // keeps what ShowState sets.
  if (anim) anim->SetEnabled(false);
  // A card set up again for another chapter would otherwise keep its earlier bottle beside the new
  // one.
  for (const auto& bottle : _listBottle) ShowCardPart(bottle, false);
  ShowState(chapter.isUnlock, false);

  const int index = chapter.chapID;
  if (index >= 0 && index < static_cast<int>(_listBottle.size()) && _listBottle[static_cast<size_t>(index)]) {
    engine::GameObject* bottle = _listBottle[static_cast<size_t>(index)].get();
    bottle->SetActive(true);
    if (auto* look = bottle->GetComponent<BottleUIAnimation>()) look->setActive(chapter.isUnlock);
    GameDataManager* progress = GameDataManager::Instance();
    // Example: with current 2, index 3 and a last episode of 2, card 3 opens if it is unlocked,
    // because 2 < 3. Once 3 is recorded, 3 < 3 fails and the opening does not repeat. A last
    // episode of -1 with no stars lets a still locked card through too.
    if (progress && progress->moveToNextLevel && index == current + 1 &&
        progress->CurrentLastEpisode() < index &&
        (chapter.isUnlock || (progress->CurrentLastEpisode() == -1 && progress->TotalStars() == 0))) {
      StartOpenAnimation();
      if (onMoveToPos) onMoveToPos(index);
      // Recorded as the clip starts, not when it ends, so leaving halfway does not bring the
      // opening back.
      progress->SetCurrentLastEpisode(index);
      progress->SaveData();
    }
  }

  if (_txtStar)
    _txtStar->SetText(std::string(kCardStarSprite) + std::to_string(chapter.totalStars) + "/" +
                      std::to_string(kStarsPerChapter));
  // Chapter indices count from 0, so index 0 is shown as 1.
  if (_txtName)
    _txtName->SetText(Localization::GetTextWithID(TextIds::UI_EPISODE) + " " + std::to_string(index + 1));
  if (_txtRequireStars)
    _txtRequireStars->SetText(std::to_string(chapter.requireStars) + " " + kCardStarSprite);
}

void ChapterObjectController::StartOpenAnimation() {
  if (!anim) return;
  anim->SetEnabled(true);
  anim->SetTrigger(kOpenTrigger);
}

void ChapterObjectController::PlayUnlockAnimation() {
  GameDataManager* progress = GameDataManager::Instance();
  // The copy from Setup predates the purchase and would still say locked.
  if (progress) _chapter = progress->GetChapterById(_chapter.chapID);
  const int index = _chapter.chapID;
  if (index >= 0 && index < static_cast<int>(_listBottle.size()) && _listBottle[static_cast<size_t>(index)])
    if (auto* look = _listBottle[static_cast<size_t>(index)]->GetComponent<BottleUIAnimation>())
      look->setActive(_chapter.isUnlock);
  // With no animator there is no clip event to remove the lock, so the final state is shown at
  // once.
  if (!anim) {
    ShowState(_chapter.isUnlock, false);
    return;
  }
  // The lock stays until the clip takes it away.
  ShowState(_chapter.isUnlock, true);
  StartOpenAnimation();
}

void ChapterObjectController::OnClickedMe() {
  CardClick();
  GameDataManager* progress = GameDataManager::Instance();
  if (!progress) return;
  // The card may be older than a purchase made meanwhile.
  _chapter = progress->GetChapterById(_chapter.chapID);
  if (_chapter.isUnlock || Define::DEFINE_DEBUG) {
    // The pointer is moved and saved before the callback, so whatever onPlayChapter starts finds
    // this chapter as the current one. The debug flag lets a locked chapter take the same path.
    progress->SetCurrentChapter(_chapter.chapID);
    progress->SaveData();
    if (onPlayChapter) onPlayChapter(*this);
  } else if (onOpenLocked) {
    onOpenLocked(*this);
  }
}

}  // namespace capshot
