#pragma once

#include <memory>

#include "platform/share/IShareSheet.h"

namespace platform {

// The share sheet of the running world: the desktop one unless a runner or test installs another.
//
//   ShareSheet::Get().Share({path, "image/png", "", link});
//   ShareSheet::Install(std::make_unique<ScriptedShareSheet>());   // tests, before the game shares
class ShareSheet {
 public:
  static IShareSheet& Get();
  static bool HasInstance();
  template <class T>
  static T& Install(std::unique_ptr<T> sheet) {
    T& ref = *sheet;
    Set(std::move(sheet));
    return ref;
  }

 private:
  static void Set(std::unique_ptr<IShareSheet> sheet);
};

}  // namespace platform
