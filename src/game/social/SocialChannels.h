#pragma once

#include "engine/core/Singleton.h"
#include "game/events/EventChannels.h"

namespace capshot {

// The social layer's channels, authored once: FBManager raises the login and logout channels (cloud
// save, Messenger and the social screens hear them); FacebookManager raises the gem reward channel with
// the gems just paid, which a running level manager answers with its gem animation.
struct SocialChannels : engine::Singleton<SocialChannels> {
  BasicEvent LoginSuccessEvent;
  BasicEvent LogoutSuccessEvent;
  IntEvent GemRewardEvent;
};

}  // namespace capshot
