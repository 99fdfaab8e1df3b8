/*
 * Forwards a component's requests through its object to the scene and the world, which hold the
 * real state. The owner pointer is set by EngineAttach, so the accessors need that call first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->scene().world(); }
const std::string& Component::name() const { return owner_->name(); }
bool Component::ownerActive() const { return owner_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // A destroyed component still records the flag, but the scene is not told.
  if (IsAlive()) owner_->scene().OnComponentEnabledChanged(*this);
}

void Component::NoteSettingChanged() {
  // Settings may change before the component is attached, when there is no scene to notify.
  if (owner_) owner_->scene().NoteCompositionChanged();
}

bool Component::isActiveAndEnabled() const { return IsAlive() && enabled_ && owner_->activeInHierarchy(); }

// Passing this as owner ties the task to the component's life and active state.
TaskId Component::StartTask(Task task) { return world().tasks().Start(std::move(task), this); }
void Component::StopTask(TaskId id) { world().tasks().Stop(id); }
void Component::StopAllTasks() { world().tasks().StopAllOf(this); }
bool Component::IsTaskRunning(TaskId id) const { return world().tasks().IsRunning(id); }

}  // namespace engine
