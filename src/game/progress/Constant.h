#pragma once

#include "platform/social/SocialAnalytics.h"

namespace capshot {

// The names and switches the whole game reads. The names never change; the switches belong to the
// running game, and no screen stores them.
struct Constant {
  // Tags of bottle bodies and lids (a gate button also tests a touching object's name for LID).
  static constexpr const char* BOTTLE = "bottle";
  static constexpr const char* LID = "lid";
  // Bottle kind words, as object names carry them.
  static constexpr const char* MILK = "milk";
  static constexpr const char* SODA = "soda";
  static constexpr const char* WINE = "wine";
  static constexpr const char* COKE = "coke";
  // Tuning row names of the kinds that come in a left and a right variant.
  static constexpr const char* COKELEFT = "cokeleft";
  static constexpr const char* COKERIGHT = "cokeright";
  static constexpr const char* ENERGYLEFT = "energyleft";
  static constexpr const char* ENERGYRIGHT = "energyright";
  static constexpr const char* SPRAYLEFT = "sprayleft";
  static constexpr const char* SPRAYRIGHT = "sprayright";
  // Preference keys of the star score and the level pointer.
  static constexpr const char* SCOREKEY = "scorekey";
  static constexpr const char* CURRENTLEVELKEY = "levelcurrentkey";

  // Replaying a level shows an interstitial first (from the minimum ad level on). Off: nothing sets it.
  static inline bool AdsOnRetry = false;
  // An interstitial as soon as the splash ends; set by each configuration the boot sequence applies.
  static inline bool IsAdsFromFirstTime = false;
  // The last item the spin wheel unlocked was a face (else a colour), and its index (-1 for none).
  static inline bool isLastUnlockIsFace = false;
  static inline int lastUnlockItem = -1;
  // How many more times the end screen prefers the cross-promotion button.
  static inline int TimeShowCross = 5;

  // Whether the social SDK's initialisation has been started in this run: the SDK's own slot is the one
  // record of it, so tracking and any other starter agree.
  static bool isFBInit() { return platform::SocialAnalytics::IsInitStarted(); }

  // Every switch back to its start value (a new run, or the next test).
  static void ResetSwitches() {
    AdsOnRetry = false;
    IsAdsFromFirstTime = false;
    isLastUnlockIsFace = false;
    lastUnlockItem = -1;
    TimeShowCross = 5;
  }
};

}  // namespace capshot
