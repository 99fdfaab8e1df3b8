#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/social/ISocialAnalytics.h"

namespace platform {

// Social analytics for tests: records every call. Initialisation completes at once, or, with
// completeInitAtOnce false, when the test calls CompleteInitialization().
class RecordingSocialAnalytics : public ISocialAnalytics {
 public:
  struct Event {
    std::string name;
    std::optional<double> valueToSum;
  };

  bool initialized = false;
  bool completeInitAtOnce = true;
  int initializeCalls = 0;
  int activations = 0;
  std::vector<Event> events;

  bool IsInitialized() const override { return initialized; }
  void Initialize(std::function<void()> onInitialized) override;
  void ActivateApp() override { ++activations; }
  void LogAppEvent(const std::string& name, std::optional<double> valueToSum) override {
    events.push_back({name, valueToSum});
  }

  // Finishes a pending initialisation; false when none is pending.
  bool CompleteInitialization();

 private:
  std::vector<std::function<void()>> pending_;
};

}  // namespace platform
