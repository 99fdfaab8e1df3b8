#pragma once

#include <string>

namespace capshot {

// Body of the authentication request; members go out in this order.
struct AuthenInfo {
  std::string advertisingId;
  std::string developerDeviceId;
  std::string bundleId;
  std::string platform;
  std::string country;
  std::string device;
  std::string osVersion;
  std::string tkUid;
  std::string facebookId;

  template <class V>
  void Fields(V& v) {
    v("advertisingId", advertisingId);
    v("developerDeviceId", developerDeviceId);
    v("bundleId", bundleId);
    v("platform", platform);
    v("country", country);
    v("device", device);
    v("osVersion", osVersion);
    v("tkUid", tkUid);
    v("facebookId", facebookId);
  }
};

}  // namespace capshot
