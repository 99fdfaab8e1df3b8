/*
 * Supplies the built-in English wording; the seconds appear only in the two countdown texts and
 * are ignored for the rest.
 */
#include "platform/ads/DesktopAdTexts.h"

namespace platform {

std::string DefaultDesktopAdText(DesktopAdText text, int seconds) {
  switch (text) {
    case DesktopAdText::AdLabel:
      return "Ad";
    case DesktopAdText::CloseIn:
      return "You can close in " + std::to_string(seconds);
    case DesktopAdText::CanClose:
      return "Close ad";
    case DesktopAdText::RewardIn:
      return "Reward in " + std::to_string(seconds);
    case DesktopAdText::RewardEarned:
      return "Reward earned!";
  }
  // Reached only by a value outside the enum.
  return {};
}

}  // namespace platform
