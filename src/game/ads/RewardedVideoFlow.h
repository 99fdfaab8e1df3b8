#pragma once

#include <functional>
#include <string>

#include "engine/core/Life.h"

namespace capshot {

// One rewarded video as the buttons that offer it need it: the reward is acted on only once the video
// has both paid and closed, whichever of the two came first.
class RewardedVideoFlow {
 public:
  using Paid = std::function<void(int amount, const std::string& name)>;

  // Shows a rewarded video through the ad front. onClosed runs once when the video closes (at once when
  // no video is available or there is no ad front); onPaid runs once, after both the reward and the
  // close have come. A video closed without its reward never calls onPaid. False when nothing was shown.
  // With the life token of the screen that asks, neither runs once that screen is destroyed.
  static bool Show(Paid onPaid, std::function<void()> onClosed = {}, engine::LifeToken owner = nullptr);
};

}  // namespace capshot
