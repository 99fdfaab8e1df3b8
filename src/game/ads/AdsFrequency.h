#pragma once

namespace capshot {

// Seconds the ad front waits: between two interstitials (from the end of one to the start of the next,
// and before retrying a failed interstitial load), and before retrying a failed banner load.
struct AdsFrequency {
  int Interstitial = 30;
  int Banner = 30;

  template <class V>
  void Fields(V& v) {
    v("Interstitial", Interstitial);
    v("Banner", Banner);
  }
};

}  // namespace capshot
