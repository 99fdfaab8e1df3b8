#include "game/objects/BillBoard.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/objects/BillBoardCamera.h"

namespace capshot {

void BillBoard::Awake() { TakeMaterial(); }

void BillBoard::OnEnable() {
  // A billboard made before the effects camera gets the material the first time it is shown.
  TakeMaterial();
  if (nextEffectOnEnable)
    if (BillBoardCamera* effects = BillBoardCamera::Instance()) effects->RandomNewBillboardScreen();
}

void BillBoard::TakeMaterial() {
  if (hasMaterial_) return;
  BillBoardCamera* effects = BillBoardCamera::Instance();
  const bool ready = effects && effects->material;
  // Without the effects picture it would show its own plain rectangle: it stays hidden until then.
  if (meshRenderer) meshRenderer->SetEnabled(ready);
  if (image) image->SetEnabled(ready);
  if (!ready) return;
  if (meshRenderer) meshRenderer->SetSharedMaterial(effects->material);
  if (image) image->SetSharedMaterial(effects->material);
  hasMaterial_ = meshRenderer || image;
}

}  // namespace capshot
