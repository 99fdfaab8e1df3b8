/*
 * Works out the channels, sample rate and duration of a WAV or Ogg file from its container
 * structure, without decoding any sound. Probe picks the parser by the first four bytes; ProbeWav
 * walks the chunks up to the sample data, and ProbeOgg walks the pages to the last sample
 * position. The output may be partly filled when the result is false, so it is meaningful only on
 * success.
 */
#include "engine/audio/AudioProbe.h"

#include <cstring>

namespace engine {

namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  // Each byte is widened before its shift, because p[3] << 24 as a signed int would overflow from
  // 128 up.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t Le64(const uint8_t* p) {
  return static_cast<uint64_t>(Le32(p)) | (static_cast<uint64_t>(Le32(p + 4)) << 32);
}

}  // namespace

bool AudioProbe::Probe(const uint8_t* data, size_t size, AudioInfo& out, std::string& error) {
  // Twelve bytes cover the RIFF tag, its size field and the WAVE tag, which ProbeWav compares
  // without a length check of its own.
  if (!data || size < 12) {
    error = "file is empty or too short to be a sound";
    return false;
  }
  if (std::memcmp(data, "RIFF", 4) == 0) return ProbeWav(data, size, out, error);
  if (std::memcmp(data, "OggS", 4) == 0) return ProbeOgg(data, size, out, error);
  error = "not a WAV or Ogg file";
  return false;
}

bool AudioProbe::ProbeWav(const uint8_t* data, size_t size, AudioInfo& out, std::string& error) {
  if (std::memcmp(data + 8, "WAVE", 4) != 0) {
    error = "RIFF file is not WAVE";
    return false;
  }
  size_t pos = 12;
  bool haveFormat = false;
  uint32_t byteRate = 0;
  uint16_t blockAlign = 0;
  while (pos + 8 <= size) {
    const uint8_t* chunk = data + pos;
    const uint32_t length = Le32(chunk + 4);
    const size_t body = pos + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16 || body + 16 > size) {
        error = "WAV format chunk is truncated";
        return false;
      }
      const uint16_t tag = Le16(data + body);
      out.channels = Le16(data + body + 2);
      out.sampleRate = static_cast<int>(Le32(data + body + 4));
      byteRate = Le32(data + body + 8);
      blockAlign = Le16(data + body + 12);
      // 1 PCM, 3 float, 0xFFFE extensible; compressed WAVs are not played.
      if (tag != 1 && tag != 3 && tag != 0xFFFE) {
        error = "WAV encoding " + std::to_string(tag) + " is not supported";
        return false;
      }
      if (out.channels <= 0 || out.sampleRate <= 0 || blockAlign == 0) {
        error = "WAV format chunk has no channels, rate or block size";
        return false;
      }
      // A missing byte rate is rebuilt from sample rate and block size, such as 44100 * 4 =
      // 176400. It is the divisor for the duration below.
      if (byteRate == 0) byteRate = static_cast<uint32_t>(out.sampleRate) * blockAlign;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The block size and byte rate used below come from the format chunk, so data cannot be
      // measured before it.
      if (!haveFormat) {
        error = "WAV data comes before its format";
        return false;
      }
      // Streaming writers leave the length open; what is in the file is what plays.
      const size_t available = size - body;
      size_t bytes = length > available ? available : length;
      // A trailing partial block is dropped: 176403 bytes in blocks of 4 leave 176400, which at
      // 176400 bytes per second lasts 1 s.
      bytes -= bytes % blockAlign;
      out.format = "wav";
      out.seconds = static_cast<double>(bytes) / byteRate;
      return true;
    }
    // RIFF pads chunks to an even size without counting the pad byte, so a length of 5 moves on by
    // 6.
    pos = body + length + (length & 1u);
    if (pos < body) break;  // overflow on a damaged length
  }
  error = haveFormat ? "WAV file has no sample data" : "WAV file has no format chunk";
  return false;
}

bool AudioProbe::ProbeOgg(const uint8_t* data, size_t size, AudioInfo& out, std::string& error) {
  size_t pos = 0;
  bool first = true;
  uint32_t serial = 0;
  int64_t lastGranule = -1;
  uint32_t preSkip = 0;
  double granuleRate = 0;
  while (pos + 27 <= size && std::memcmp(data + pos, "OggS", 4) == 0) {
    const uint8_t* page = data + pos;
    // Byte 26 counts the entries in the length table that follows the 27-byte page header; their
    // sum is the size of the page body.
    const int segments = page[26];
    if (pos + 27 + segments > size) break;
    size_t bodyLength = 0;
    for (int i = 0; i < segments; ++i) bodyLength += page[27 + i];
    const size_t body = pos + 27 + segments;
    if (body + bodyLength > size) break;  // a cut-off last page; what came before still counts
    const uint32_t pageSerial = Le32(page + 14);
    const auto granule = static_cast<int64_t>(Le64(page + 6));
    // The first page carries the codec's identification header and decides which stream is
    // measured; its own granule is not used.
    if (first) {
      first = false;
      serial = pageSerial;
      const uint8_t* packet = data + body;
      if (bodyLength >= 16 && packet[0] == 1 && std::memcmp(packet + 1, "vorbis", 6) == 0) {
        out.channels = packet[11];
        out.sampleRate = static_cast<int>(Le32(packet + 12));
        granuleRate = out.sampleRate;
      } else if (bodyLength >= 19 && std::memcmp(packet, "OpusHead", 8) == 0) {
        out.channels = packet[9];
        preSkip = Le16(packet + 10);
        out.sampleRate = 48000;  // Opus granules always count 48 kHz samples
        granuleRate = 48000;
      } else {
        error = "Ogg stream is neither Vorbis nor Opus";
        return false;
      }
      if (out.channels <= 0 || out.sampleRate <= 0) {
        error = "Ogg stream header has no channels or rate";
        return false;
      }
    } else if (pageSerial == serial && granule >= 0) {
      // A granule is the sample position reached by the end of the page, so the last one gives the
      // total. It is -1 where no packet ends, and pages of other streams in the file carry another
      // serial.
      lastGranule = granule;
    }
    pos = body + bodyLength;
  }
  if (first) {
    error = "Ogg file has no complete page";
    return false;
  }
  if (lastGranule < 0) {
    error = "Ogg file has no audio pages";
    return false;
  }
  // Opus granules include lead-in samples that are not played: 48312 with a pre-skip of 312 leaves
  // 48000, or 1 s. For Vorbis preSkip stays 0.
  const int64_t samples = lastGranule - static_cast<int64_t>(preSkip);
  out.format = "ogg";
  out.seconds = samples > 0 ? static_cast<double>(samples) / granuleRate : 0.0;
  return true;
}

}  // namespace engine
