#pragma once

#include <memory>

#include "platform/ads/IAdMediation.h"

namespace platform {

// The ad mediation SDK of the running world: the desktop one unless a runner or test installs another
// first. Install it before the game sets up its ads; the game registers its listeners on the SDK it
// finds then.
class AdMediation {
 public:
  static IAdMediation& Get();
  // Whether this world has one yet (Get would make the desktop one).
  static bool HasInstance();
  template <class T>
  static T& Install(std::unique_ptr<T> sdk) {
    T& ref = *sdk;
    Set(std::move(sdk));
    return ref;
  }

 private:
  static void Set(std::unique_ptr<IAdMediation> sdk);
};

}  // namespace platform
