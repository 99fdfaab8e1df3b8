#pragma once

#include <string>
#include <vector>

#include "game/services/TrackingEvent.h"

namespace capshot {

// Body of one tracking request: who sends, and a batch of events, oldest first.
struct TrackingMessage {
  std::string bundleId;
  std::string country;
  std::string device;
  std::string platform;
  std::string tkUid;
  std::string osVersion;
  std::string tkSdkVersion;
  std::vector<TrackingEvent> subMessages;

  template <class V>
  void Fields(V& v) {
    v("bundleId", bundleId);
    v("country", country);
    v("device", device);
    v("platform", platform);
    v("tkUid", tkUid);
    v("osVersion", osVersion);
    v("tkSdkVersion", tkSdkVersion);
    v("subMessages", subMessages);
  }
};

}  // namespace capshot
