#pragma once

#include "platform/ads/DesktopAdTexts.h"
#include "platform/ads/IAdMediation.h"

namespace capshot {

// The desktop ad screens speak the player's language: their words come from the localisation table,
// looked up each time they are shown so a language change reaches them.
struct DesktopAdLocalization {
  static std::string Text(platform::DesktopAdText text, int seconds);
  // Gives the desktop SDK its texts; other SDKs draw their own screens and are left alone.
  static void Apply(platform::IAdMediation& sdk);
};

}  // namespace capshot
