#pragma once

namespace capshot {

// Buying looks with gems (the star pack is ChapterPurchase's). The item's ownership and the new balance land
// in one transaction, ownership written first: a kill at any moment leaves either both (the item owned and
// paid for) or neither, never the gems spent without the item, nor the item kept and charged again.
struct ItemPurchase {
  enum class Result {
    Bought,         // charged and owned, both saved
    Owned,          // free or owned already: nothing charged, nothing saved
    NotEnoughGems,  // nothing changed
    Missing,        // no such item (or no item data yet): nothing changed
  };

  // Positions in the owned lists (CharacterDataController::GetFaces / GetColors); a face or colour
  // bought is also marked used.
  static Result BuyFace(int index);
  static Result BuyColor(int index);
  // A theme by its position in the owned theme list.
  static Result BuyTheme(int themeID);
};

}  // namespace capshot
