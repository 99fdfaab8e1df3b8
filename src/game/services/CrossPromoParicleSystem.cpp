/*
 * Lends the shared picture to this button's container on each enable, and leaves it where it is
 * unless both singletons, the container and a ready promotion exist.
 */
#include "game/services/CrossPromoParicleSystem.h"

#include "game/services/CrossPromo.h"
#include "game/services/CrossPromoSpritesheet.h"

namespace capshot {

void CrossPromoParicleSystem::OnEnable() {
  CrossPromo* promo = CrossPromo::Instance();
  CrossPromoSpritesheet* sheet = CrossPromoSpritesheet::Instance();
  engine::GameObject* container = tfContainer.get();
  if (!promo || !sheet || !container || !promo->IsCrossPromoReady()) return;
  sheet->SetTranform(&container->transform());
}

}  // namespace capshot
