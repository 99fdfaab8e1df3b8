/*
 * Runs the chapter list: it rebuilds the cards at each showing, scrolls to the card that asks for
 * it and sells locked chapters through a popup. Cards talk back through callbacks set in
 * InitChapters; a tap on a locked one leads to OpenLockedPopup, whose buttons end in
 * OnClickBuyButton or OnCancelBuy. _currentBuyingChapter carries the chosen chapter between those
 * steps. Scroll requests made during the build wait in pendingScroll_ until the content has its
 * height.
 */
#include "game/screens/ChapterManager.h"

#include <algorithm>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/InputRouter.h"
#include "game/audio/SoundManager.h"
#include "game/core/Logger.h"
#include "game/core/Utils.h"
#include "game/events/GameChannels.h"
#include "game/looks/ThemeManager.h"
#include "game/menus/UIManager.h"
#include "game/play/ChapterObjectController.h"
#include "game/play/HomeScreenManager.h"
#include "game/progress/ChapterPurchase.h"
#include "game/progress/CurrencyCounter.h"
#include "game/progress/GameDataManager.h"
#include "game/screens/LockedChapterPopup.h"
#include "game/screens/ThemeDecor.h"

namespace capshot {

namespace {

void ChapterScreenClick() {
  if (SoundManager* sound = SoundManager::Instance()) sound->OnClick();
}

}  // namespace

void ChapterManager::Start() {
  MenuItem::Start();
  // The callback captures a bare this, so life() is passed along to tie it to this component.
  if (auto* input = world().GetSystem<engine::InputRouter>())
    input->AddBackKeyTaker([this] { return OnBackKey(); }, life());
}

void ChapterManager::PlayShowAnimation() {
  GameDataManager* progress = GameDataManager::Instance();
  if (progress) progress->LoadData();
  // The cards read stars and locks from the progress data, so they are built after LoadData and
  // before the base class starts the show animation.
  InitChapters();
  if (progress && progress->moveToNextLevel) {
    Logger::Error("-------------Go to next chapter------------: " +
                  std::to_string(progress->CurrentChapter()));
    progress->moveToNextLevel = false;
  }
  if (ThemeManager* theme = ThemeManager::Instance()) theme->LoadSavingTheme();
  if (_starObj) _starObj->UpdateStar();
  MenuItem::PlayShowAnimation();
}

void ChapterManager::InitChapters() {
  // The old cards go before the checks below, so a build that stops early leaves an empty list
  // instead of outdated cards.
  if (_tranformChapters) Utils::RemoveAllChildren(&_tranformChapters->transform());
  _listChapter.clear();
  GameDataManager* progress = GameDataManager::Instance();
  if (!progress || !_chapterTemplate || !_tranformChapters) return;
  const int current = progress->CurrentChapter();
  building_ = true;
  const float spacing = _chapterVerticalLayout ? _chapterVerticalLayout->spacing() : 0;
  float height = 0;
  for (int index = 0; index < progress->TotalChapter(); ++index) {
    engine::GameObject* card = world().Instantiate(_chapterTemplate, _tranformChapters);
    auto* controller = card ? card->GetComponent<ChapterObjectController>() : nullptr;
    if (!controller) {
      Logger::Error("the chapter card template built no card");
      building_ = false;
      return;
    }
    // The card callbacks hold a Ref and test it on each call, because a card may call after this
    // screen is gone.
    engine::Ref<ChapterManager> self(this);
    controller->onOpenLocked = [self](ChapterObjectController& c) {
      if (self) self->OpenLockedPopup(c._chapter.chapID);
    };
    controller->onPlayChapter = [self](ChapterObjectController&) {
      if (self && self->openLevels) self->openLevels();
    };
    controller->onMoveToPos = [self](int pos) {
      if (self) self->OnMoveToPos(pos);
    };
    // Setup comes after the callbacks are set, since a card can ask for the scroll while the list
    // is still being built.
    controller->Setup(progress->GetChapterById(index), current);
    // Each chapter is drawn in a theme of its own.
    if (controller->_picture)
      controller->_picture->SetSprite(
          engine::Sprite::Art(ThemeDecor::ThemeArt(index % ThemeDecor::kThemeCount) + "_thumb"));
    _listChapter.emplace_back(controller);
    if (auto* rt = card->GetComponent<engine::RectTransform>()) height += rt->sizeDelta().y + spacing;
  }
  building_ = false;
  // The width is kept and the height is the sum of the cards plus the room at the end: three cards
  // of 540 with spacing 60 give 1800 + 500 = 2300.
  if (_chapterContent)
    _chapterContent->SetSizeDelta({_chapterContent->sizeDelta().x, height + kContentExtra});
  // A card asked for the list to come to it while the list was still being made: now it has its size.
  if (pendingScroll_ >= 0) {
    // The request is cleared before it is served, so it cannot be repeated by a later rebuild.
    const int pos = pendingScroll_;
    pendingScroll_ = -1;
    OnMoveToPos(pos);
  }
}

void ChapterManager::OnMoveToPos(int pos) {
  if (!_chapterContent) return;
  if (building_) {
    // A later request replaces an earlier one, so the last card to ask wins.
    pendingScroll_ = pos;
    return;
  }
  // The list's ends are those of the content as laid out now, not as it was before the cards.
  engine::Canvas::ForceUpdateCanvases();
  // Leftover scroll speed would carry the list away from the position set below.
  if (_scroll) _scroll->StopMovement();
  // One step per card as laid out (the first card's height and the list's spacing).
  float step = kScrollStep;
  if (!_listChapter.empty() && _listChapter.front())
    if (auto* rt = _listChapter.front()->GetComponent<engine::RectTransform>())
      step = rt->sizeDelta().y + (_chapterVerticalLayout ? _chapterVerticalLayout->spacing() : 0);
  // A larger y moves the content up. With a step of 600, card 2 gives 1200 - 450 = 750, while card
  // 0 gives -450 and is held at 0, the top of the list.
  _chapterContent->SetAnchoredPosition({0, std::max(0.0f, pos * step - 450)});
}

LockedChapterPopup* ChapterManager::popup() const {
  UIManager* manager = UIManager::Instance();
  return manager ? dynamic_cast<LockedChapterPopup*>(manager->GetMenuItem(MenuType::LOCKED_CHAPTER_POPUP))
                 : nullptr;
}

void ChapterManager::OpenLockedPopup(int chapter) {
  ChapterScreenClick();
  LockedChapterPopup* offer = popup();
  UIManager* manager = UIManager::Instance();
  if (!offer || !manager) return;
  // Remembered here because the popup's onBuy passes no chapter number.
  _currentBuyingChapter = chapter;
  engine::Ref<ChapterManager> self(this);
  offer->onBuy = [self] {
    if (self) self->OnClickBuyButton();
  };
  offer->onCancel = [self] {
    if (self) self->OnCancelBuy();
  };
  offer->ShowChapter(chapter);
  manager->PushPopup(offer);
}

void ChapterManager::OnClickBuyButton() {
  ChapterScreenClick();
  const int chapter = _currentBuyingChapter;
  // Any result but Bought leaves the popup open and the chapter remembered, so the player can try
  // again or cancel.
  if (ChapterPurchase::BuyChapter(chapter) != ChapterPurchase::Result::Bought) return;
  for (const auto& card : _listChapter)
    if (card && card->_chapter.chapID == chapter) card->PlayUnlockAnimation();
  // Lower chapters open with it: their cards show it at once.
  if (GameDataManager* progress = GameDataManager::Instance())
    for (const auto& card : _listChapter)
      if (card && card->_chapter.chapID != chapter && !card->_chapter.isUnlock &&
          progress->IsUnlockChapterId(card->_chapter.chapID))
        card->PlayUnlockAnimation();
  if (UIManager* manager = UIManager::Instance()) manager->PopPopup();
  _currentBuyingChapter = -1;
  GameChannels::Instance().GemChangeEvent.Raise();
  if (_gemObj) _gemObj->UpdateGem();
}

void ChapterManager::OnCancelBuy() {
  ChapterScreenClick();
  _currentBuyingChapter = -1;
  if (UIManager* manager = UIManager::Instance()) manager->PopPopup();
}

void ChapterManager::OnBackClicked() { ChapterScreenClick(); }

void ChapterManager::OnClickPlayButton() { ChapterScreenClick(); }

void ChapterManager::Leave() {
  UIManager* manager = UIManager::Instance();
  // Leaves only from the top of the menu stack, so a repeated press cannot pop another menu.
  if (!manager || manager->GetCurrentMenu() != this) return;
  manager->PopMenu();
  // The home screen shows the chapter chosen here.
  if (HomeScreenManager* home = HomeScreenManager::Instance()) {
    if (GameDataManager* progress = GameDataManager::Instance()) home->PlaceDecor(progress->CurrentChapter());
    if (home->starsAmount) home->starsAmount->UpdateStar();
  }
}

// Returns true when the press is used up here and false to let other takers have it, as when this
// screen is hidden.
bool ChapterManager::OnBackKey() {
  if (!gameObject().activeInHierarchy()) return false;
  UIManager* manager = UIManager::Instance();
  if (!manager) return false;
  // Mid-transition the press is swallowed: the screen below must not hear it either.
  if (manager->IsMenuInTransition()) return true;
  LockedChapterPopup* offer = popup();
  if (offer && manager->GetCurrentPopup() == offer) {
    OnCancelBuy();
  } else if (manager->GetCurrentMenu() == this) {
    OnBackClicked();
    Leave();
  }
  return true;
}

}  // namespace capshot
