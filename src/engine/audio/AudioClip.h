#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine {

// One sound, loaded from a WAV or Ogg file. A clip that cannot be read is still a clip: it logs one
// error when loaded, reports valid() == false and plays nothing, so a missing sound never stops the game.
class AudioClip {
 public:
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // The clip for a file, shared through the current world's cache: every player of one path gets one
  // clip and a bad file is reported once. Paths go through SDL's file access (APK assets on a phone).
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  // Reads the file again, bypassing the cache.
  static std::shared_ptr<AudioClip> LoadUncached(const std::string& path);
  // A clip with a length and no sound: it is tracked as playing like any other. For tests and for
  // sounds that are authored but not yet made.
  static std::shared_ptr<AudioClip> MakeSilent(std::string name, double seconds);

  // The file name without folder and extension ("pop" for "sounds/pop.ogg").
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  // Seconds at pitch 1; 0 for a clip that failed to load.
  double length() const { return length_; }
  bool valid() const { return valid_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }

  // Device side: the samples in the open device's format at this pitch, decoded on first use. Null
  // when there is nothing to hear (silent clip, no device, damaged data, which is then logged once and
  // makes the clip invalid).
  Mix_Chunk* ChunkForPitch(float pitch);

  static std::string NameFromPath(const std::string& path);

 private:
  AudioClip(std::string name, std::string path);
  bool Decode();
  Mix_Chunk* MakePitched(int centiPitch);
  void MarkBroken(const std::string& reason);

  struct Pitched {
    Mix_Chunk* chunk = nullptr;
    uint8_t* samples = nullptr;
  };

  std::string name_;
  std::string path_;
  double length_ = 0;
  int sampleRate_ = 0;
  int channels_ = 0;
  bool valid_ = false;
  bool silent_ = false;
  std::vector<uint8_t> bytes_;  // the file, kept until the device has decoded it
  Mix_Chunk* chunk_ = nullptr;
  std::map<int, Pitched> pitched_;
};

// Clips by path for one world (a plain singleton of the world, so each test starts empty).
class AudioClipCache {
 public:
  std::shared_ptr<AudioClip> Get(const std::string& path);
  void Clear() { clips_.clear(); }
  size_t size() const { return clips_.size(); }

 private:
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
};

}  // namespace engine
