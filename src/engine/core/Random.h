#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// One generator of a random stream: xoshiro256**, seeded through SplitMix64. Its own arithmetic (no
// standard distribution) so a seed gives the same numbers with every compiler and library.
class RandomStream {
 public:
  RandomStream() { Seed(0); }
  explicit RandomStream(uint64_t seed) { Seed(seed); }

  void Seed(uint64_t seed);
  uint64_t NextU64();
  uint32_t NextU32() { return static_cast<uint32_t>(NextU64() >> 32); }
  // Uniform in [0, 1).
  float Unit();
  // Uniform in [min, max); min when the range is empty.
  float Range(float min, float max);
  // Uniform whole number in [min, maxInclusive]; min when the range is empty.
  int RangeInt(int min, int maxInclusive);

 private:
  uint64_t s_[4];
};

// Every random draw of a world comes from here. Consumers draw from named streams, each derived from
// the one seed and its name, so a consumer that draws more or less leaves the others' numbers alone.
// Restart(key) re-derives every stream from (seed, key, name): the game restarts them at each level
// load, so an attempt draws the same numbers whatever came before it.
class Random {
 public:
  // The seed of a headless run (and of a world nobody seeded) when none is given on the command line.
  static constexpr uint64_t kDefaultSeed = 1;

  uint64_t seed() const { return seed_; }
  uint64_t epoch() const { return epoch_; }
  // Counts Reseed and Restart calls: a consumer that seeds a generator of its own from a stream
  // compares it to know when to take a new seed.
  uint64_t generation() const { return generation_; }
  // A new seed; every stream restarts from it (epoch 0).
  void Reseed(uint64_t seed);
  // Every stream starts over from (seed, key).
  void Restart(uint64_t key);
  // The stream of a consumer, created on first use; the reference stays valid for the world's life.
  RandomStream& Stream(std::string_view name);

  // The starting state of stream `name` under (seed, key).
  static uint64_t Derive(uint64_t seed, uint64_t key, std::string_view name);

 private:
  uint64_t seed_ = kDefaultSeed;
  uint64_t epoch_ = 0;
  uint64_t generation_ = 1;  // 0 is left for "never seeded" on the consumers' side
  std::unordered_map<std::string, std::unique_ptr<RandomStream>> streams_;
};

}  // namespace engine
