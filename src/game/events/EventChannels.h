#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/events/AudioClipEvent.h"
#include "game/events/EventChannel.h"
#include "game/events/MenuType.h"
#include "game/events/TextureEvent.h"

namespace capshot {

// The channel family, one member per value type (the texture and sound clip members have headers of
// their own).
using BasicEvent = EventChannel<>;
using BoolEvent = EventChannel<bool>;
using FloatEvent = EventChannel<float>;
using StringEvent = EventChannel<const std::string&>;
using StringArrayEvent = EventChannel<const std::vector<std::string>&>;
using RectEvent = EventChannel<engine::Rect>;
using MenuTypeEvent = EventChannel<MenuType>;

// IntEvent passes over listeners whose object has been destroyed.
class IntEvent : public EventChannel<int> {
 public:
  IntEvent() : EventChannel<int>(true) {}
};

using BasicEventListener = EventListener<>;
using BoolEventListener = EventListener<bool>;
using FloatEventListener = EventListener<float>;
using StringEventListener = EventListener<const std::string&>;
using StringArrayEventListener = EventListener<const std::vector<std::string>&>;
using RectEventListener = EventListener<engine::Rect>;
// A menu listener with no channel set neither registers nor fails.
using MenuTypeEventListener = EventListener<MenuType>;

// Hears from its start until it is destroyed.
class IntEventListener : public EventListener<int> {
 public:
  IntEventListener() : EventListener<int>(ListenerRegistration::StartedToDestroyed) {}
};

using BasicEventDispatcher = EventDispatcher<>;
using BoolEventDispatcher = EventDispatcher<bool>;
using FloatEventDispatcher = EventDispatcher<float>;

}  // namespace capshot
