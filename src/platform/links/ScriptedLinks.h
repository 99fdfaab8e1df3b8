#pragma once

#include <string>
#include <vector>

#include "platform/links/ILinks.h"

namespace platform {

// The link opener for tests: records every address it is handed; `fail` makes it refuse them.
class ScriptedLinks : public ILinks {
 public:
  bool fail = false;
  std::vector<std::string> opened;  // in order, refused ones included

  bool OpenURL(const std::string& url) override {
    opened.push_back(url);
    return !fail;
  }
};

}  // namespace platform
