/*
 * Holds fixed key strings as compile-time constants; a changed string no longer finds values
 * stored under the old one, and CONFIG_URL's text differs from its name.
 */
#pragma once

namespace capshot {

// Preference keys shared by the maker's services.
struct SaveString {
  static constexpr const char* CFGID = "CFGID";
  static constexpr const char* TKUID = "TKUID";
  static constexpr const char* CONFIG_URL = "ConfigURL";
  static constexpr const char* FBUID = "FBUID";
  static constexpr const char* SAVE_GAME_DATA = "SAVE_GAME_DATA";
  static constexpr const char* AUDIO_SETTING = "AUDIO_SETTING";
  static constexpr const char* BUILD_NUMBER = "BUILD_NUMBER";
  static constexpr const char* LANGUAGE = "LANGUAGE";
};

}  // namespace capshot
