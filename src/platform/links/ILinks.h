#pragma once

#include <string>

namespace platform {

// Opens addresses outside the game: a store page ("market://details?id=..."), a community page.
// Main thread only. Callers go through Links::Open, which refuses any address that is not a store page
// of a well-formed package or an https page, so an implementation is only ever handed those.
class ILinks {
 public:
  virtual ~ILinks() = default;

  // True when the address was handed to whatever opens it.
  virtual bool OpenURL(const std::string& url) = 0;
};

}  // namespace platform
