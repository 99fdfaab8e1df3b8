#pragma once

#include <string>
#include <vector>

#include "game/services/StarConfig.h"

namespace capshot {

// The tunable settings the maker can change without a build: ad rules, per-level star requirements and
// the configuration's identity for analytics. Members missing from a document keep these defaults.
struct GameConfig {
  std::string cfgId = "localConfig";
  bool AdsEnable = false;
  int MinLevelToShowAds = 10;
  float AdsTimeFrequency = 30;
  bool AdsOnRetry = false;
  bool IsAdsFromFirstTime = false;
  std::vector<StarConfig> StarsConfig;

  template <class V>
  void Fields(V& v) {
    v("cfgId", cfgId);
    v("AdsEnable", AdsEnable);
    v("MinLevelToShowAds", MinLevelToShowAds);
    v("AdsTimeFrequency", AdsTimeFrequency);
    v("AdsOnRetry", AdsOnRetry);
    v("IsAdsFromFirstTime", IsAdsFromFirstTime);
    v("StarsConfig", StarsConfig);
  }
};

}  // namespace capshot
