#pragma once

#include <string>

namespace capshot {

// The backend's answer to the configuration request: the document's address, or a text without
// "http" when no online document applies.
struct ResponseData {
  std::string message;

  template <class V>
  void Fields(V& v) {
    v("message", message);
  }
};

}  // namespace capshot
