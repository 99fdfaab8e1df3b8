#pragma once

#include <string>

namespace capshot {

// The cloud save's request and answer bodies, members in this order.
struct FetchInfo {
  std::string tkUid;
  std::string facebookId;
  std::string bundleId;

  template <class V>
  void Fields(V& v) {
    v("tkUid", tkUid);
    v("facebookId", facebookId);
    v("bundleId", bundleId);
  }
};

struct SyncInfo {
  std::string tkUid;
  std::string facebookId;
  std::string bundleId;
  std::string data;  // the JSON text of the local SyncGameData

  template <class V>
  void Fields(V& v) {
    v("tkUid", tkUid);
    v("facebookId", facebookId);
    v("bundleId", bundleId);
    v("data", data);
  }
};

struct FetchResponse {
  std::string data;  // the JSON text of the server's SyncGameData

  template <class V>
  void Fields(V& v) {
    v("data", data);
  }
};

}  // namespace capshot
