/*
 * Sells chapters and star packs for gems. Both purchases make their checks first, so a refusal
 * returns before any balance changes. The batch object then lives until the function returns,
 * which puts the charge and the goods inside the same batch.
 */
#include "game/progress/ChapterPurchase.h"

#include <string>

#include "game/core/Logger.h"
#include "game/core/OfflineData.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/GameDataManager.h"

namespace capshot {

namespace {

constexpr const char* kPurchaseTag = "[Chapters]";

}  // namespace

ChapterPurchase::Result ChapterPurchase::BuyChapter(int chapter) {
  GameDataManager* progress = GameDataManager::Instance();
  CurrencyManager* currency = CurrencyManager::Instance();
  if (!progress || !currency) return Result::NoHolder;
  if (chapter < 0 || chapter >= progress->TotalChapter()) {
    Logger::Error("chapter " + std::to_string(chapter) + " does not exist; nothing bought", kPurchaseTag);
    return Result::NoSuchChapter;
  }
  if (progress->IsUnlockChapterId(chapter)) return Result::AlreadyOpen;
  const int price = progress->GetPrizeForChapter(chapter);
  const int gems = currency->GetCurrencyValue(CurrencyManager::Type::Gems);
  if (gems < price) return Result::NotEnoughGems;
  OfflineData::Batch together;
  // SetValue is given the balance that remains: with 500 gems and a price of 300, it receives 200.
  currency->SetValue(CurrencyManager::Type::Gems, gems - price);
  currency->Save();
  progress->UnlockChapter(chapter);
  return Result::Bought;
}

ChapterPurchase::Result ChapterPurchase::BuyStarPack(int price, int stars) {
  CurrencyManager* currency = CurrencyManager::Instance();
  if (!currency) return Result::NoHolder;
  const int gems = currency->GetCurrencyValue(CurrencyManager::Type::Gems);
  // A negative price or an empty pack is also reported as NotEnoughGems. Testing the price first
  // keeps the subtraction from overflowing on a negative one, and a balance equal to the price is
  // enough.
  if (price < 0 || stars <= 0 || gems - price < 0) return Result::NotEnoughGems;
  OfflineData::Batch together;
  currency->SetValue(CurrencyManager::Type::Gems, gems - price);
  currency->SetCurrencyValue(CurrencyManager::Type::BuyingStar, stars);
  currency->Save();
  return Result::Bought;
}

}  // namespace capshot
