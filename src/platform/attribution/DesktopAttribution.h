#pragma once

#include "platform/attribution/AttributionCall.h"
#include "platform/attribution/IAttribution.h"

namespace platform {

// No attribution on the desktop: each call is recorded and logged (without the key), so a developer
// can see the game connect at start-up and on every resume.
class DesktopAttribution : public IAttribution {
 public:
  void Init(const std::string& apiKey) override;
  bool IsInitialized() const override { return initialized_; }
  const AttributionCalls& calls() const { return calls_; }

 private:
  bool initialized_ = false;
  AttributionCalls calls_;
};

}  // namespace platform
