/*
 * Forwards the faces' draws and seeding to one named stream, fetched from the current world at
 * each call, so no stream is kept across worlds.
 */
#include "game/looks/FaceRandom.h"

#include "engine/core/World.h"

namespace capshot {

namespace {
engine::RandomStream& Stream() { return engine::World::Current().random().Stream("faces"); }
}  // namespace

void FaceRandom::Seed(uint32_t seed) { Stream().Seed(seed); }
float FaceRandom::Range(float min, float max) { return Stream().Range(min, max); }
int FaceRandom::RangeInt(int min, int maxInclusive) { return Stream().RangeInt(min, maxInclusive); }

}  // namespace capshot
