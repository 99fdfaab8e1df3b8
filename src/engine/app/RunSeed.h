#pragma once

#include <cstdint>

#include "engine/app/CommandLine.h"

namespace engine {

class World;

// The seed of a run: --seed when given; else Random::kDefaultSeed headless (so a headless run always
// replays), or the clock in a window (logged, so that session can be replayed with --seed).
uint64_t ChooseRunSeed(const CommandLine& commandLine, bool headless);

// Seeds the world's random source for the run.
void SeedWorld(World& world, const CommandLine& commandLine, bool headless);

}  // namespace engine
