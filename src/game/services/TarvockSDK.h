#pragma once

#include <string>

namespace capshot {

// The small bridge to the maker's Android library and to the platform (see platform::DeviceFacts).
class TarvockSDK {
 public:
  static constexpr const char* kVersion = "0.1.2";

  // The country code the maker's library gives for the application context. Throws
  // platform::BridgeError when the library cannot be reached.
  static std::string GetCountryCode();
  // True unless the platform reports the network as not reachable; no request is made.
  static bool IsInternetConnected();
  // Whether another app is playing audio; never on this platform.
  static bool IsOtherAudioSourcesPlaying() { return false; }
  static std::string GetVersion() { return kVersion; }
};

}  // namespace capshot
