#pragma once

// Lives in the base layer, below tasks and tween; the core passes it on to its own users.
#include "engine/base/Time.h"
