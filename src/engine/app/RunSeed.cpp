/*
 * Picks a seed by precedence (command line, headless default, clock) and hands it to the world's
 * random source.
 */
#include "engine/app/RunSeed.h"

#include <chrono>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

uint64_t ChooseRunSeed(const CommandLine& commandLine, bool headless) {
  // Tests presence, not value, so a given seed of 0 still counts.
  if (commandLine.seed) return *commandLine.seed;
  if (headless) return Random::kDefaultSeed;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const uint64_t seed =
      static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
  Log(LogLevel::Info, "[App]",
      "random seed " + std::to_string(seed) + " (replay with --seed " + std::to_string(seed) + ")");
  return seed;
}

// Reseeding restarts the sequence, so draws made earlier are not covered by the seed.
void SeedWorld(World& world, const CommandLine& commandLine, bool headless) {
  world.random().Reseed(ChooseRunSeed(commandLine, headless));
}

}  // namespace engine
