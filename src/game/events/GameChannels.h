#pragma once

#include "engine/core/Singleton.h"
#include "game/events/EventChannels.h"

namespace capshot {

// The channel objects of the project, authored once and handed to every component that raises or
// hears them (the scene builders wire these pointers). A channel is declared here together with the
// component that raises it, so none waits for a raise that cannot come.
struct GameChannels : engine::Singleton<GameChannels> {
  // The gem balance changed (gem pickup, flying gem of a broken bottle).
  BasicEvent GemChangeEvent;
  // The level is to be reloaded (level manager).
  BasicEvent ResetGameEvent;
  // True when a wait starts, false when it ends (level manager while a level loads).
  BoolEvent LoadingEvent;
  // The menu stack (UIManager): a screen's show / hide started (raised by the screen it is handed to),
  // and the screen that gained / lost focus (raised by the manager).
  MenuTypeEvent PushMenuEvent;
  MenuTypeEvent PopMenuEvent;
  MenuTypeEvent MenuFocusEvent;
  MenuTypeEvent MenuDefocusEvent;
  // The cloud copy differs from the local one (cloud save sync); the conflict dialog answers.
  BasicEvent DataConflictEvent;
};

}  // namespace capshot
