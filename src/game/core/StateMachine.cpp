/*
 * Drives a stack of state pointers whose last element is the current state, and never deletes a
 * state. A leaving state is removed before its callbacks run and an entering one is pushed before
 * onEnter, so those callbacks already see the changed stack.
 */
#include "game/core/StateMachine.h"

namespace capshot {

namespace {

enum class StateLeaving { Exit, SuspendThenExit };

// Takes the top state off the stack, then tells it it has gone.
void PopTopState(std::vector<IState*>& stack, StateLeaving how) {
  IState* top = stack.back();
  stack.pop_back();
  if (how == StateLeaving::SuspendThenExit) top->onSuspend();
  top->onExit();
}

void EnterState(std::vector<IState*>& stack, IState* state) {
  stack.push_back(state);
  state->onEnter();
}

}  // namespace

void StateMachine::PushState(IState* state, bool suspendCurrState) {
  // With suspendCurrState false the state below gets no onSuspend, yet PopState still calls its
  // onResume later.
  if (!stateStack.empty() && suspendCurrState) stateStack.back()->onSuspend();
  EnterState(stateStack, state);
}

void StateMachine::PopState() {
  if (stateStack.empty()) return;
  PopTopState(stateStack, StateLeaving::Exit);
  if (!stateStack.empty()) stateStack.back()->onResume();
}

void StateMachine::SwitchState(IState* state, bool /*useLoading*/) {
  while (!stateStack.empty()) PopTopState(stateStack, StateLeaving::SuspendThenExit);
  EnterState(stateStack, state);
}

void StateMachine::ReplaceState(IState* state) {
  if (!stateStack.empty()) PopTopState(stateStack, StateLeaving::SuspendThenExit);
  EnterState(stateStack, state);
}

// Differs from SwitchState only in that the leaving states get onExit without onSuspend before it.
void StateMachine::RefreshWithState(IState* state) {
  while (!stateStack.empty()) PopTopState(stateStack, StateLeaving::Exit);
  EnterState(stateStack, state);
}

}  // namespace capshot
