/*
 * Maps parameter names to three decibel values and turns them into linear gains. SetFloat finds
 * the slot, stores a clamped value and then calls the change callback; GroupGain multiplies the
 * master and group gains for whoever sets voice volumes.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

const char* AudioGroupName(AudioGroup group) { return group == AudioGroup::Music ? "Music" : "SFX"; }

float* AudioMixer::Find(const std::string& name) {
  if (name == kMasterVolume) return &master_;
  if (name == kMusicVolume) return &music_;
  if (name == kSFXVolume) return &sfx_;
  return nullptr;
}

const float* AudioMixer::Find(const std::string& name) const {
  return const_cast<AudioMixer*>(this)->Find(name);
}

bool AudioMixer::SetFloat(const std::string& name, float decibels) {
  float* slot = Find(name);
  if (!slot) {
    Log(LogLevel::Error, "[Audio]", "the mixer has no parameter \"" + name + "\"");
    return false;
  }
  *slot = std::isnan(decibels) ? kMinDecibels : std::clamp(decibels, kMinDecibels, kMaxDecibels);
  // Runs after the store, so the callback computes its gains from the new value.
  if (onChanged_) onChanged_();
  return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& decibels) const {
  const float* slot = Find(name);
  if (!slot) return false;
  decibels = *slot;
  return true;
}

float AudioMixer::GroupGain(AudioGroup group) const {
  // Multiplying gains equals adding decibels: -6 on both gives about 0.5 * 0.5 = 0.25.
  return DecibelsToGain(master_) * DecibelsToGain(group == AudioGroup::Music ? music_ : sfx_);
}

float AudioMixer::DecibelsToGain(float decibels) {
  // The formula would still give 0.0001 at -80 dB, so the bottom of the range is cut to true
  // silence.
  if (std::isnan(decibels) || decibels <= kMinDecibels) return 0.0f;
  return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

float AudioMixer::GainToDecibels(float gain) {
  // The negated test catches NaN along with zero and negative gains.
  if (!(gain > 0.0f)) return kMinDecibels;
  return std::clamp(20.0f * std::log10(gain), kMinDecibels, kMaxDecibels);
}

}  // namespace engine
