// Where the levelcheck tests find their small levels (see LevelCheck_test.cpp) and the game's settings.
#pragma once

namespace levelcheck::test {

inline constexpr const char* kLevels = CAPSHOT_SOURCE_DIR "/tests/tools/levelcheck/levels";
inline constexpr const char* kSettings = CAPSHOT_SOURCE_DIR "/assets/config/settings.json";

}  // namespace levelcheck::test
