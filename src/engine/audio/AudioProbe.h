#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// What a sound file holds, read from its headers alone. Lengths come from here rather than from the
// decoded samples, so a run without a sound device still knows how long every clip lasts.
struct AudioInfo {
  std::string format;  // "wav" or "ogg"
  int sampleRate = 0;
  int channels = 0;
  double seconds = 0;
};

class AudioProbe {
 public:
  // Reads a WAV (PCM or float) or Ogg (Vorbis or Opus) file held in memory. False with a reason in
  // `error` when the data is neither or is damaged.
  static bool Probe(const uint8_t* data, size_t size, AudioInfo& out, std::string& error);

 private:
  static bool ProbeWav(const uint8_t* data, size_t size, AudioInfo& out, std::string& error);
  static bool ProbeOgg(const uint8_t* data, size_t size, AudioInfo& out, std::string& error);
};

}  // namespace engine
