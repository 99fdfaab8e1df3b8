#pragma once

#include "engine/core/Singleton.h"
#include "game/ui/EventChannels.h"

namespace capshot {

// The channel objects of the project, authored once and handed to every component that raises or
// hears them (the scene builders wire these pointers).
struct GameChannels : engine::Singleton<GameChannels> {
  BasicEvent GemChangeEvent;     // the gem balance changed or a look was bought
  BasicEvent ResetGameEvent;     // the level is to be reloaded
  BoolEvent LoadingEvent;        // true when a wait starts, false when it ends
  IntEvent rateStarEvent;        // the player picked a rating
  BasicEvent popupOpenEvent;     // a popup was set up and shown
  BoolEvent popupCloseEvent;     // true by its OK button, false by its close button
  BasicEvent LoginSuccessEvent;  // Facebook login finished
  BasicEvent LogoutSuccessEvent;
  BasicEvent DataConflictEvent;  // local and cloud records differ
  MenuTypeEvent PushMenuEvent;
  MenuTypeEvent PopMenuEvent;
  MenuTypeEvent MenuFocusEvent;
  MenuTypeEvent MenuDefocusEvent;
};

}  // namespace capshot
