#pragma once

#include <string>

namespace capshot {

// The backend's answer: which game to promote, its picture and the partner's tracking links. Every
// member is a text; a missing or empty one means "keep what you have".
struct CrossPromoResponse {
  std::string imageLink;
  std::string impressionLink;
  std::string clickedLink;
  std::string name;
  std::string appId;
  std::string bundleId;
  std::string campaignId;

  template <class V>
  void Fields(V& v) {
    v("imageLink", imageLink);
    v("impressionLink", impressionLink);
    v("clickedLink", clickedLink);
    v("name", name);
    v("appId", appId);
    v("bundleId", bundleId);
    v("campaignId", campaignId);
  }
};

}  // namespace capshot
