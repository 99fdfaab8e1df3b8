/*
 * Makes throwaway sound files for the audio tests. A test keeps a TempFolder alive for as long as
 * it needs the files; the sound writers put their output there and return the full path for the
 * loader. WAV data is built in memory first, so a test can damage it before writing it out. Ogg
 * files come from an outside program and may be unavailable.
 */
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace capshot::test {

// A fresh folder under the system temp folder, removed with its contents at the end of the test.
class TempFolder {
 public:
  TempFolder() {
    static int counter = 0;
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for several folders within one process.
    path_ = std::filesystem::temp_directory_path() /
            ("capshot_audio_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    // Reports a failure through ec instead of throwing, since an exception leaving a destructor
    // would end the test program.
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  // Lowest byte first, as WAV requires: 22050 (0x5622) in 4 bytes becomes 22 56 00 00 in hex. At
  // most 4 bytes may be asked for, the width of v.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A 16-bit PCM WAV of a quiet sine tone. dataSizeField overrides the length written in the data
// header (streaming writers leave 0xFFFFFFFF there).
inline std::vector<uint8_t> MakeWav(double seconds, int rate = 22050, int channels = 1,
                                    int64_t dataSizeField = -1) {
  const auto frames = static_cast<uint32_t>(seconds * rate);
  const uint32_t dataBytes = frames * static_cast<uint32_t>(channels) * 2;
  std::vector<uint8_t> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // Counts what follows this field: 36 more header bytes and the samples. Half a second of mono at
  // 22050 Hz has 11025 frames, so 22050 data bytes after a 44-byte header.
  PutLe(out, 36 + dataBytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);
  PutLe(out, static_cast<uint32_t>(channels), 2);
  PutLe(out, static_cast<uint32_t>(rate), 4);
  PutLe(out, static_cast<uint32_t>(rate * channels * 2), 4);
  PutLe(out, static_cast<uint32_t>(channels * 2), 2);
  PutLe(out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLe(out, dataSizeField >= 0 ? static_cast<uint32_t>(dataSizeField) : dataBytes, 4);
  for (uint32_t f = 0; f < frames; ++f) {
    const auto sample = static_cast<int16_t>(3000.0 * std::sin(f * 2.0 * 3.14159265 * 440.0 / rate));
    // Channels all get the same sample. The cast to uint16_t keeps the bits of a negative value,
    // and PutLe then writes them as two bytes.
    for (int c = 0; c < channels; ++c) PutLe(out, static_cast<uint16_t>(sample), 2);
  }
  return out;
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // The stream is a temporary that closes at the end of this statement, so the file is written out
  // before a caller loads it. An empty vector gives an empty file.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::string WriteWav(const TempFolder& folder, const std::string& name, double seconds,
                            int rate = 22050, int channels = 1) {
  std::string path = folder.File(name);
  WriteBytes(path, MakeWav(seconds, rate, channels));
  return path;
}

// An Ogg Vorbis tone made by sox; empty when sox is not installed.
inline std::string WriteOgg(const TempFolder& folder, const std::string& name, double seconds) {
  std::string path = folder.File(name);
  const std::string command =
      "sox -q -n -r 22050 -c 1 '" + path + "' synth " + std::to_string(seconds) + " sine 440 >/dev/null 2>&1";
  // A failing command and a missing output file both give an empty path, which callers test in
  // order to skip.
  if (std::system(command.c_str()) != 0 || !std::filesystem::exists(path)) return {};
  return path;
}

}  // namespace capshot::test
