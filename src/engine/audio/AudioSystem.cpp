/*
 * Tracks each sound as a voice with a start and end on the world's clock, and plays it on an
 * SDL_mixer channel when a device is open. Without a device or a free channel, timing, queries and
 * play records still work. StartVoice creates voices, the owner calls pause, rescale or stop them,
 * and OnFrameEnd removes finished ones and decodes queued clips. The device, its user count and
 * the channel table are shared by the process, so a tracked voice touches its channel only after
 * OwnsChannel confirms it.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kAudioSystemTag = "[Audio]";
constexpr size_t kMaxPlayRecords = 4096;
constexpr int kMaxMixChannels = 256;
constexpr double kForever = std::numeric_limits<double>::infinity();

// SDL_mixer is one device per process; worlds come and go (one per test), so the device is shared and
// counted, and each channel remembers which voice last started on it.
int g_deviceUsers = 0;
std::string g_driverName;
// Indexed by channel; holds the voice's id, or 0 when no voice claims the channel.
std::vector<uint64_t> g_channelOwner;
// Voices are numbered across worlds, and a world may run on a thread of its own (the editor's check).
std::atomic<uint64_t> g_nextVoiceId{1};

// The mixer while a device is open (opening one loads it).
const MixerLibrary& SystemMixer() { return *MixerLibrary::Loaded(); }

float ClampPitch(float pitch) { return std::isfinite(pitch) ? std::clamp(pitch, 0.1f, 3.0f) : 1.0f; }
float Clamp01Finite(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

AudioSystem::AudioSystem(World& world, AudioSystemOptions options)
    : world_(world), options_(std::move(options)) {
  mixer_.SetOnChanged([this] { ApplyGains(); });
  if (options_.openDevice) OpenDevice();
}

AudioSystem::~AudioSystem() {
  // Must come before CloseDevice: once deviceOpen_ is false OwnsChannel fails, and these sounds
  // would play on if another world keeps the device open.
  for (Voice& v : voices_) ReleaseChannel(v, true);
  voices_.clear();
  CloseDevice();
}

void AudioSystem::OpenDevice() {
  // A later system joins the open device as it is, so its own driver, frequency and channel
  // options have no effect.
  if (g_deviceUsers > 0) {
    ++g_deviceUsers;
    deviceOpen_ = true;
    sdlAudioInit_ = true;
    driverName_ = g_driverName;
    return;
  }
  // An explicit driver wins for this one initialisation; whatever was asked for before comes back after.
  std::optional<std::string> previousHint;
  if (!options_.driver.empty()) {
    // Copied because the pointer belongs to SDL, which frees that string when the hint is set
    // below.
    if (const char* previous = SDL_GetHint(SDL_HINT_AUDIODRIVER)) previousHint = previous;
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, options_.driver.c_str(), SDL_HINT_OVERRIDE);
  }
  const int initResult = SDL_InitSubSystem(SDL_INIT_AUDIO);
  if (!options_.driver.empty()) {
    // The reset drops the override priority; without it SDL_SetHint, at normal priority, would be
    // refused.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (previousHint) SDL_SetHint(SDL_HINT_AUDIODRIVER, previousHint->c_str());
  }
  if (initResult != 0) {
    Log(LogLevel::Error, kAudioSystemTag,
        std::string("no sound device (") + SDL_GetError() + "); sounds are tracked but not heard");
    return;
  }
  sdlAudioInit_ = true;
  const MixerLibrary* mixer = MixerLibrary::Load();
  if (!mixer) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioInit_ = false;
    return;
  }
  mixer->Init(MIX_INIT_OGG);
  // Signed 16-bit is the one format in which AudioClip can resample for pitch.
  if (mixer->OpenAudio(options_.frequency, AUDIO_S16SYS, options_.outputChannels, options_.chunkSize) != 0) {
    Log(LogLevel::Error, kAudioSystemTag,
        std::string("cannot open the sound device (") + Mix_GetError() +
            "); sounds are tracked but not heard");
    mixer->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioInit_ = false;
    return;
  }
  const int channels = mixer->AllocateChannels(std::clamp(options_.mixChannels, 1, kMaxMixChannels));
  // Sized by the count the mixer returned, which need not be the count asked for.
  g_channelOwner.assign(static_cast<size_t>(std::max(channels, 0)), 0);
  const char* driver = SDL_GetCurrentAudioDriver();
  g_driverName = driver ? driver : "";
  driverName_ = g_driverName;
  deviceOpen_ = true;
  g_deviceUsers = 1;
}

void AudioSystem::CloseDevice() {
  // deviceOpen_ stands for this system's single share of the count, so a system that never opened
  // a device takes nothing off it.
  if (!deviceOpen_) return;
  deviceOpen_ = false;
  if (--g_deviceUsers > 0) return;
  // The last user stops all channels, then undoes the steps of OpenDevice in reverse order.
  SystemMixer().HaltChannel(-1);
  SystemMixer().CloseAudio();
  SystemMixer().Quit();
  if (sdlAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_channelOwner.clear();
  g_driverName.clear();
}

// Unscaled, because the device plays on at its own rate when game time is slowed or stopped.
double AudioSystem::Now() const { return world_.time().unscaledTime; }

// The end is exclusive, so a clip of length 0 that does not loop never counts as sounding.
bool AudioSystem::Sounding(const Voice& v, double now) const { return !v.paused && (v.loop || now < v.end); }

float AudioSystem::VoiceGain(const Voice& v) const {
  // Mixer boost can only make up for lower volumes: 0.05 at +20 dB becomes 0.5, while 1.0 stays at
  // 1, the loudest a channel can go.
  return std::clamp(v.sourceVolume * v.scale * mixer_.GroupGain(v.group), 0.0f, 1.0f);
}

bool AudioSystem::OwnsChannel(const Voice& v) const {
  // The device may have finished this voice's sound and the channel may have passed to a newer
  // voice, perhaps from another world. Comparing ids keeps the old voice from pausing or halting
  // the new one.
  return deviceOpen_ && v.channel >= 0 && static_cast<size_t>(v.channel) < g_channelOwner.size() &&
         g_channelOwner[static_cast<size_t>(v.channel)] == v.id;
}

void AudioSystem::ReleaseChannel(Voice& v, bool halt) {
  if (OwnsChannel(v)) {
    if (halt) SystemMixer().HaltChannel(v.channel);
    g_channelOwner[static_cast<size_t>(v.channel)] = 0;
  }
  v.channel = -1;
}

int AudioSystem::FindFreeChannel() {
  const int count = static_cast<int>(g_channelOwner.size());
  // The mixer reports a paused channel as playing, so paused voices keep theirs.
  for (int c = 0; c < count; ++c)
    if (SystemMixer().Playing(c) == 0) return c;
  if (count >= kMaxMixChannels) return -1;
  // Grows by doubling, to at least 8 and at most 256: 16 becomes 32, and 200 becomes 256. The
  // first added channel has the old count as its index, which is what gets returned.
  const int grown = SystemMixer().AllocateChannels(std::min(kMaxMixChannels, std::max(count * 2, 8)));
  g_channelOwner.resize(static_cast<size_t>(std::max(grown, 0)), 0);
  return grown > count ? count : -1;
}

uint64_t AudioSystem::StartVoice(const VoiceRequest& request) {
  if (!request.clip || !request.clip->valid()) return 0;
  const float pitch = ClampPitch(request.pitch);
  Voice v;
  v.id = g_nextVoiceId++;
  v.owner = request.owner;
  v.sourceName = request.sourceName;
  v.clip = request.clip;
  v.group = request.group;
  v.sourceVolume = Clamp01Finite(request.sourceVolume);
  v.scale = Clamp01Finite(request.scale);
  v.loop = request.loop;
  v.oneShot = request.oneShot;
  v.start = Now();
  // Pitch changes the duration as resampling does: 3 s at pitch 1.5 ends after 2 s.
  const double length = request.clip->length() / pitch;
  v.end = v.loop ? kForever : v.start + length;

  if (deviceOpen_) {
    // May decode on the spot if the clip is still waiting in the queue. A silent clip gives null
    // and goes on as a voice without a channel.
    Mix_Chunk* chunk = request.clip->ChunkForPitch(pitch);
    if (!request.clip->valid()) return 0;  // damaged data found while decoding; logged by the clip
    if (chunk) {
      const int channel = FindFreeChannel();
      if (channel >= 0) {
        // Set before playing, or the first samples could come out at the volume the channel's last
        // user left.
        SystemMixer().Volume(channel, static_cast<int>(std::lround(VoiceGain(v) * MIX_MAX_VOLUME)));
        if (SystemMixer().PlayChannel(channel, chunk, v.loop ? -1 : 0) >= 0) {
          g_channelOwner[static_cast<size_t>(channel)] = v.id;
          v.channel = channel;
        }
      } else {
        Log(LogLevel::Warning, kAudioSystemTag,
            "every channel is busy; \"" + request.clip->name() + "\" is not heard");
      }
    }
  }

  // Recorded whether or not a channel was found. The volume is the player's times the scale,
  // without the mixer's gain.
  AudioPlayRecord record;
  record.clip = request.clip->name();
  record.path = request.clip->path();
  record.time = v.start;
  record.group = v.group;
  record.oneShot = v.oneShot;
  record.loop = v.loop;
  record.volume = v.sourceVolume * v.scale;
  record.pitch = pitch;
  record.length = v.loop ? kForever : length;
  record.source = v.sourceName;
  plays_.push_back(std::move(record));
  // Old records drop off beyond 4096, while totalPlays_ goes on counting.
  if (plays_.size() > kMaxPlayRecords) plays_.pop_front();
  ++totalPlays_;

  const uint64_t id = v.id;
  voices_.push_back(std::move(v));
  return id;
}

void AudioSystem::StopVoice(uint64_t id) {
  for (auto it = voices_.begin(); it != voices_.end(); ++it) {
    if (it->id != id) continue;
    ReleaseChannel(*it, true);
    voices_.erase(it);
    return;
  }
}

void AudioSystem::StopOwner(const AudioSource* owner) {
  for (Voice& v : voices_)
    if (v.owner == owner) ReleaseChannel(v, true);
  // A second pass, because the channel numbers needed for halting are lost with the voices.
  std::erase_if(voices_, [owner](const Voice& v) { return v.owner == owner; });
}

void AudioSystem::PauseOwner(const AudioSource* owner, bool paused) {
  const double now = Now();
  for (Voice& v : voices_) {
    if (v.owner != owner) continue;
    // Finished voices must not be paused, since Prune skips paused ones and would keep them. A
    // voice already paused does not count as sounding, so a second Pause leaves its remaining time
    // alone.
    if (paused && Sounding(v, now)) {
      v.paused = true;
      // A voice ending at 12 and paused at 10.5 has 1.5 left; resumed at 20, it ends at 21.5.
      v.remaining = v.loop ? kForever : v.end - now;
      if (OwnsChannel(v)) SystemMixer().Pause(v.channel);
    } else if (!paused && v.paused) {
      v.paused = false;
      v.end = v.loop ? kForever : now + v.remaining;
      if (OwnsChannel(v)) SystemMixer().Resume(v.channel);
    }
  }
}

void AudioSystem::SetOwnerVolume(const AudioSource* owner, float volume) {
  for (Voice& v : voices_) {
    if (v.owner != owner) continue;
    v.sourceVolume = Clamp01Finite(volume);
    if (OwnsChannel(v))
      SystemMixer().Volume(v.channel, static_cast<int>(std::lround(VoiceGain(v) * MIX_MAX_VOLUME)));
  }
}

bool AudioSystem::IsVoicePlaying(uint64_t id) const {
  const double now = Now();
  for (const Voice& v : voices_)
    if (v.id == id) return Sounding(v, now);
  return false;
}

bool AudioSystem::IsOwnerPlaying(const AudioSource* owner) const {
  const double now = Now();
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.owner == owner && Sounding(v, now); });
}

void AudioSystem::ApplyGains() {
  for (const Voice& v : voices_)
    if (OwnsChannel(v))
      SystemMixer().Volume(v.channel, static_cast<int>(std::lround(VoiceGain(v) * MIX_MAX_VOLUME)));
}

void AudioSystem::Prune() {
  const double now = Now();
  // Nobody hears the dummy driver, so its channels are freed at once; a real device keeps the tail.
  const bool halt = driverName_ == "dummy";
  for (Voice& v : voices_)
    if (!v.paused && !v.loop && now >= v.end) ReleaseChannel(v, halt);
  // Repeats the test of the loop above, which had to free the channels first. Paused voices stay
  // even past their end, because resuming computes a new one.
  std::erase_if(voices_, [now](const Voice& v) { return !v.paused && !v.loop && now >= v.end; });
}

void AudioSystem::OnFrameEnd() {
  Prune();
  if (world_.time().frameCount < 1) return;  // the first frame is shown before any decoding
  for (int i = 0; i < kDecodesPerFrame && !toDecode_.empty(); ++i) {
    // The queue does not keep clips alive, and one dropped in the meantime still uses up a turn.
    // Pitch 1 decodes without building a resampled copy.
    if (std::shared_ptr<AudioClip> clip = toDecode_.front().lock()) clip->ChunkForPitch(1.0f);
    toDecode_.pop_front();
  }
}

// Counts by clip name over the records still kept, so same-named files from different folders add
// up.
int AudioSystem::PlayCount(const std::string& clipName) const {
  return static_cast<int>(std::count_if(plays_.begin(), plays_.end(),
                                        [&](const AudioPlayRecord& r) { return r.clip == clipName; }));
}

std::vector<AudioVoiceInfo> AudioSystem::playing() const {
  const double now = Now();
  std::vector<AudioVoiceInfo> out;
  for (const Voice& v : voices_) {
    if (!Sounding(v, now)) continue;
    AudioVoiceInfo info;
    info.id = v.id;
    info.clip = v.clip->name();
    info.source = v.sourceName;
    info.player = v.owner;
    info.group = v.group;
    info.oneShot = v.oneShot;
    info.loop = v.loop;
    info.paused = v.paused;
    info.start = v.start;
    info.end = v.end;
    info.gain = VoiceGain(v);
    // A voice can sound by the clock and yet not be audible: its clip is silent, no device is
    // open, no channel was free, or its channel has passed to another voice.
    info.audible = OwnsChannel(v);
    info.channel = info.audible ? v.channel : -1;
    out.push_back(std::move(info));
  }
  return out;
}

bool AudioSystem::IsClipPlaying(const std::string& clipName) const { return CountPlaying(clipName) > 0; }

int AudioSystem::CountPlaying(const std::string& clipName) const {
  const double now = Now();
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
    return Sounding(v, now) && v.clip->name() == clipName;
  }));
}

}  // namespace engine
