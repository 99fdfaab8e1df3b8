#include "game/core/StateMachine.h"

namespace capshot {

void StateMachine::PushState(IState* state, bool suspendCurrState) {
  if (!stateStack.empty() && suspendCurrState) stateStack.back()->onSuspend();
  stateStack.push_back(state);
  state->onEnter();
}

void StateMachine::PopState() {
  if (stateStack.empty()) return;
  IState* top = stateStack.back();
  stateStack.pop_back();
  top->onExit();
  if (!stateStack.empty()) stateStack.back()->onResume();
}

void StateMachine::SwitchState(IState* state, bool /*useLoading*/) {
  while (!stateStack.empty()) {
    IState* top = stateStack.back();
    stateStack.pop_back();
    top->onSuspend();
    top->onExit();
  }
  stateStack.push_back(state);
  state->onEnter();
}

void StateMachine::ReplaceState(IState* state) {
  if (!stateStack.empty()) {
    IState* top = stateStack.back();
    stateStack.pop_back();
    top->onSuspend();
    top->onExit();
  }
  stateStack.push_back(state);
  state->onEnter();
}

void StateMachine::RefreshWithState(IState* state) {
  while (!stateStack.empty()) {
    IState* top = stateStack.back();
    stateStack.pop_back();
    top->onExit();
  }
  stateStack.push_back(state);
  state->onEnter();
}

}  // namespace capshot
