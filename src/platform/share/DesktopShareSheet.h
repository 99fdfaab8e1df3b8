#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Life.h"
#include "platform/share/DesktopShareNotice.h"
#include "platform/share/IShareSheet.h"

namespace platform {

// A desktop has no share sheet: the picture is copied where the player can find it (the pictures
// folder, "Capshot" under $XDG_PICTURES_DIR, else under ~/Pictures) and a short notice says where.
// Nothing is started on the machine.
class DesktopShareSheet : public IShareSheet {
 public:
  ~DesktopShareSheet() override;

  // The folder copies go to. Only absolute paths from the environment are taken; empty when there is
  // no home either.
  static std::filesystem::path PicturesFolder();

  void SetTextSource(DesktopShareTextSource source);
  bool Share(const ShareRequest& request) override;

  DesktopShareNotice* notice() const { return notice_.get(); }
  // The copy the last share made (empty before, or when it failed).
  const std::filesystem::path& lastCopy() const { return lastCopy_; }

 private:
  engine::Ref<DesktopShareNotice> notice_;
  DesktopShareTextSource texts_;
  std::filesystem::path lastCopy_;
};

}  // namespace platform
