/*
 * Turns calls on a player component into voices of the world's AudioSystem, which does the timing
 * and owns the channels. Play keeps the id of its main voice so that the next Play can replace it;
 * one-shots keep no id and are reached by owner, through Stop, Pause and SetVolume. A volume
 * change reaches voices already sounding, while clip, pitch, loop and group are read when a voice
 * starts.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

AudioSystem* AudioSource::System() const { return world().GetSystem<AudioSystem>(); }

void AudioSource::SetVolume(float volume) {
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (AudioSystem* s = System()) s->SetOwnerVolume(this, volume_);
}

void AudioSource::SetPitch(float pitch) {
  // Voices already started keep their pitch, since their samples and end time were derived from
  // it.
  pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.1f, 3.0f) : 1.0f;
}

bool AudioSource::CanPlay(const char* what) {
  if (!IsAlive()) return false;
  if (!isActiveAndEnabled()) {
    Log(LogLevel::Warning, "[Audio]",
        std::string("cannot ") + what + " on the inactive player \"" + name() + "\"");
    return false;
  }
  if (!System()) {
    // Latched so that a world without sound logs this once per player rather than at each play.
    if (!warnedNoSystem_)
      Log(LogLevel::Warning, "[Audio]", "no AudioSystem in this world; \"" + name() + "\" plays nothing");
    warnedNoSystem_ = true;
    return false;
  }
  return true;
}

void AudioSource::Play() {
  if (!CanPlay("play")) return;
  AudioSystem* system = System();
  // 0 means no voice, as ids start at 1. The id of a sound that has ended does no harm, because
  // StopVoice ignores ids it cannot find. The old sound stops even when no clip is set to follow
  // it.
  if (mainVoice_) system->StopVoice(mainVoice_);
  mainVoice_ = 0;
  if (!clip_) {
    if (!warnedNoClip_) Log(LogLevel::Warning, "[Audio]", "player \"" + name() + "\" has no clip to play");
    warnedNoClip_ = true;
    return;
  }
  AudioSystem::VoiceRequest request;
  request.owner = this;
  request.sourceName = name();
  request.clip = clip_;
  request.group = group_;
  request.sourceVolume = volume_;
  request.pitch = pitch_;
  request.loop = loop_;
  mainVoice_ = system->StartVoice(request);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!CanPlay("play a one-shot")) return;
  if (!clip) {
    Log(LogLevel::Error, "[Audio]", "PlayOneShot on \"" + name() + "\" was given no clip");
    return;
  }
  AudioSystem::VoiceRequest request;
  request.owner = this;
  request.sourceName = name();
  request.clip = clip;
  request.group = group_;
  request.sourceVolume = volume_;
  request.scale = volumeScale;
  request.pitch = pitch_;
  request.oneShot = true;
  System()->StartVoice(request);
}

void AudioSource::Stop() {
  // Stop does not go through CanPlay, because OnDisable must be able to silence a player that no
  // longer counts as active.
  mainVoice_ = 0;
  if (AudioSystem* s = System()) s->StopOwner(this);
}

void AudioSource::Pause() {
  if (AudioSystem* s = System()) s->PauseOwner(this, true);
}

void AudioSource::UnPause() {
  if (AudioSystem* s = System()) s->PauseOwner(this, false);
}

bool AudioSource::isPlaying() const {
  if (!IsAlive()) return false;
  const AudioSystem* s = System();
  return s && s->IsOwnerPlaying(this);
}

void AudioSource::OnEnable() {
  // Tied to enabling, so a player switched off and on again starts its clip from the beginning.
  if (playOnAwake_ && clip_) Play();
}

// A player that is switched off or destroyed falls silent, as a phone's audio source does.
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
