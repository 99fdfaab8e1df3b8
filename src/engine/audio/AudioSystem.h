#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;

struct AudioSystemOptions {
  // SDL audio driver to ask for; empty for SDL's choice (the SDL_AUDIODRIVER environment variable
  // still wins when set).
  std::string driver;
  // False keeps every sound tracked but opens no device at all, and so decodes no sound.
  bool openDevice = true;
  int frequency = 44100;
  int outputChannels = 2;
  int chunkSize = 1024;
  int mixChannels = 32;  // grows on demand up to 256

  // Nobody hears a headless run: its sounds are tracked on the world clock (lengths come from the
  // files' headers) and none is decoded, which was half the work of a command-line replay.
  static AudioSystemOptions ForRun(bool headless) {
    AudioSystemOptions o;
    if (headless) {
      o.driver = "dummy";
      o.openDevice = false;
    }
    return o;
  }
};

// One play as it started; kept so tests (and a debug overlay) can see what sounded and when.
struct AudioPlayRecord {
  std::string clip;  // clip name
  std::string path;  // clip file ("" for silent clips)
  double time = 0;   // world clock, unscaled seconds
  AudioGroup group = AudioGroup::SFX;
  bool oneShot = false;
  bool loop = false;
  float volume = 1;  // source volume times the one-shot scale, before the mixer
  float pitch = 1;
  double length = 0;   // seconds it lasts at its pitch; infinity when looping
  std::string source;  // name of the player's object
};

// A voice that is sounding (or paused) right now.
struct AudioVoiceInfo {
  uint64_t id = 0;
  std::string clip;
  std::string source;
  const AudioSource* player = nullptr;
  AudioGroup group = AudioGroup::SFX;
  bool oneShot = false;
  bool loop = false;
  bool paused = false;
  double start = 0;
  double end = 0;        // infinity when looping; frozen while paused
  float gain = 0;        // after the mixer, 0..1 as sent to the device
  bool audible = false;  // holds a device channel
  int channel = -1;      // SDL_mixer channel while audible
};

// The sound device and the book of what plays. Every play is tracked on the world clock whether or
// not a device is open, so a player's isPlaying turns false when its clip would have ended even on
// SDL's dummy driver or with no sound hardware at all.
class AudioSystem : public ISystem {
 public:
  explicit AudioSystem(World& world, AudioSystemOptions options = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  AudioMixer& mixer() { return mixer_; }
  const AudioMixer& mixer() const { return mixer_; }
  bool deviceOpen() const { return deviceOpen_; }
  const std::string& driverName() const { return driverName_; }

  // Observable state.
  const std::deque<AudioPlayRecord>& plays() const { return plays_; }
  uint64_t totalPlays() const { return totalPlays_; }
  int PlayCount(const std::string& clipName) const;
  void ClearPlays() { plays_.clear(); }
  std::vector<AudioVoiceInfo> playing() const;  // unpaused voices that have not ended
  bool IsClipPlaying(const std::string& clipName) const;
  int CountPlaying(const std::string& clipName) const;

  // Used by AudioSource. A voice belongs to an owner (its player); 0 is "nothing started".
  struct VoiceRequest {
    const AudioSource* owner = nullptr;
    std::string sourceName;
    std::shared_ptr<AudioClip> clip;
    AudioGroup group = AudioGroup::SFX;
    float sourceVolume = 1;
    float scale = 1;
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
  };
  uint64_t StartVoice(const VoiceRequest& request);
  void StopVoice(uint64_t id);
  void StopOwner(const AudioSource* owner);
  void PauseOwner(const AudioSource* owner, bool paused);
  void SetOwnerVolume(const AudioSource* owner, float volume);
  bool IsVoicePlaying(uint64_t id) const;
  bool IsOwnerPlaying(const AudioSource* owner) const;

  // Clips loaded while the device is open are decoded a few at the end of each frame from the
  // second frame on (damaged data is still reported within a moment of loading), so start-up does
  // not wait for every sound; a clip played first is decoded when it plays.
  static constexpr int kDecodesPerFrame = 4;
  void DecodeLater(std::weak_ptr<AudioClip> clip) { toDecode_.push_back(std::move(clip)); }
  size_t pendingDecodes() const { return toDecode_.size(); }

  void OnFrameEnd() override;

 private:
  struct Voice {
    uint64_t id = 0;
    const AudioSource* owner = nullptr;
    std::string sourceName;
    std::shared_ptr<AudioClip> clip;
    AudioGroup group = AudioGroup::SFX;
    float sourceVolume = 1;
    float scale = 1;
    bool loop = false;
    bool oneShot = false;
    bool paused = false;
    double start = 0;
    double end = 0;
    double remaining = 0;  // while paused
    int channel = -1;
  };

  double Now() const;
  bool Sounding(const Voice& v, double now) const;
  float VoiceGain(const Voice& v) const;
  bool OwnsChannel(const Voice& v) const;
  void ReleaseChannel(Voice& v, bool halt);
  int FindFreeChannel();
  void ApplyGains();
  void Prune();
  void OpenDevice();
  void CloseDevice();

  World& world_;
  AudioSystemOptions options_;
  AudioMixer mixer_;
  bool deviceOpen_ = false;
  bool sdlAudioInit_ = false;
  std::string driverName_;
  std::vector<Voice> voices_;
  std::deque<AudioPlayRecord> plays_;
  std::deque<std::weak_ptr<AudioClip>> toDecode_;
  uint64_t totalPlays_ = 0;
};

}  // namespace engine
