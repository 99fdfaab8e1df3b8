/*
 * Answers from members the test sets, counting country and advertising requests; Manual requests
 * wait in pending_ until DeliverAdvertisingId.
 */
#include "platform/device/ScriptedDeviceFacts.h"

namespace platform {

std::string ScriptedDeviceFacts::GetCountryCode() {
  ++countryCalls;
  if (!countryFailure.empty()) throw BridgeError(countryFailure);
  return country;
}

bool ScriptedDeviceFacts::RequestAdvertisingIdentifier(
    std::function<void(const AdvertisingIdResult&)> callback) {
  ++advertisingRequests;
  switch (advertising) {
    case Advertising::None:
      return false;
    case Advertising::Immediate:
      if (callback) callback(advertisingAnswer);
      return true;
    case Advertising::Manual:
      pending_.push_back(std::move(callback));
      return true;
  }
  return false;
}

int ScriptedDeviceFacts::DeliverAdvertisingId() {
  // Taken out first, so a callback that asks again joins the next delivery instead of growing the
  // list being walked.
  auto waiting = std::move(pending_);
  pending_.clear();
  for (auto& callback : waiting)
    if (callback) callback(advertisingAnswer);
  // Empty callbacks are counted too.
  return static_cast<int>(waiting.size());
}

}  // namespace platform
