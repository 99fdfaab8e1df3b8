#pragma once

#include "game/core/BootState.h"

namespace capshot {

// Whether the loading sequence has finished: what every screen controller waits for before it shows
// anything. The one place the screens read the start-up flag.
inline bool BootFinished() { return BootState::Instance().IsBootLoaded(); }

}  // namespace capshot
