#pragma once

#include <vector>

#include "engine/core/Life.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

// An on/off control: a click flips isOn, shows or hides the checkmark graphic and tells the
// onValueChanged listeners.
class Toggle : public Selectable {
 public:
  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  // Changes the state without telling the listeners (loading saved settings).
  void SetIsOnWithoutNotify(bool on);
  CallbackList<bool>& onValueChanged() { return onValueChanged_; }

  Graphic* graphic() const { return graphic_.get(); }
  void SetGraphic(Graphic* g) {
    graphic_ = g;
    UpdateGraphic();
  }
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* g);

 protected:
  void OnEnable() override { UpdateGraphic(); }
  void OnDestroy() override;
  void OnPointerClick(const PointerEvent& e) override;

 private:
  void UpdateGraphic();

  bool isOn_ = true;
  CallbackList<bool> onValueChanged_;
  Ref<Graphic> graphic_;
  Ref<ToggleGroup> group_;
};

// At most one toggle of the group is on (exactly one unless switching off is allowed).
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
  bool AnyTogglesOn() const;
  Toggle* ActiveToggle() const;

  // Used by Toggle.
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void NotifyToggleOn(Toggle* t);

 private:
  std::vector<Ref<Toggle>> toggles_;
  bool allowSwitchOff_ = false;
};

}  // namespace engine
