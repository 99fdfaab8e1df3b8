#pragma once

#include "engine/core/Component.h"
#include "engine/core/Life.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerReceiver.h"

namespace engine {

class VisualPose;

// Tints of the target graphic by state.
struct ColorBlock {
  Color normal = Color::White();
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// Base of buttons and toggles: the interactable flag (also switched off by a canvas group above),
// press feedback (the object shrinks a little while held and its target graphic takes the pressed
// tint) and the disabled tint.
class Selectable : public Component, public PointerReceiver {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Its own flag and every canvas group above it (what the groups say is cached until an object
  // around it changes: the scene's composition version).
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }

  Graphic* targetGraphic() const { return target_.get(); }
  // The graphic on the same object unless set.
  void SetTargetGraphic(Graphic* g) {
    target_ = g;
    targetSet_ = true;
  }
  const ColorBlock& colors() const { return colors_; }
  void SetColors(ColorBlock c) { colors_ = c; }
  // Scale while held (1: none).
  float pressedScale() const { return pressedScale_; }
  void SetPressedScale(float s) { pressedScale_ = s; }

  uint32_t HandledPointerEvents() const override { return PointerEvents::kPress; }

 protected:
  bool WantsPointer() const override { return true; }
  void Awake() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

 private:
  void ApplyTint();
  bool GroupsAllowInteraction() const;

  bool interactable_ = true;
  bool pressed_ = false;
  Ref<Graphic> target_;
  bool targetSet_ = false;
  ColorBlock colors_;
  float pressedScale_ = 0.94f;
  float feedback_ = 1;
  Ref<VisualPose> visual_;
  mutable std::uint64_t groupsVersion_ = 0;
  mutable bool groupsAllow_ = true;
};

}  // namespace engine
