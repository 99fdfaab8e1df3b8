#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

// A sound player on an object: one clip it plays (and may loop), plus any number of overlapping
// one-shots. Plays through the world's AudioSystem; with none in the world it plays nothing.
class AudioSource : public Component {
 public:
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }  // takes effect at the next Play
  float volume() const { return volume_; }
  void SetVolume(float volume);  // 0..1, applies to what is sounding too
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);  // 0.1..3, by resampling; takes effect at the next play
  AudioGroup group() const { return group_; }
  void SetGroup(AudioGroup group) { group_ = group; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

  // Starts the clip from its beginning (restarting it if it sounds); one-shots go on.
  void Play();
  // Silences the clip and every one-shot of this player.
  void Stop();
  // Holds everything sounding where it is; UnPause goes on from there.
  void Pause();
  void UnPause();
  // Plays a clip over whatever sounds already, without touching this player's own clip. The scale
  // (0..1) multiplies the player's volume.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
  // True while the clip or any one-shot of this player sounds (paused counts as not playing).
  bool isPlaying() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioSystem* System() const;
  bool CanPlay(const char* what);

  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  AudioGroup group_ = AudioGroup::SFX;
  bool playOnAwake_ = false;
  uint64_t mainVoice_ = 0;
  bool warnedNoSystem_ = false;
  bool warnedNoClip_ = false;
};

}  // namespace engine
