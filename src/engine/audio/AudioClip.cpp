/*
 * Turns a sound file into chunks SDL_mixer can play. Load goes through the world's cache to
 * LoadUncached, which reads the file into bytes_ and probes it for length and rate, so a clip has
 * its length even with no device. Decoding needs an open device: ChunkForPitch calls Decode, which
 * swaps bytes_ for chunk_, and MakePitched derives resampled copies from chunk_ and keeps them in
 * pitched_. The mixer library must still be loaded when a clip holding chunks is destroyed, since
 * it frees them.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioProbe.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

constexpr const char* kAudioClipTag = "[Audio]";
constexpr size_t kMaxClipBytes = 64u * 1024u * 1024u;

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    error = "cannot open file";
    return false;
  }
  out.clear();
  uint8_t buffer[16384];
  for (;;) {
    const size_t n = SDL_RWread(rw, buffer, 1, sizeof buffer);
    if (n == 0) break;
    out.insert(out.end(), buffer, buffer + n);
    // Tested after each append, so the vector outgrows the limit by at most one 16 KB buffer. The
    // limit also keeps the size within the int that Decode passes to SDL.
    if (out.size() > kMaxClipBytes) {
      SDL_RWclose(rw);
      error = "file is larger than " + std::to_string(kMaxClipBytes / (1024 * 1024)) + " MB";
      return false;
    }
  }
  SDL_RWclose(rw);
  return true;
}

// Never loads the mixer: with no mixer loaded no device is open.
bool DeviceOpen(int& frequency, Uint16& format, int& channels) {
  const MixerLibrary* mixer = MixerLibrary::Loaded();
  return mixer && mixer->QuerySpec(&frequency, &format, &channels) != 0;
}

// The mixer once a device has been open (every chunk comes from it).
const MixerLibrary& Mix() { return *MixerLibrary::Loaded(); }

}  // namespace

AudioClip::AudioClip(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}

AudioClip::~AudioClip() {
  for (auto& [pitch, p] : pitched_) {
    // A chunk made by Mix_QuickLoad_RAW does not own its samples, so they need their own SDL_free.
    // The chunk goes first because Mix_FreeChunk stops channels that are still reading them.
    Mix().FreeChunk(p.chunk);
    SDL_free(p.samples);
  }
  if (chunk_) Mix().FreeChunk(chunk_);
}

std::string AudioClip::NameFromPath(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = file.find_last_of('.');
  // A leading dot belongs to the name: ".ogg" stays whole, while "a.b.ogg" becomes "a.b".
  if (dot != std::string::npos && dot > 0) file.erase(dot);
  return file;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  World* world = World::CurrentOrNull();
  if (!world) return LoadUncached(path);
  AudioClipCache* cache = world->FindPlainSingleton<AudioClipCache>();
  if (!cache) cache = &world->EmplacePlainSingleton<AudioClipCache>();
  return cache->Get(path);
}

std::shared_ptr<AudioClip> AudioClip::LoadUncached(const std::string& path) {
  std::shared_ptr<AudioClip> clip(new AudioClip(NameFromPath(path), path));
  std::string error;
  if (path.empty()) {
    Log(LogLevel::Error, kAudioClipTag, "cannot load a sound without a path");
    return clip;
  }
  if (!ReadWholeFile(path, clip->bytes_, error)) {
    Log(LogLevel::Error, kAudioClipTag, "cannot load sound \"" + path + "\": " + error);
    clip->bytes_.clear();
    return clip;
  }
  AudioInfo info;
  if (!AudioProbe::Probe(clip->bytes_.data(), clip->bytes_.size(), info, error)) {
    Log(LogLevel::Error, kAudioClipTag, "cannot load sound \"" + path + "\": " + error);
    clip->bytes_.clear();
    return clip;
  }
  clip->length_ = info.seconds;
  clip->sampleRate_ = info.sampleRate;
  clip->channels_ = info.channels;
  clip->valid_ = true;
  // With a device open, decode soon so damaged data is reported near load rather than mid-game: the
  // world's audio system decodes it over the next frames, else it is decoded now.
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (DeviceOpen(frequency, format, channels)) {
    World* world = World::CurrentOrNull();
    AudioSystem* audio = world ? world->GetSystem<AudioSystem>() : nullptr;
    if (audio && audio->deviceOpen())
      audio->DecodeLater(clip);
    else
      clip->Decode();
  }
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::MakeSilent(std::string name, double seconds) {
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), ""));
  // NaN, infinite and negative lengths all become 0, so an end time computed from the length stays
  // finite.
  clip->length_ = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
  clip->valid_ = true;
  clip->silent_ = true;
  return clip;
}

void AudioClip::MarkBroken(const std::string& reason) {
  Log(LogLevel::Error, kAudioClipTag, "cannot decode sound \"" + path_ + "\": " + reason);
  // StartVoice tests valid() again after asking for a chunk, so clearing it here keeps the failed
  // play out of the records, and later calls return before they could log again.
  valid_ = false;
  length_ = 0;
  bytes_.clear();
  bytes_.shrink_to_fit();
}

bool AudioClip::Decode() {
  if (chunk_) return true;
  if (!valid_ || silent_ || bytes_.empty()) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  // The 1 makes the mixer close rw, on failure too. The chunk holds its own converted samples, so
  // bytes_ can be dropped afterwards.
  chunk_ = rw ? Mix().LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk_) {
    MarkBroken(Mix_GetError());
    return false;
  }
  bytes_.clear();
  bytes_.shrink_to_fit();
  return true;
}

Mix_Chunk* AudioClip::ChunkForPitch(float pitch) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!valid_ || silent_ || !DeviceOpen(frequency, format, channels)) return nullptr;
  if (!Decode()) return nullptr;
  // Copies are keyed in hundredths, so tiny float differences share one: 1.004 rounds to 100 and
  // plays the original, 1.25 gives 125. A device format other than 16-bit also gets the original,
  // because MakePitched reads int16_t samples.
  const int centi = static_cast<int>(std::lround(pitch * 100.0f));
  if (centi == 100 || format != AUDIO_S16SYS) return chunk_;
  auto it = pitched_.find(centi);
  if (it != pitched_.end()) return it->second.chunk;
  return MakePitched(centi);
}

// Pitch by resampling: the decoded samples are stretched once per pitch and kept, which is cheap for
// the short effects that use it.
Mix_Chunk* AudioClip::MakePitched(int centiPitch) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  DeviceOpen(frequency, format, channels);
  if (channels <= 0) return chunk_;
  // The number of source frames passed per output frame: a centiPitch of 150 gives 1.5, so 3000
  // frames become 2000 and the sound is shorter and higher.
  const double step = centiPitch / 100.0;
  const auto* src = reinterpret_cast<const int16_t*>(chunk_->abuf);
  const size_t frames = chunk_->alen / (sizeof(int16_t) * static_cast<size_t>(channels));
  if (frames < 2) return chunk_;
  const auto outFrames = static_cast<size_t>(static_cast<double>(frames) / step);
  if (outFrames == 0) return chunk_;
  const size_t bytes = outFrames * static_cast<size_t>(channels) * sizeof(int16_t);
  auto* buffer = static_cast<uint8_t*>(SDL_malloc(bytes));
  if (!buffer) return chunk_;
  auto* dst = reinterpret_cast<int16_t*>(buffer);
  for (size_t f = 0; f < outFrames; ++f) {
    const double at = static_cast<double>(f) * step;
    // Interpolation reads frames i and i + 1, so i stops at frames - 2 and t at 1, which holds the
    // last frame. With 4 frames at pitch 0.5, output frame 7 falls at 3.5 and becomes i = 2, t =
    // 1, which is source frame 3.
    const auto i = std::min(static_cast<size_t>(at), frames - 2);
    const double t = std::min(1.0, at - static_cast<double>(i));
    for (int c = 0; c < channels; ++c) {
      const double a = src[i * channels + c], b = src[(i + 1) * channels + c];
      dst[f * channels + c] = static_cast<int16_t>(std::lround(a + (b - a) * t));
    }
  }
  // The chunk points into buffer without copying it, so the two are stored together and live until
  // the destructor.
  Mix_Chunk* pitched = Mix().QuickLoad_RAW(buffer, static_cast<Uint32>(bytes));
  if (!pitched) {
    SDL_free(buffer);
    return chunk_;
  }
  pitched_[centiPitch] = Pitched{pitched, buffer};
  return pitched;
}

std::shared_ptr<AudioClip> AudioClipCache::Get(const std::string& path) {
  auto it = clips_.find(path);
  if (it != clips_.end()) return it->second;
  auto clip = AudioClip::LoadUncached(path);
  // Failed clips are kept too, so a bad file is not read again through this cache until Clear.
  clips_.emplace(path, clip);
  return clip;
}

}  // namespace engine
