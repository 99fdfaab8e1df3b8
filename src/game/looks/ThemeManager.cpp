/*
 * Keeps at most one theme decoration active, chosen by the saved theme or a given ID.
 */
#include "game/looks/ThemeManager.h"

#include "game/looks/CharacterDataController.h"

namespace capshot {

void ThemeManager::LoadSavingTheme() {
  CharacterDataController* data = CharacterDataController::Instance();
  UpdateThemeWithID(data ? data->CurrentThemeID() : 0);
}

void ThemeManager::UpdateThemeWithID(int themeID) {
  shown_ = -1;
  // Hiding comes before the isShowingTheme check, so a scene without themes also switches its
  // decorations off.
  for (const auto& t : _listTheme)
    if (engine::GameObject* g = t.get()) g->SetActive(false);
  if (!isShowingTheme) return;
  const int count = static_cast<int>(_listTheme.size());
  if (themeID >= count || themeID < 0) themeID = 0;
  // True only for an empty list, where even 0 is out of range.
  if (themeID >= count) return;
  if (engine::GameObject* g = _listTheme[themeID].get()) {
    g->SetActive(true);
    shown_ = themeID;
  }
}

}  // namespace capshot
