#pragma once

#include <memory>
#include <string>

#include "platform/links/ILinks.h"

namespace platform {

// The link opener of the running world: the desktop one unless a runner or test installs another.
//
//   Links::Open(*LinkPolicy::StorePageUrl("com.tarvock.lidrunner"));
//   Links::Open("https://example.com/community");
//   Links::Install(std::make_unique<ScriptedLinks>());   // tests, before the game opens anything
class Links {
 public:
  static ILinks& Get();
  static bool HasInstance();
  template <class T>
  static T& Install(std::unique_ptr<T> links) {
    T& ref = *links;
    Set(std::move(links));
    return ref;
  }
  // Opens `url` when LinkPolicy allows it; anything else is logged and refused (false).
  static bool Open(const std::string& url);

 private:
  static void Set(std::unique_ptr<ILinks> links);
};

}  // namespace platform
