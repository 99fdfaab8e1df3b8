/*
 * Passes country and connectivity questions straight on to platform::DeviceFacts and keeps no
 * state itself.
 */
#include "game/services/TarvockSDK.h"

#include "platform/device/DeviceFacts.h"

namespace capshot {

std::string TarvockSDK::GetCountryCode() { return platform::DeviceFacts::Get().GetCountryCode(); }

bool TarvockSDK::IsInternetConnected() { return platform::DeviceFacts::Get().IsNetworkReachable(); }

}  // namespace capshot
