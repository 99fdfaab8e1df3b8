#pragma once

#include "engine/core/Signal.h"

namespace engine {

// A control's listeners (a button's onClick, a toggle's onValueChanged, the back key): the engine's one
// signal type, under the name the controls have always used.
template <class... Args>
using CallbackList = Signal<Args...>;

}  // namespace engine
