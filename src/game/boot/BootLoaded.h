#pragma once

namespace capshot {

// True once the boot sequence has finished: the one test every screen makes before it starts.
bool IsBootLoaded();

}  // namespace capshot
