#pragma once

#include <functional>
#include <string>

namespace engine {

// The mixer group a player feeds. Both groups pass through the master volume.
enum class AudioGroup { Music, SFX };

const char* AudioGroupName(AudioGroup group);

// Volumes by exposed parameter name, in decibels: -80 is silent, 0 full, up to +20 of gain.
// "MasterVolume" scales everything, "MusicVolume" and "SFXVolume" their group.
class AudioMixer {
 public:
  static constexpr float kMinDecibels = -80.0f;
  static constexpr float kMaxDecibels = 20.0f;
  static constexpr const char* kMasterVolume = "MasterVolume";
  static constexpr const char* kMusicVolume = "MusicVolume";
  static constexpr const char* kSFXVolume = "SFXVolume";

  // False (and an error logged) for a name the mixer does not expose. Values are clamped to
  // [-80, 20]; a value that is not a number counts as silent.
  bool SetFloat(const std::string& name, float decibels);
  bool GetFloat(const std::string& name, float& decibels) const;

  // Linear gain of a group after the master volume: 10^(dB/20), 0 at -80 dB.
  float GroupGain(AudioGroup group) const;
  float MasterGain() const { return DecibelsToGain(master_); }

  static float DecibelsToGain(float decibels);
  // The inverse, -80 for silence.
  static float GainToDecibels(float gain);

  // Called after every change, so the device can apply the new volumes at once.
  void SetOnChanged(std::function<void()> onChanged) { onChanged_ = std::move(onChanged); }

 private:
  float* Find(const std::string& name);
  const float* Find(const std::string& name) const;

  float master_ = 0;
  float music_ = 0;
  float sfx_ = 0;
  std::function<void()> onChanged_;
};

}  // namespace engine
