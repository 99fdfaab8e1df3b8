#pragma once

#include <functional>
#include <string>

namespace platform {

// The words of the desktop ad screens that belong to the player's language (the house ad's own copy
// stays as the advertiser wrote it).
enum class DesktopAdText {
  AdLabel,      // the badge that marks an ad
  CloseIn,      // countdown before the close button, {seconds}
  CanClose,     // the countdown is over: the status pill becomes a close button
  RewardIn,     // rewarded video countdown, {seconds}
  RewardEarned  // the rewarded video has paid
};

// Text for a piece, with the whole seconds left where the piece counts down.
using DesktopAdTextSource = std::function<std::string(DesktopAdText text, int seconds)>;

// English texts, used when no source is given.
std::string DefaultDesktopAdText(DesktopAdText text, int seconds);

}  // namespace platform
