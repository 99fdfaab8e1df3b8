#pragma once

namespace capshot {

// Purchases of the chapter screen. Each charges the gems and hands over what they buy in one store
// transaction, so a kill or a failed write leaves both or neither: never gems spent for nothing, never
// a chapter or stars without the charge.
class ChapterPurchase {
 public:
  enum class Result { Bought, NotEnoughGems, AlreadyOpen, NoSuchChapter, NoHolder };

  // A locked chapter for its price (the missing stars in gems). An open chapter is not sold again:
  // unlocking sets the highest chapter outright, so buying a lower one would close those above it.
  static Result BuyChapter(int chapter);
  // `stars` bought stars for `price` gems.
  static Result BuyStarPack(int price, int stars);
};

}  // namespace capshot
