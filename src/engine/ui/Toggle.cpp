/*
 * Keeps a toggle's state, its graphic and its group in step. Turning a toggle on makes its group
 * turn the others off through SetIsOn, so their listeners fire before those of the toggle that was
 * set.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic_.get()) g->SetAlphaMultiplier(isOn_ ? 1.0f : 0.0f);
}

// Silent for this toggle only: group members it turns off still tell their listeners.
void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  UpdateGraphic();
  if (on)
    if (ToggleGroup* g = group_.get()) g->NotifyToggleOn(this);
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged_.Invoke(on);
}

// A toggle that is already on when it joins turns the others off.
void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group_.get()) old->Unregister(this);
  group_ = g;
  if (g) {
    g->Register(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  // Blocks clicks only; code can still switch the last toggle off.
  if (isOn_ && group_ && !group_->allowSwitchOff()) return;
  SetIsOn(!isOn_);
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
  for (const Ref<Toggle>& t : toggles_)
    if (Toggle* p = t.get(); p && p->isOn()) return p;
  return nullptr;
}

void ToggleGroup::Register(Toggle* t) {
  if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& r) { return r.get() == t; }))
    toggles_.emplace_back(t);
}

// Also sweeps out references to destroyed toggles.
void ToggleGroup::Unregister(Toggle* t) {
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                [&](const Ref<Toggle>& r) { return !r.get() || r.get() == t; }),
                 toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
  // Listeners may change toggles_ during the loop, hence the copy.
  const std::vector<Ref<Toggle>> copy = toggles_;
  for (const Ref<Toggle>& r : copy)
    if (Toggle* t = r.get(); t && t != on) t->SetIsOn(false);
}

}  // namespace engine
