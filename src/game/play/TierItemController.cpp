/*
 * Lays tiles out three to a row under a section header and resizes the section to match. AddTile
 * counts totalChild down from 3 to 1 and back to 3, and that wrap is what opens the next row;
 * Clear restores the starting state.
 */
#include "game/play/TierItemController.h"

namespace capshot {

void TierItemController::Start() {
  if (l_name && !s_name.empty()) l_name->SetText(s_name);
  if (imgBg) imgBg->SetColor(_colors);
}

void TierItemController::SetTitle(const std::string& title) {
  s_name = title;
  if (l_name) l_name->SetText(s_name);
}

void TierItemController::AddTile(engine::GameObject* tile) {
  if (totalChild == kPerRow) ++line;
  const int column = kPerRow - totalChild;
  totalChild = totalChild == 1 ? kPerRow : totalChild - 1;
  if (rectTf) rectTf->SetSizeDelta({rectTf->sizeDelta().x, Height()});
  // A null tile has already taken its place by now and leaves a gap.
  if (!tile) return;
  if (ftContent) tile->transform().SetParent(&ftContent->transform(), false);
  tile->transform().SetLocalScale({1, 1, 1});
  // Rows hang from the section's header, three tiles centred across.
  if (auto* rt = tile->GetComponent<engine::RectTransform>()) {
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetAnchoredPosition({(column - 1) * (kTileWidth + 20), -kHeader - (line - 1) * kRowHeight});
  }
}

void TierItemController::Clear() {
  line = 0;
  totalChild = kPerRow;
  if (rectTf) rectTf->SetSizeDelta({rectTf->sizeDelta().x, Height()});
}

}  // namespace capshot
