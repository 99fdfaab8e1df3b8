#include "game/ads/RewardedVideoFlow.h"

#include <memory>

#include "game/ads/ISMediation.h"
#include "game/ads/OwnedCallback.h"

namespace capshot {

namespace {
// Each of the caller's callbacks is checked against its owner right before it runs: onClosed may be
// what destroys the owner, and onPaid follows it.
struct FlowState {
  OwnedCallback<int, const std::string&> onPaid;
  OwnedCallback<> onClosed;
  bool rewarded = false;
  bool closed = false;
  bool paid = false;
  int amount = 0;
  std::string name;

  void PayIfBoth() {
    if (!rewarded || !closed || paid) return;
    paid = true;
    onPaid.RunOnce(amount, name);
  }
};
}  // namespace

bool RewardedVideoFlow::Show(Paid onPaid, std::function<void()> onClosed, engine::LifeToken owner) {
  ISMediation* front = ISMediation::Instance();
  if (!front || !front->IsRewardedVideoReady()) {
    OwnedCallback<>(std::move(onClosed), std::move(owner)).RunOnce();
    return false;
  }
  auto state = std::make_shared<FlowState>();
  state->onPaid = {std::move(onPaid), owner};
  state->onClosed = {std::move(onClosed), std::move(owner)};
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
        state->onClosed.RunOnce();
        state->PayIfBoth();
      });
  return true;
}

}  // namespace capshot
