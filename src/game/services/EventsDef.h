/*
 * Holds the event names as compile-time texts, with one helper that appends a number to a prefix.
 * A caller uses a constant as it stands or passes a prefix to Numbered; nothing here checks that
 * the right kind was chosen. The text is what identifies the event, so renaming a constant affects
 * only the code, while editing its text makes a different event.
 */
#pragma once

#include <string>

namespace capshot {

// Every fixed tracking event name the game sends, exactly as the backend expects it (letter case and
// spelling included: the texts "LOADED_INTERSTITAL" and "CLICKED_INTERSTITAL" are spelt so on purpose).
// Names ending in "_" are prefixes that take a number: Numbered(COMPLETED_LEVEL_, 12) is
// "completed_level_12".
struct EventsDef {
  // Start-up.
  static constexpr const char* OPEN = "open";
  static constexpr const char* LOADING_START = "loading_start";
  static constexpr const char* LOADING_END = "loading_end";
  // Level loader.
  static constexpr const char* LOADING_LEVELS_DONE = "loading_levels_done";
  // Home screen and rating.
  static constexpr const char* HOME_PLAYBUTTON_CLICK = "HOME_PLAYBUTTON_CLICK";
  static constexpr const char* HOME_EXITBUTTON_CLICK = "HOME_EXITBUTTON_CLICK";
  // Numbered(RATE_STARS_, 5) gives "rate_stars_5".
  static constexpr const char* RATE_STARS_ = "rate_stars_";
  // Level manager.
  static constexpr const char* LEVEL_ATTEMPTS_ = "level_attempts_";
  static constexpr const char* COMPLETED_LEVEL_ = "completed_level_";
  static constexpr const char* FAILED_LEVEL_ = "failed_level_";
  static constexpr const char* REMOTECONFIG_CANT_LOAD_PHYSICDATA = "remoteconfig_cant_load_physicdata";
  static constexpr const char* INGAME_SHOW_INTERSTITIAL_RETRY_START = "INGAME_SHOW_INTERSTITIAL_RETRY_START";
  // End-of-level offers.
  static constexpr const char* ENDGAME_BTN_SHARE_SHOWING = "endgame_btn_share_showing";
  static constexpr const char* ENDGAME_BTN_CONNECTFB_SHOWING = "endgame_btn_connectfb_showing";
  static constexpr const char* ENDGAME_BTN_INVITE_SHOWING = "endgame_btn_invite_showing";
  static constexpr const char* ENDGAME_BTN_CROSSPROMO_SHOWING = "endgame_btn_crosspromo_showing";
  static constexpr const char* ENDGAME_BTN_SPIN_SHOWING = "endgame_btn_spin_showing";
  // The spin offer has its clicked event beside its showing event; those for connect, invite and
  // share stand in the Facebook group below.
  static constexpr const char* ENDGAME_BTN_SPIN_CLICKED = "endgame_btn_spin_clicked";
  static constexpr const char* ENDGAME_BTN_RATE_SHOWING = "endgame_btn_rate_showing";
  static constexpr const char* ENDGAME_BTN_FREEGEM_SHOWING = "endgame_btn_freegem_showing";
  static constexpr const char* ENDGAME_BTN_MORESTAR_SHOWING = "endgame_btn_morestar_showing";
  static constexpr const char* ENDGAME_BTN_SKIP_SHOWING = "endgame_btn_skip_showing";
  // Starts with the whole text of REWARD_RECEIVED, so a prefix match on "video_reward_received"
  // takes in these names as well.
  static constexpr const char* VIDEO_REWARD_RECEIVED_SKIP_LEVEL_ = "video_reward_received_skip_level_";
  // Saved progress.
  static constexpr const char* GAME_UNLOCKALL_LEVELS_ = "game_unlockall_levels_";
  // Facebook and sharing.
  static constexpr const char* ENDGAME_BTN_CONNECTFB_CLICKED = "endgame_btn_connectfb_clicked";
  static constexpr const char* ENDGAME_BTN_INVITE_CLICKED = "endgame_btn_invite_clicked";
  static constexpr const char* ENDGAME_BTN_SHARE_CLICKED = "endgame_btn_share_clicked";
  // Cross promotion (value: the promoted app's package identifier).
  static constexpr const char* IMPRESSION_CROSS_PROMO = "impression_cross_promo";
  static constexpr const char* CLICKED_CROSS_PROMO = "clicked_cross_promo";
  // Ads.
  static constexpr const char* INTERSTITIAL_NO_WAIT = "INTERSTITIAL_NO_WAIT";
  static constexpr const char* INTERSTITIAL_NO_WAIT_SHOW = "INTERSTITIAL_NO_WAIT_SHOW";
  static constexpr const char* LOADED_BANNER = "loaded_banner";
  static constexpr const char* CLICKED_BANNER = "CLICKED_BANNER";
  // The constant has the full spelling and the text does not, so the text must not be derived from
  // the constant's name.
  static constexpr const char* LOADED_INTERSTITIAL = "LOADED_INTERSTITAL";
  // Spelt in full here, so a search for either spelling finds only some of the interstitial
  // events.
  static constexpr const char* IMPRESSION_INTERSTITIAL = "IMPRESSION_INTERSTITIAL";
  static constexpr const char* CLICKED_INTERSTITIAL = "CLICKED_INTERSTITAL";
  static constexpr const char* CLOSED_INTERSTITIAL = "closed_interstitial";
  static constexpr const char* REWARDED_AVAILABILITY = "REWARDED_AVAILABILITY";  // value "True" / "False"
  static constexpr const char* LOADED_REWARDED_VIDEO = "loaded_rewarded_video";
  static constexpr const char* IMPRESSION_REWARDED_VIDEO = "impression_rewarded_video";
  static constexpr const char* CLICKED_REWARDED_VIDEO = "clicked_rewarded_video";
  // The text begins with "video_", which the constant's name does not show.
  static constexpr const char* REWARD_RECEIVED = "video_reward_received";
  static constexpr const char* CLOSED_REWARDED_VIDEO = "closed_rewarded_video";

  // Puts nothing between the prefix and the number, which is why the prefixes end in an
  // underscore. The prefix must not be null. A negative number keeps its sign:
  // Numbered(LEVEL_ATTEMPTS_, -1) gives "level_attempts_-1".
  static std::string Numbered(const char* prefix, long long n) { return prefix + std::to_string(n); }
};

}  // namespace capshot
