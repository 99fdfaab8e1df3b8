#pragma once

#include <string>

namespace capshot {

// Body of the promotion request; members go out in this order.
struct CrossPromoRequest {
  std::string tkUid;
  std::string platform;
  std::string bundleId;

  template <class V>
  void Fields(V& v) {
    v("tkUid", tkUid);
    v("platform", platform);
    v("bundleId", bundleId);
  }
};

}  // namespace capshot
