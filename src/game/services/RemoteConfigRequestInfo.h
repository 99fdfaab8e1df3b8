#pragma once

#include <string>

namespace capshot {

// Body of the configuration request; members go out in this order.
struct RemoteConfigRequestInfo {
  std::string bundleId;
  std::string tkUid;
  std::string platform;
  int buildNumber = 0;

  template <class V>
  void Fields(V& v) {
    v("bundleId", bundleId);
    v("tkUid", tkUid);
    v("platform", platform);
    v("buildNumber", buildNumber);
  }
};

}  // namespace capshot
