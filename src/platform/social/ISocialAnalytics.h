#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

// The social network SDK's app analytics: initialisation, app activation and app events.
// Main thread only; the initialisation callback arrives on the main thread, at most once.
class ISocialAnalytics {
 public:
  virtual ~ISocialAnalytics() = default;

  virtual bool IsInitialized() const = 0;
  virtual void Initialize(std::function<void()> onInitialized) = 0;
  // Reports that the app is active (start-up and every resume).
  virtual void ActivateApp() = 0;
  // An app event with an optional number to sum and no parameters.
  virtual void LogAppEvent(const std::string& name, std::optional<double> valueToSum) = 0;
};

}  // namespace platform
