#include "game/objects/BillBoard.h"

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/objects/BillBoardCamera.h"

namespace capshot {

void BillBoard::Awake() { TakeMaterial(); }

void BillBoard::OnEnable() {
  // A billboard made before the effects camera gets the material the first time it is shown.
  TakeMaterial();
  if (!nextEffectOnEnable) return;
  // Asked on the next frame, when the billboard is still shown: a screen that is shown and hidden again
  // within one frame (as the interface is when a level restarts) does not use up an effect.
  StartTask([](BillBoard* self) -> engine::Task {
    co_await engine::NextFrame();
    if (!self->gameObject().activeInHierarchy()) co_return;
    if (BillBoardCamera* effects = BillBoardCamera::Instance()) effects->RandomNewBillboardScreen();
  }(this));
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
