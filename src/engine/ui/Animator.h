#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Life.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/CallbackList.h"

namespace engine {

class VisualPose;

enum class ConditionMode { Trigger, If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  ConditionMode mode = ConditionMode::Trigger;
  std::string parameter;
  float threshold = 0;
};

// From a state (or kAnyState) to another when every condition holds, and, with an exit time, once
// the clip has played that far (normalised: 1 = the end).
struct AnimatorTransition {
  static constexpr const char* kAnyState = "*";

  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  bool canTransitionToSelf = false;

  AnimatorTransition& OnTrigger(std::string name) {
    conditions.push_back({ConditionMode::Trigger, std::move(name), 0});
    return *this;
  }
  AnimatorTransition& WhenBool(std::string name, bool value) {
    conditions.push_back({value ? ConditionMode::If : ConditionMode::IfNot, std::move(name), 0});
    return *this;
  }
  AnimatorTransition& WhenFloat(std::string name, ConditionMode mode, float threshold) {
    conditions.push_back({mode, std::move(name), threshold});
    return *this;
  }
  AnimatorTransition& WhenInt(std::string name, int value) {
    conditions.push_back({ConditionMode::Equals, std::move(name), static_cast<float>(value)});
    return *this;
  }
  AnimatorTransition& AfterExitTime(float normalized = 1) {
    hasExitTime = true;
    exitTime = normalized;
    return *this;
  }
  AnimatorTransition& AllowSelf(bool on = true) {
    canTransitionToSelf = on;
    return *this;
  }
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1;
};

// Named states and the transitions between them, shared by every animator that plays them.
// The first state added is the default one. Finish building it before handing it to animators.
class AnimatorController {
 public:
  AnimatorController& AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1);
  AnimatorController& SetDefaultState(std::string name);
  AnimatorTransition& AddTransition(std::string from, std::string to);

  const AnimatorState* FindState(const std::string& name) const;
  const AnimatorState* defaultState() const { return FindState(default_); }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }

 private:
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::string default_;
};

// Components on an animator's object that hear its named clip events (a screen's show and hide
// hooks, a result panel's sounds).
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const std::string& name) = 0;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Plays a controller's states on its object and the children its clips name by path. Runs after
// Update each frame. Entering a state puts every property the controller animates back to its rest
// value before the state's own curves apply (so a hidden panel comes back at full size when shown
// by a state that does not animate its scale). Enabling the animator starts the default state.
class Animator : public Component {
 public:
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  void SetTrigger(const std::string& name) { triggers_.insert(name); }
  void ResetTrigger(const std::string& name) { triggers_.erase(name); }
  bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) != 0; }
  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value) { ints_[name] = value; }
  int GetInteger(const std::string& name) const;

  // Jumps to a state now.
  void Play(const std::string& state, float normalizedTime = 0);
  bool HasState(const std::string& state) const;
  const std::string& currentState() const { return currentName_; }
  bool IsInState(const std::string& state) const { return currentName_ == state; }
  // Seconds and normalised time in the current state (loops count up past 1).
  float stateTime() const { return time_; }
  float normalizedTime() const;

  float speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = s; }
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode m) { updateMode_ = m; }

  // Listeners for named clip events.
  Connection AddEventListener(const std::string& name, std::function<void()> fn, LifeToken owner = nullptr);

  // Advances by dt seconds (the frame does this; tests may call it).
  void Advance(float dt);

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  struct Target {
    std::string path;
    Ref<GameObject> object;
    Ref<VisualPose> visual;
    bool visualUsed = false;
    bool activeUsed = false;
    bool restActive = true;
    bool resolved = false;
  };

  void Enter(const AnimatorState* state, float normalizedTime);
  bool TryTransitions(bool afterAdvance);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void FireEvents(float from, float to, bool inclusive);
  void Apply(float time);
  Target* Resolve(const std::string& path);
  Target& ResolveTarget(Target& t);
  // The target of each binding of a clip, by index, found once per controller: Apply runs every
  // frame and would otherwise compare every binding's path with every target's.
  const std::vector<std::uint32_t>* BindingTargets(const AnimationClip& clip) const;

  std::shared_ptr<const AnimatorController> controller_;
  // Looked up by name each time, so a controller that grows later never leaves a dangling state.
  const AnimatorState* current() const {
    return controller_ ? controller_->FindState(currentName_) : nullptr;
  }
  std::string currentName_;
  float time_ = 0;
  bool fresh_ = false;  // events at the very start still to fire
  uint64_t enterCount_ = 0;
  float speed_ = 1;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  std::set<std::string> triggers_;
  std::map<std::string, bool> bools_;
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
  std::vector<Target> targets_;
  std::vector<std::pair<const AnimationClip*, std::vector<std::uint32_t>>> bindingTargets_;
  std::map<std::string, CallbackList<>> listeners_;
};

}  // namespace engine
