#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "game/events/EventChannel.h"

namespace capshot {

// A channel carrying a sound clip, its listener (registers while enabled) and its dispatcher (raised
// by a control or an animation event).
using AudioClipEvent = EventChannel<const std::shared_ptr<engine::AudioClip>&>;
using AudioClipEventListener = EventListener<const std::shared_ptr<engine::AudioClip>&>;
using AudioClipEventDispatcher = EventDispatcher<const std::shared_ptr<engine::AudioClip>&>;

}  // namespace capshot
