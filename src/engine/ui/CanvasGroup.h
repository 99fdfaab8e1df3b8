#pragma once

#include "engine/core/Component.h"

namespace engine {

// Alpha and interaction for a whole subtree of the UI: alpha multiplies into everything below,
// interactable off disables every button and toggle below, blocksRaycasts off lets presses through.
class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    NoteSettingChanged();  // buttons below cache whether they can be pressed
  }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  // Ignores the groups above this one.
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool on) {
    if (ignoreParentGroups_ == on) return;
    ignoreParentGroups_ = on;
    NoteSettingChanged();
  }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
