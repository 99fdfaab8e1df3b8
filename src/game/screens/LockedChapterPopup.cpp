/*
 * Presents one locked chapter with its title, star requirement and gem price, all read from saved
 * progress when ShowChapter is called. Closing goes through onCancel if one is set.
 */
#include "game/screens/LockedChapterPopup.h"

#include <string>

#include "game/i18n/Localization.h"
#include "game/i18n/TextIds.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/GameDataManager.h"

namespace capshot {

void LockedChapterPopup::ShowChapter(int chapterIndex) {
  // Stored before the progress check, so it is updated even when the texts can't be.
  chapter = chapterIndex;
  GameDataManager* progress = GameDataManager::Instance();
  if (!progress) return;
  const ChapterSavingData data = progress->GetChapterById(chapterIndex);
  const int price = progress->GetPrizeForChapter(chapterIndex);
  if (_txtTitle)
    _txtTitle->SetText(Localization::GetTextWithID(TextIds::UI_EPISODE) + " " +
                       std::to_string(chapterIndex + 1));
  if (_txtStars)
    _txtStars->SetText(Localization::GetTextWithID(TextIds::UI_CHAPTER_UNLOCK_BY_STARS,
                                                   {std::to_string(data.requireStars)}));
  if (_txtPrice)
    _txtPrice->SetText(
        Localization::GetTextWithID(TextIds::UI_CHAPTER_UNLOCK_BY_GEMS, {std::to_string(price)}));
  CurrencyManager* currency = CurrencyManager::Instance();
  // Gems equal to the price are enough; without a currency manager the button turns grey.
  const bool affordable = currency && currency->GetCurrencyValue(CurrencyManager::Type::Gems) >= price;
  if (_buyImage) _buyImage->SetSprite(engine::Sprite::Art(affordable ? "ui/button_green" : "ui/button_grey"));
}

// A set onCancel replaces the base close, so that handler decides what happens to the popup.
void LockedChapterPopup::OnCloseButton() {
  if (onCancel)
    onCancel();
  else
    PopupItem::OnCloseButton();
}

}  // namespace capshot
