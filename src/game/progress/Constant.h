#pragma once

namespace capshot {

// Switches of the running game that no screen stores.
struct Constant {
  // Replaying a level shows an interstitial first (from the minimum ad level on). Off: nothing sets it.
  static inline bool AdsOnRetry = false;
};

}  // namespace capshot
