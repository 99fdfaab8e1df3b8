#pragma once

#include <string>

#include "engine/core/Life.h"
#include "platform/links/DesktopLinkNotice.h"
#include "platform/links/ILinks.h"

namespace platform {

// A desktop has no phone store to open: the address is logged and a short notice tells the player
// where the phone would have gone. Nothing is started on the machine.
class DesktopLinks : public ILinks {
 public:
  ~DesktopLinks() override;

  // Words of the notice in the player's language; English when unset.
  void SetTextSource(DesktopLinkTextSource source);
  bool OpenURL(const std::string& url) override;

  // The notice, once made (nullptr before).
  DesktopLinkNotice* notice() const { return notice_.get(); }
  const std::string& lastOpened() const { return lastOpened_; }

 private:
  engine::Ref<DesktopLinkNotice> notice_;
  DesktopLinkTextSource texts_;
  std::string lastOpened_;
};

}  // namespace platform
