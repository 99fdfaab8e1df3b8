/*
 * Each time the panel is enabled, shows the promotion only if one is ready and sets the height to
 * 1200 with it or 600 without.
 */
#include "game/play/UIPauseManager.h"

#include "engine/ui/RectTransform.h"
#include "game/services/CrossPromo.h"

namespace capshot {

void UIPauseManager::OnEnable() {
  CrossPromo* promo = CrossPromo::Instance();
  const bool promote = promo && promo->IsCrossPromoReady();
  if (objPromote) objPromote->SetActive(promote);
  if (rectTransform)
    rectTransform->SetSizeDelta(promote ? engine::Vec2{1000, 1200} : engine::Vec2{1000, 600});
}

}  // namespace capshot
