#pragma once

#include <vector>

namespace platform {

// One call the game made of the attribution SDK, as the stand-ins record it: never the key itself.
struct AttributionCall {
  enum class Kind { Init };
  Kind kind = Kind::Init;
  bool keyAccepted = false;  // the key had the form of one
};

using AttributionCalls = std::vector<AttributionCall>;

}  // namespace platform
