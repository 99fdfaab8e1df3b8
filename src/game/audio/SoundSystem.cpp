/*
 * Turns volumes from 0 to 1 into mixer decibels and keeps the music and effects settings in a
 * record saved as JSON. Start loads the record and then applies it; later changes update record
 * and mixer together, and an application pause saves. Clip playback is separate from this: one
 * player carries the music, and effects use a pool whose idle players are reused.
 */
#include "game/audio/SoundSystem.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/json/RecordText.h"
#include "game/core/Logger.h"
#include "game/core/OfflineData.h"
#include "game/services/TarvockSDK.h"

namespace capshot {

namespace {
constexpr const char* kSoundSystemTag = "[Sound]";

float ClampVolume(float v) {
  // Tested first because comparisons with NaN are false, so it would otherwise pass through the
  // clamp unchanged.
  if (std::isnan(v)) return 0;
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
}  // namespace

// A volume of 1 gives 0 dB, 0.25 gives 20 - 80 = -60 dB, and 0 gives the floor of -80 dB.
float SoundSystem::MixerValue(float volume) { return ClampVolume(volume) * 80.0f + MIN_MIXER_VALUE; }

engine::AudioMixer* SoundSystem::mixer() {
  // A mixer set by hand wins. Otherwise the world's is looked up on each call, so no pointer to it
  // is kept here.
  if (Mixer) return Mixer;
  if (auto* system = world().GetSystem<engine::AudioSystem>()) return &system->mixer();
  return nullptr;
}

void SoundSystem::Write(const char* parameter, float decibels) {
  if (engine::AudioMixer* m = mixer()) m->SetFloat(parameter, decibels);
}

void SoundSystem::LoadSetting() {
  // Reset first, so each early return below leaves the defaults in place.
  setting = AudioSetting{};
  if (!OfflineData::ContainsKey(AUDIO_SETTING)) return;
  const std::string text = OfflineData::GetString(AUDIO_SETTING);
  // Parsed into a separate record, so a malformed text cannot leave setting half filled.
  AudioSetting read;
  const engine::json::ReadResult result = engine::json::ParseInto(text, read, AUDIO_SETTING);
  if (result.outcome == engine::json::ParseOutcome::kMalformed) {
    Logger::Error("Unreadable audio settings; using the defaults", kSoundSystemTag);
    return;
  }
  if (result.Parsed()) {
    // Stored text can hold any number; a saved 3 becomes 1.
    read.sfxVolume = ClampVolume(read.sfxVolume);
    read.musicVolume = ClampVolume(read.musicVolume);
    setting = read;
  }
}

void SoundSystem::SaveSetting() {
  OfflineData::SetString(AUDIO_SETTING, engine::json::Write(setting, AUDIO_SETTING));
}

// Goes to the mixer only, as the settings record has no master volume.
void SoundSystem::SetMasterVolume() {
  Write(MASTER_VOLUME, MixerValue(TarvockSDK::IsOtherAudioSourcesPlaying() ? 0.0f : 1.0f));
}

void SoundSystem::Start() {
  // Has to come first: the calls below pass the loaded switches back in to push the stored volumes
  // to the mixer.
  LoadSetting();
  SetMasterVolume();
  OnEnableMusic(setting.musicEnabled);
  OnEnableSFX(setting.sfxEnabled);
}

// Setting changes stay in memory until SaveSetting runs, which is why a pause writes them. On
// return, other applications' audio may have started or stopped, so the master volume is worked
// out again.
void SoundSystem::OnApplicationPause(bool paused) {
  if (paused)
    SaveSetting();
  else
    SetMasterVolume();
}

void SoundSystem::OnEnableMusic(bool enable) {
  setting.musicEnabled = enable;
  // Switching off writes -80 dB but keeps musicVolume, so switching on brings the old level back:
  // 0.5 returns as -40 dB.
  Write(MUSIC_VOLUME, MixerValue(enable ? setting.musicVolume : 0.0f));
}

void SoundSystem::OnEnableSFX(bool enable) {
  setting.sfxEnabled = enable;
  Write(SFX_VOLUME, MixerValue(enable ? setting.sfxVolume : 0.0f));
}

void SoundSystem::OnMasterVolumeChange(float volume) { Write(MASTER_VOLUME, MixerValue(volume)); }

void SoundSystem::OnMusicVolumeChange(float volume) {
  setting.musicVolume = ClampVolume(volume);
  Write(MUSIC_VOLUME, MixerValue(setting.musicVolume));
}

void SoundSystem::OnSFXVolumeChange(float volume) {
  setting.sfxVolume = ClampVolume(volume);
  Write(SFX_VOLUME, MixerValue(setting.sfxVolume));
}

void SoundSystem::PlayBGM(std::shared_ptr<engine::AudioClip> clip) {
  engine::AudioSource* player = MusicPlayer.get();
  if (!player) {
    Logger::Warning("No music player", kSoundSystemTag);
    return;
  }
  // Without a clip, the player starts over with the one it already has.
  if (clip) player->SetClip(std::move(clip));
  player->SetGroup(engine::AudioGroup::Music);
  player->SetLoop(true);
  player->Play();
}

void SoundSystem::TriggerSFX(std::shared_ptr<engine::AudioClip> clip) {
  if (!clip) return;
  engine::AudioSource* player = GetSFXAudioSource();
  if (!player) return;
  player->SetClip(std::move(clip));
  player->SetLoop(false);
  player->Play();
}

// Pool entries whose player was destroyed read as null and are skipped; they are not removed.
engine::AudioSource* SoundSystem::GetSFXAudioSource() {
  for (const auto& p : sfxPool)
    if (engine::AudioSource* s = p.get(); s && !s->isPlaying()) return s;

  engine::GameObject* object = nullptr;
  if (SFXPlayerPref) object = SFXPlayerPref.build(gameObject().scene(), &gameObject());
  engine::AudioSource* player = object ? object->GetComponent<engine::AudioSource>() : nullptr;
  if (object && !player) player = object->AddComponent<engine::AudioSource>();
  // Reached when there is no template or it built nothing. The pool's size before the addition
  // names the object, so the first is "SFXPlayer 0".
  if (!player) {
    object = gameObject().scene().CreateObject("SFXPlayer " + std::to_string(sfxPool.size()), &gameObject());
    player = object->AddComponent<engine::AudioSource>();
    player->SetGroup(engine::AudioGroup::SFX);
  }
  sfxPool.emplace_back(player);
  return player;
}

}  // namespace capshot
