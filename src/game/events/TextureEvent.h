#pragma once

#include "game/core/Texture2D.h"
#include "game/events/EventChannel.h"

namespace capshot {

// A channel carrying a picture, and its listener; registers while enabled.
using TextureEvent = EventChannel<const Texture2D&>;
using TextureEventListener = EventListener<const Texture2D&>;

}  // namespace capshot
