#include "game/ads/RewardedVideoFlow.h"

#include <memory>

#include "game/ads/ISMediation.h"

namespace capshot {

namespace {
struct FlowState {
  RewardedVideoFlow::Paid onPaid;
  std::function<void()> onClosed;
  bool rewarded = false;
  bool closed = false;
  bool paid = false;
  int amount = 0;
  std::string name;

  void PayIfBoth() {
    if (!rewarded || !closed || paid) return;
    paid = true;
    if (auto fn = std::exchange(onPaid, nullptr)) fn(amount, name);
  }
};
}  // namespace

bool RewardedVideoFlow::Show(Paid onPaid, std::function<void()> onClosed) {
  ISMediation* front = ISMediation::Instance();
  if (!front || !front->IsRewardedVideoReady()) {
    if (onClosed) onClosed();
    return false;
  }
  auto state = std::make_shared<FlowState>();
  state->onPaid = std::move(onPaid);
  state->onClosed = std::move(onClosed);
  front->ShowRewardedVideo(
      [state](int amount, const std::string& name) {
        if (state->rewarded) return;
        state->rewarded = true;
        state->amount = amount;
        state->name = name;
        state->PayIfBoth();
      },
      [state] {
        if (state->closed) return;
        state->closed = true;
        if (auto fn = std::exchange(state->onClosed, nullptr)) fn();
        state->PayIfBoth();
      });
  return true;
}

}  // namespace capshot
