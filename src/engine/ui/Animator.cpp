/*
 * Plays a controller's states on an object: it advances the clip time, fires the events passed,
 * writes curve values to the targets and follows transitions. SetController builds one target
 * entry per path, shared by all the controller's clips, so rest state and pose are looked up once
 * per object. Enter switches state and bumps enterCount_, which lets Advance and FireEvents notice
 * that a handler changed the state. Handlers may also swap the controller or destroy the animator,
 * so FireEvents checks for that after each one.
 */
#include "engine/ui/Animator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/VisualPose.h"

namespace engine {

namespace {

// These properties are written to a VisualPose; the other two act on the object directly or
// through a setter.
bool IsVisual(AnimProperty p) { return p != AnimProperty::Active && p != AnimProperty::Custom; }

}  // namespace

AnimatorController& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                                 float speed) {
  // The first state added becomes the default. This has to read the name before it is moved into
  // the list below.
  if (states_.empty()) default_ = name;
  for (AnimatorState& s : states_)
    if (s.name == name) {
      // Adding a name again replaces that state's clip and speed in place, so names stay unique
      // for FindState.
      s.clip = std::move(clip);
      s.speed = speed;
      return *this;
    }
  states_.push_back({std::move(name), std::move(clip), speed});
  return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string name) {
  default_ = std::move(name);
  return *this;
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  transitions_.push_back(std::move(t));
  // Refers to the stored transition, so the caller can set conditions and exit time on it
  // directly.
  return transitions_.back();
}

const AnimatorState* AnimatorController::FindState(const std::string& name) const {
  for (const AnimatorState& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  // A parameter that was never set reads as false, and as 0 in the two getters below; looking it
  // up does not create it.
  return it != bools_.end() && it->second;
}

float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

int Animator::GetInteger(const std::string& name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}

bool Animator::HasState(const std::string& state) const {
  return controller_ && controller_->FindState(state) != nullptr;
}

float Animator::normalizedTime() const {
  const AnimatorState* s = current();
  const float len = s && s->clip ? s->clip->length() : 0;
  // Not wrapped for looping clips: 1.25 s into a 0.5 s loop gives 2.5. A state without a clip, or
  // with an empty one, counts as finished, so an exit time of up to 1 is met at once.
  return len > 0 ? time_ / len : 1.0f;
}

Connection Animator::AddEventListener(const std::string& name, std::function<void()> fn, LifeToken owner) {
  return listeners_[name].AddListener(std::move(fn), std::move(owner));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // bindingTargets_ holds indices into targets_, so the two must be cleared and rebuilt together.
  targets_.clear();
  bindingTargets_.clear();
  currentName_.clear();
  if (!controller_) return;
  for (const AnimatorState& s : controller_->states()) {
    if (!s.clip) continue;
    std::vector<std::uint32_t> indices;
    for (const CurveBinding& b : s.clip->bindings()) {
      // Starts one past the end, meaning not found. Binding paths "", "Title", "" give indices 0,
      // 1, 0 in an empty table.
      std::size_t index = targets_.size();
      for (std::size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].path == b.path) index = i;
      if (index == targets_.size()) {
        targets_.push_back({});
        targets_.back().path = b.path;
      }
      Target* t = &targets_[index];
      // The flags gather over all clips: they tell ResolveTarget whether a VisualPose is needed,
      // and Enter and Apply which targets to put back to rest.
      if (IsVisual(b.property)) t->visualUsed = true;
      if (b.property == AnimProperty::Active) t->activeUsed = true;
      indices.push_back(static_cast<std::uint32_t>(index));
    }
    // Keyed by the clip's address, which stays valid because controller_ keeps the clip alive.
    bindingTargets_.emplace_back(s.clip.get(), std::move(indices));
  }
  Enter(controller_->defaultState(), 0);
}

void Animator::OnEnable() {
  // Each enable starts over from the default state instead of going on where it stopped.
  if (controller_) Enter(controller_->defaultState(), 0);
}

void Animator::Play(const std::string& state, float normalizedTime) {
  if (!controller_) return;
  const AnimatorState* s = controller_->FindState(state);
  if (!s) {
    Log(LogLevel::Error, "[Animator]", gameObject().name() + " has no state \"" + state + "\"");
    // An unknown name leaves the current state playing.
    return;
  }
  Enter(s, normalizedTime);
}

void Animator::Enter(const AnimatorState* state, float normalizedTime) {
  currentName_ = state ? state->name : std::string();
  const float len = state && state->clip ? state->clip->length() : 0;
  // The start is a fraction of the clip: 0.5 on a 0.4 s clip begins at 0.2 s.
  time_ = Clamp01(normalizedTime) * len;
  // Makes the next FireEvents include events exactly at the start time, such as those at 0.
  fresh_ = true;
  // A counter rather than the name, so entering the same state again is noticed too.
  ++enterCount_;
  // Properties this state does not animate go back to rest.
  const AnimationClip* clip = state && state->clip ? state->clip.get() : nullptr;
  // Only Active needs undoing here, because it changes the object itself and lasts; Apply resets
  // the visual channels each time it runs.
  for (Target& t : targets_) {
    if (!t.activeUsed) continue;
    bool bound = false;
    if (clip)
      for (const CurveBinding& b : clip->bindings())
        if (b.path == t.path && b.property == AnimProperty::Active) bound = true;
    if (!bound)
      if (Target* r = Resolve(t.path); r && r->object) r->object->SetActive(r->restActive);
  }
}

Animator::Target* Animator::Resolve(const std::string& path) {
  for (Target& t : targets_)
    if (t.path == path) return &ResolveTarget(t);
  return nullptr;
}

Animator::Target& Animator::ResolveTarget(Target& t) {
  // Looks the object up on first use, and again when the one held has been destroyed. A path with
  // no object is marked resolved as well, so it is neither searched nor warned about every frame.
  if (!t.resolved || (t.object.raw() && !t.object)) {
    GameObject* o = t.path.empty() ? &gameObject() : gameObject().Find(t.path);
    if (!o && !t.resolved)
      Log(LogLevel::Warning, "[Animator]", gameObject().name() + ": no child \"" + t.path + "\" to animate");
    t.object = o;
    t.resolved = true;
    if (o) {
      // Read when the object is found, before a curve writes to it; Enter later restores this
      // value.
      t.restActive = o->activeSelf();
      if (t.visualUsed) {
        VisualPose* v = o->GetComponent<VisualPose>();
        if (!v) v = o->AddComponent<VisualPose>();
        t.visual = v;
      }
    }
  }
  return t;
}

const std::vector<std::uint32_t>* Animator::BindingTargets(const AnimationClip& clip) const {
  // A null result, for an unknown clip or a differing binding count, sends Apply to the search by
  // path.
  for (const auto& [c, indices] : bindingTargets_)
    if (c == &clip) return indices.size() == clip.bindings().size() ? &indices : nullptr;
  return nullptr;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  // All conditions must hold, so an empty list passes; TryTransitions decides when that is
  // allowed.
  for (const AnimatorCondition& c : t.conditions) {
    switch (c.mode) {
      case ConditionMode::Trigger:
        // Only tested here. TryTransitions erases the trigger once the transition is taken, so a
        // failed attempt leaves it set.
        if (!triggers_.count(c.parameter)) return false;
        break;
      case ConditionMode::If:
        if (!GetBool(c.parameter)) return false;
        break;
      case ConditionMode::IfNot:
        if (GetBool(c.parameter)) return false;
        break;
      case ConditionMode::Greater: {
        // When an integer and a float share the name, the integer is compared. The comparison is
        // strict: a value equal to the threshold fails.
        auto it = ints_.find(c.parameter);
        const float v = it != ints_.end() ? static_cast<float>(it->second) : GetFloat(c.parameter);
        if (!(v > c.threshold)) return false;
        break;
      }
      case ConditionMode::Less: {
        auto it = ints_.find(c.parameter);
        const float v = it != ints_.end() ? static_cast<float>(it->second) : GetFloat(c.parameter);
        if (!(v < c.threshold)) return false;
        break;
      }
      case ConditionMode::Equals:
        // Compares integers only, with the threshold rounded to the nearest: 2.6 matches 3. A name
        // set only as a float reads as 0 here.
        if (GetInteger(c.parameter) != static_cast<int>(std::lround(c.threshold))) return false;
        break;
      case ConditionMode::NotEqual:
        if (GetInteger(c.parameter) == static_cast<int>(std::lround(c.threshold))) return false;
        break;
    }
  }
  return true;
}

bool Animator::TryTransitions(bool afterAdvance) {
  if (!controller_ || !current()) return false;
  auto attempt = [&](const AnimatorTransition& t) {
    if (t.from == AnimatorTransition::kAnyState) {
      // Without this check, an any-state transition whose condition stays true would keep
      // restarting its own target.
      if (t.to == currentName_ && !t.canTransitionToSelf) return false;
      if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    } else {
      if (t.from != currentName_) return false;
      // The small tolerance lets a time that rounding left just short of the exit point still
      // count, such as 0.999995 for an exit time of 1.
      if (t.hasExitTime && normalizedTime() < t.exitTime - 1e-5f) return false;
    }
    // A transition with only an exit time waits for the clip to get there.
    if (!t.hasExitTime && t.conditions.empty()) return false;
    // Before time has moved, only transitions with conditions may fire; those that wait on exit
    // time alone are tried after the advance.
    if (!afterAdvance && t.conditions.empty()) return false;
    if (!ConditionsHold(t)) return false;
    const AnimatorState* to = controller_->FindState(t.to);
    if (!to) return false;
    // Triggers are used up only once the target state is known to exist.
    for (const AnimatorCondition& c : t.conditions)
      if (c.mode == ConditionMode::Trigger) triggers_.erase(c.parameter);
    Enter(to, 0);
    return true;
  };
  // Any-state transitions are tried before those of the current state. In each pass the first that
  // succeeds wins, so a call takes at most one.
  for (const AnimatorTransition& t : controller_->transitions())
    if (t.from == AnimatorTransition::kAnyState && attempt(t)) return true;
  for (const AnimatorTransition& t : controller_->transitions())
    if (t.from != AnimatorTransition::kAnyState && attempt(t)) return true;
  return false;
}

void Animator::FireEvents(float from, float to, bool inclusive) {
  const AnimatorState* state = current();
  // Held here: a handler may hand the animator another controller and drop this clip.
  const std::shared_ptr<const AnimationClip> clip = state ? state->clip : nullptr;
  if (!clip || clip->events().empty()) return;
  const float len = clip->length();
  const uint64_t entered = enterCount_;
  const std::shared_ptr<const AnimatorController> controller = controller_;
  const LifeToken self = life();
  // The life token is tested first because the other two comparisons read members, which are gone
  // if a handler destroyed the animator.
  auto stillPlaying = [&] { return self->alive && entered == enterCount_ && controller == controller_; };
  auto fireRange = [&](float a, float b, bool incl) {
    for (const AnimationEvent& e : clip->events()) {
      // The start is normally left out and the end included, so an event at 0.2 fires in the step
      // from 0.1 to 0.2 and not again from 0.2 to 0.3.
      if (!(incl ? e.time >= a : e.time > a) || e.time > b) continue;
      if (e.callback) e.callback(gameObject());
      if (!stillPlaying()) return false;
      if (!e.name.empty()) {
        auto it = listeners_.find(e.name);
        if (it != listeners_.end()) it->second.Invoke();
        if (!stillPlaying()) return false;
        // Receivers may add components (reallocating the list) or destroy and switch off others:
        // walk weak references taken first, skipping what went or was switched off meanwhile.
        std::vector<std::pair<Ref<Component>, bool>> receivers;
        for (const auto& c : gameObject().components())
          if (c->IsAlive() && dynamic_cast<AnimationEventReceiver*>(c.get()))
            receivers.emplace_back(c.get(), c->enabled());
        for (const auto& [ref, wasEnabled] : receivers) {
          Component* c = ref.get();
          if (!c || (wasEnabled && !c->enabled())) continue;
          dynamic_cast<AnimationEventReceiver*>(c)->OnAnimationEvent(e.name);
          if (!stillPlaying()) return false;
        }
      }
    }
    return true;
  };
  if (!clip->loop() || len <= 0) {
    // Events placed after the clip's length do not fire.
    fireRange(from, std::min(to, len), inclusive);
    return;
  }
  // A looping clip fires its events on every pass.
  float a = std::fmod(from, len);
  // With a length of 1, going from 0.8 to 2.3 leaves 1.5 to cover in three passes: 0.8 to 1, 0 to
  // 1, and 0 to 0.3. Later passes include their start, so events at 0 fire on them.
  float remaining = to - from;
  bool incl = inclusive;
  // Caps one call at 64 passes, so a tiny clip with a large step cannot hold up the frame.
  int guard = 0;
  while (remaining >= 0 && guard++ < 64) {
    const float b = std::min(len, a + remaining);
    if (!fireRange(a, b, incl)) return;
    remaining -= (b - a);
    if (remaining <= 0) break;
    a = 0;
    incl = true;
  }
}

void Animator::Apply(float time) {
  const AnimatorState* state = current();
  const AnimationClip* clip = state && state->clip ? state->clip.get() : nullptr;
  // The animated channel starts from rest every frame.
  for (Target& t : targets_) {
    if (!t.visualUsed) continue;
    ResolveTarget(t);
    if (VisualPose* v = t.visual.get()) v->ResetAnimated();
  }
  if (!clip) return;
  const float len = clip->length();
  // A loop wraps and any other clip holds its end: at 2.3 s a 1 s clip samples 0.3 when looping,
  // else 1.
  const float at = clip->loop() && len > 0 ? std::fmod(time, len) : std::min(time, len);
  // A clip the controller did not hold when it was handed over finds its targets by path.
  const std::vector<std::uint32_t>* indices = BindingTargets(*clip);
  const std::vector<CurveBinding>& bindings = clip->bindings();
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    const CurveBinding& b = bindings[i];
    Target* t = indices ? &ResolveTarget(targets_[(*indices)[i]]) : Resolve(b.path);
    GameObject* o = t ? t->object.get() : nullptr;
    if (!o) continue;
    const float value = b.curve.Evaluate(at);
    VisualPose* v = t->visual.get();
    switch (b.property) {
      case AnimProperty::OffsetX:
        // Each axis has its own curve, so the other axis is read back and kept. Bindings apply in
        // order, and a later Scale overwrites an earlier ScaleX.
        if (v) v->SetOffset({value, v->offset().y});
        break;
      case AnimProperty::OffsetY:
        if (v) v->SetOffset({v->offset().x, value});
        break;
      case AnimProperty::Scale:
        if (v) v->SetScale({value, value});
        break;
      case AnimProperty::ScaleX:
        if (v) v->SetScale({value, v->scale().y});
        break;
      case AnimProperty::ScaleY:
        if (v) v->SetScale({v->scale().x, value});
        break;
      case AnimProperty::Rotation:
        if (v) v->SetRotation(value);
        break;
      case AnimProperty::Alpha:
        if (v) v->SetAlpha(value);
        break;
      case AnimProperty::Active:
        // Calls SetActive only on a change, not on every frame the value stays on the same side of
        // 0.5.
        if (o->activeSelf() != (value > 0.5f)) o->SetActive(value > 0.5f);
        break;
      case AnimProperty::Custom:
        if (b.setter) b.setter(*o, value);
        break;
    }
  }
}

void Animator::Advance(float dt) {
  if (!controller_) return;
  if (!current()) Enter(controller_->defaultState(), 0);
  if (!current()) return;
  const LifeToken self = life();
  // Conditions first, so a trigger set this frame shows this frame.
  TryTransitions(false);
  // Follows at most four state changes in one call. Only the first turn spends dt; later turns
  // play the new state from where it was entered, so its opening events still fire this frame.
  for (int chain = 0; chain < 4 && self->alive; ++chain) {
    const float before = time_;
    const bool inclusive = fresh_;
    // Cleared before the events run, because a handler that enters a state sets it again for the
    // next turn.
    fresh_ = false;
    const uint64_t entered = enterCount_;
    const AnimatorState* state = current();
    if (!state) return;
    if (chain == 0) time_ += std::max(0.0f, dt) * speed_ * state->speed;
    const float len = state->clip ? state->clip->length() : 0;
    // Stopping at the end keeps normalizedTime from passing 1 and gives the next step no range in
    // which to fire events again.
    if (state->clip && !state->clip->loop()) time_ = std::min(time_, len);
    FireEvents(before, time_, inclusive);
    if (!self->alive) return;
    if (entered != enterCount_) continue;  // an event switched state: play the new one from its start
    Apply(time_);
    if (!TryTransitions(true)) return;
    // Shows the state just entered at once, even when this was the last turn allowed.
    Apply(time_);
  }
}

void Animator::LateUpdate() {
  const Time& t = world().time();
  // Unscaled mode follows the unscaled clock, so changes to the game's time scale do not affect
  // the animation.
  Advance(updateMode_ == AnimatorUpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

}  // namespace engine
