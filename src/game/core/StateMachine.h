#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace capshot {

// A screen state: shows its interface root when entered or resumed, hides it when left or suspended.
class IState : public engine::Component {
 public:
  engine::GameObject* guiMain = nullptr;

  virtual void onSuspend() { Show(false); }
  virtual void onResume() { Show(true); }
  virtual void onEnter() { Show(true); }
  virtual void onExit() { Show(false); }

 private:
  void Show(bool on) {
    if (guiMain) guiMain->SetActive(on);
  }
};

// A stack of screen states.
class StateMachine : public engine::SingletonSceneBehavior<StateMachine> {
 public:
  int Count() const { return static_cast<int>(stateStack.size()); }
  IState* CurrentState() const { return stateStack.empty() ? nullptr : stateStack.back(); }

  void PushState(IState* state, bool suspendCurrState = true);
  void PopState();
  // The loading flag has no effect: no screen of ours shows one between states.
  void SwitchState(IState* state, bool useLoading = true);
  void ReplaceState(IState* state);
  void RefreshWithState(IState* state);

  std::vector<IState*> stateStack;
};

}  // namespace capshot
