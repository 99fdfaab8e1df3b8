#include "game/looks/FaceRandom.h"

#include <random>

namespace capshot {

namespace {
std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}
}  // namespace

void FaceRandom::Seed(uint32_t seed) { Generator().seed(seed); }

float FaceRandom::Range(float min, float max) {
  if (!(max > min)) return min;
  std::uniform_real_distribution<float> d(min, max);
  return d(Generator());
}

int FaceRandom::RangeInt(int min, int maxInclusive) {
  if (maxInclusive <= min) return min;
  std::uniform_int_distribution<int> d(min, maxInclusive);
  return d(Generator());
}

}  // namespace capshot
