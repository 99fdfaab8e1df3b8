/*
 * Brings received ad settings into their bounds.
 */
#include "game/boot/ConfigLimits.h"

#include <algorithm>
#include <cmath>

namespace capshot {

float ConfigLimits::AdsTimeFrequency(float value) {
  // Tested first because std::clamp would return NaN unchanged, its comparisons all being false.
  if (std::isnan(value)) return kDefaultAdsTimeFrequency;
  return std::clamp(value, kMinAdsTimeFrequency, kMaxAdsTimeFrequency);
}

int ConfigLimits::MinLevelToShowAds(int value) {
  return std::clamp(value, kMinLevelToShowAds, kMaxLevelToShowAds);
}

}  // namespace capshot
