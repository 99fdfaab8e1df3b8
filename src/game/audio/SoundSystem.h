#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Life.h"
#include "engine/core/Singleton.h"
#include "engine/core/Template.h"
#include "game/audio/AudioSetting.h"

namespace capshot {

// The mixer side of the sound: master, music and effects volumes in decibels, the saved settings
// record, a music player and a pool of one-off effect players that only grows.
class SoundSystem : public engine::SingletonPersistent<SoundSystem> {
 public:
  static constexpr const char* MASTER_VOLUME = "MasterVolume";
  static constexpr const char* MUSIC_VOLUME = "MusicVolume";
  static constexpr const char* SFX_VOLUME = "SFXVolume";
  static constexpr float MIN_MIXER_VALUE = -80;
  static constexpr const char* AUDIO_SETTING = "AUDIO_SETTING";

  // The mixer to drive; when left empty, the world's AudioSystem mixer (none: volumes go nowhere).
  engine::AudioMixer* Mixer = nullptr;
  engine::Ref<engine::AudioSource> MusicPlayer;
  // Builds one pooled player under the given parent; empty: a plain effects player is made.
  engine::Template SFXPlayerPref;
  std::vector<engine::Ref<engine::AudioSource>> sfxPool;
  AudioSetting setting;

  // The clip (when given) on MusicPlayer, looping, from the start.
  void PlayBGM(std::shared_ptr<engine::AudioClip> clip = nullptr);
  // The clip once on a free pooled player.
  void TriggerSFX(std::shared_ptr<engine::AudioClip> clip);
  void OnEnableMusic(bool enable);
  void OnEnableSFX(bool enable);
  // Volumes are 0..1 (anything else is clamped; not a number counts as 0).
  void OnMasterVolumeChange(float volume);
  void OnMusicVolumeChange(float volume);
  void OnSFXVolumeChange(float volume);
  // The first pooled player not playing; a new one when all are busy.
  engine::AudioSource* GetSFXAudioSource();

  // v in 0..1 to decibels: v * 80 - 80.
  static float MixerValue(float volume);
  // Writes the settings record as JSON under "AUDIO_SETTING".
  void SaveSetting();
  // Reads the record (defaults when absent or unreadable, logged).
  void LoadSetting();
  // 0 dB, or silent while another application plays audio.
  void SetMasterVolume();

  engine::AudioMixer* mixer();

 protected:
  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  void Write(const char* parameter, float decibels);
};

}  // namespace capshot
