#pragma once

namespace capshot {

// The game's static settings. The interstitial threshold is replaced at start-up by the remote
// configuration.
struct Define {
  static constexpr const char* DEFINE_SAVE_GAME_DATA = "DEFINE_SAVE_GAME_DATA";
  static constexpr int DEFINE_TOTAL_LEVEL_IN_CHAPTER = 20;
  static inline bool DEFINE_DEBUG = false;
  static constexpr int DEFINE_TOTAL_THEME = 11;
  static constexpr int DEFINE_PRICE_FOR_MISSING_STAR = 100;
  static inline int DEFINE_MINIMUMLEVEL_SHOWING_ADS = 1;
  static constexpr int DEFINE_CONNECT_USER_GEM = 100;
  static constexpr int DEFINE_INVITE_USER_MORE_GEM = 10;
};

}  // namespace capshot
