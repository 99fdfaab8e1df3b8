#pragma once

namespace capshot {

// The mixer settings, kept as JSON under the preference "AUDIO_SETTING".
struct AudioSetting {
  float sfxVolume = 1;
  float musicVolume = 1;
  bool musicEnabled = true;
  bool sfxEnabled = true;

  template <class V>
  void Fields(V& v) {
    v("sfxVolume", sfxVolume);
    v("musicVolume", musicVolume);
    v("musicEnabled", musicEnabled);
    v("sfxEnabled", sfxEnabled);
  }
};

}  // namespace capshot
