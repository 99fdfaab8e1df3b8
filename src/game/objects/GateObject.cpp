/*
 * Copies a gate's level record to and from the scene, and flips its barrier once when the button
 * reports a hit. The laser's active state, the animator trigger and isDoorOn change together, both
 * on loading and on the click.
 */
#include "game/objects/GateObject.h"

#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "game/objects/LevelObjectPlacement.h"

namespace capshot {

void GateObject::SetData(const GateData& gate) {
  if (platformObj) LevelObjectPlacement::Apply(*platformObj, gate.gateTransform);
  if (doorTransform) LevelObjectPlacement::Apply(*doorTransform, gate.doorTransform);
  if (buttonTransform) LevelObjectPlacement::Apply(*buttonTransform, gate.buttonTransform);
  // parentButtonTransform stays as authored: level files write it empty.
  isDoorOn = gate.isDoorOn;
  if (laserObject) laserObject->SetActive(isDoorOn);
  Fire(isDoorOn ? kTriggerDefaultOpen : kTriggerDefaultClose);
}

GateData GateObject::GetData() const {
  GateData d;
  // A part that is not set leaves its default record in the result.
  if (platformObj) d.gateTransform = LevelObjectPlacement::Read(*platformObj);
  if (buttonTransform) d.buttonTransform = LevelObjectPlacement::Read(*buttonTransform);
  if (doorTransform) d.doorTransform = LevelObjectPlacement::Read(*doorTransform);
  d.parentButtonTransform = TransformData{};
  d.isDoorOn = isDoorOn;
  return d;
}

void GateObject::OnButtonClick() {
  if (isActive) return;
  isActive = true;
  // The old state picks everything below: from true, the laser goes off, isDoorOn becomes false
  // and "close" fires.
  const bool wasOn = isDoorOn;
  if (laserObject) laserObject->SetActive(!wasOn);
  isDoorOn = !wasOn;
  Fire(wasOn ? kTriggerClose : kTriggerOpen);
}

void GateObject::Fire(const char* trigger) {
  if (animator && animator->IsAlive()) animator->SetTrigger(trigger);
}

}  // namespace capshot
