#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips the drawing and the hit tests of everything below to this element's rectangle (its
// screen-aligned bounds): the viewport of a scroll view.
class RectMask2D : public Component {};

}  // namespace engine
