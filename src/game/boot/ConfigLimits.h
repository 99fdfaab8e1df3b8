#pragma once

namespace capshot {

// What a received configuration may set the ad rules to. The document comes from outside: a value that
// is no number, negative or absurdly large is brought into these bounds (and logged by the caller), so
// a typo in the document can neither show interstitials back to back nor switch them off for good.
struct ConfigLimits {
  static constexpr float kMinAdsTimeFrequency = 0;     // seconds: no wait at all between interstitials
  static constexpr float kMaxAdsTimeFrequency = 3600;  // seconds: at most one an hour
  static constexpr float kDefaultAdsTimeFrequency = 30;
  static constexpr int kMinLevelToShowAds = 1;     // levels are numbered from 1
  static constexpr int kMaxLevelToShowAds = 1000;  // fifty chapters: far past the shipped levels

  // `value` within [kMinAdsTimeFrequency, kMaxAdsTimeFrequency]; the default for a value that is no number.
  static float AdsTimeFrequency(float value);
  static int MinLevelToShowAds(int value);
};

}  // namespace capshot
