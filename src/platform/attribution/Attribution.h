#pragma once

#include <memory>
#include <string_view>

#include "platform/attribution/IAttribution.h"

namespace platform {

// The attribution SDK of the running world: the desktop one unless a runner or test installs another.
//
//   Attribution::Get().Init(gameInfo.attributionKey);   // boot (twice, as the sequence asks) and resume
//   Attribution::Install(std::make_unique<ScriptedAttribution>());   // tests
class Attribution {
 public:
  static constexpr std::size_t kKeyLength = 32;

  static IAttribution& Get();
  static bool HasInstance();
  template <class T>
  static T& Install(std::unique_ptr<T> sdk) {
    T& ref = *sdk;
    Set(std::move(sdk));
    return ref;
  }
  // 32 characters, each A-Z or 0-9.
  static bool IsValidKey(std::string_view key);

 private:
  static void Set(std::unique_ptr<IAttribution> sdk);
};

}  // namespace platform
