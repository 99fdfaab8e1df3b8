#pragma once

#include <memory>

#include "platform/device/IDeviceFacts.h"

namespace platform {

// The device facts of the running world. The desktop implementation is installed on first use; a runner
// or a test installs another before that (or replaces it at any time).
class DeviceFacts {
 public:
  static IDeviceFacts& Get();
  template <class T>
  static T& Install(std::unique_ptr<T> facts) {
    T& ref = *facts;
    Set(std::move(facts));
    return ref;
  }

 private:
  static void Set(std::unique_ptr<IDeviceFacts> facts);
};

}  // namespace platform
