/*
 * Records each Init and counts the keys that match.
 */
#include "platform/attribution/ScriptedAttribution.h"

#include "platform/attribution/Attribution.h"

namespace platform {

void ScriptedAttribution::Init(const std::string& apiKey) {
  const bool accepted = Attribution::IsValidKey(apiKey);
  calls.push_back({AttributionCall::Kind::Init, accepted});
  // Counted even when the key's form is refused; an empty expectation matches nothing.
  if (!expectedKey_.empty() && apiKey == expectedKey_) ++matchingKeyCalls;
  if (accepted) initialized_ = true;
}

}  // namespace platform
