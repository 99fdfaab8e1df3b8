#pragma once

#include <cstdint>

namespace capshot {

// The draws behind the faces' blinking and drifting: the "faces" stream of the current world's random
// source (main thread only). Seed sets that stream, for tests that replay a face exactly.
class FaceRandom {
 public:
  static void Seed(uint32_t seed);
  // Uniform in [min, max).
  static float Range(float min, float max);
  // Uniform integer in [min, max], both inclusive.
  static int RangeInt(int min, int maxInclusive);
};

}  // namespace capshot
