/*
 * Produces repeatable random numbers: a world seed, a restart key and a stream name are mixed into
 * one starting value, which is expanded into a generator's four state words. The float and integer
 * draws are built on NextU64, so each one advances its stream.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// k must be 1 to 63, as a shift by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
// FNV-1a: stream names to numbers, fixed across platforms (std::hash is not).
uint64_t HashName(std::string_view name) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (unsigned char c : name) {
    h ^= c;
    h *= 0x100000001B3ull;
  }
  return h;
}
}  // namespace

void RandomStream::Seed(uint64_t seed) {
  uint64_t state = seed;
  // The four inputs differ and the mixing is one-to-one, so at most one word is zero. An all-zero
  // state would yield zeros forever.
  for (uint64_t& s : s_) s = SplitMix(state);
}

uint64_t RandomStream::NextU64() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

// The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, still below 1.
float RandomStream::Unit() { return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f); }

float RandomStream::Range(float min, float max) {
  // An empty range returns without a draw, leaving the stream where it was.
  if (!(max > min)) return min;
  const float v = min + (max - min) * Unit();
  return v < max ? v : min;  // rounding may reach max
}

int RandomStream::RangeInt(int min, int maxInclusive) {
  if (maxInclusive <= min) return min;
  // Widened first, so the full int range gives 2^32 without overflow. For 1 to 6 the span is 6,
  // the top 4 of the 2^64 values are redrawn, and x % 6 == 5 returns 6.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxInclusive) - min) + 1;
  // Rejection keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t x;
  do x = NextU64();
  while (x >= limit);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(x % span));
}

uint64_t Random::Derive(uint64_t seed, uint64_t key, std::string_view name) {
  uint64_t state = seed;
  uint64_t mixed = SplitMix(state);
  state = mixed ^ key;
  mixed = SplitMix(state);
  state = mixed ^ HashName(name);
  return SplitMix(state);
}

void Random::Reseed(uint64_t seed) {
  seed_ = seed;
  Restart(0);
}

void Random::Restart(uint64_t key) {
  epoch_ = key;
  ++generation_;
  // Reseeded in place, so references handed out by Stream stay valid.
  for (auto& [name, stream] : streams_) stream->Seed(Derive(seed_, epoch_, name));
}

RandomStream& Random::Stream(std::string_view name) {
  auto it = streams_.find(std::string(name));
  if (it != streams_.end()) return *it->second;
  // The seed does not depend on when the stream is first asked for.
  auto stream = std::make_unique<RandomStream>(Derive(seed_, epoch_, name));
  RandomStream& ref = *stream;
  streams_.emplace(std::string(name), std::move(stream));
  return ref;
}

}  // namespace engine
