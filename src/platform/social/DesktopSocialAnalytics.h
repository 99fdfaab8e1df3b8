#pragma once

#include "platform/social/ISocialAnalytics.h"

namespace platform {

// No social SDK on the desktop: analytics calls become info log lines so a developer can follow them.
class DesktopSocialAnalytics : public ISocialAnalytics {
 public:
  bool IsInitialized() const override { return initialized_; }
  void Initialize(std::function<void()> onInitialized) override;
  void ActivateApp() override;
  void LogAppEvent(const std::string& name, std::optional<double> valueToSum) override;

 private:
  bool initialized_ = false;
};

}  // namespace platform
