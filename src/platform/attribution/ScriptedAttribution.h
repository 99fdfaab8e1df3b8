#pragma once

#include <string>

#include "platform/attribution/AttributionCall.h"
#include "platform/attribution/IAttribution.h"

namespace platform {

// The attribution SDK for tests: records every call and whether its key was the one the test expects
// (the key itself is not kept).
class ScriptedAttribution : public IAttribution {
 public:
  explicit ScriptedAttribution(std::string expectedKey = {}) : expectedKey_(std::move(expectedKey)) {}

  void Init(const std::string& apiKey) override;
  bool IsInitialized() const override { return initialized_; }

  AttributionCalls calls;
  // Calls whose key equalled the expected one.
  int matchingKeyCalls = 0;

 private:
  std::string expectedKey_;
  bool initialized_ = false;
};

}  // namespace platform
