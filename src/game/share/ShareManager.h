#pragma once

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/RgbaImage.h"

namespace capshot {

// Captures the screen after a good shot and hands the picture to the system's share sheet with the
// game's share link (platform::ShareSheet). One picture is kept and overwritten by each capture, at
// the size the frame has then. A share writes it to "shareImage.png" in the private data folder first;
// the sheet is called only once that file is complete.
class ShareManager : public engine::SingletonSceneBehavior<ShareManager> {
 public:
  static constexpr const char* SHARE_FILE = "shareImage.png";
  static constexpr const char* kChooserTitle = "Share with your friends";

  // Authored from the build's settings (shareURL).
  std::string shareLink;

  // Waits `time` seconds, then captures the frame as drawn.
  void DelayTakeScreenShot(double time = 0);
  void ResetShare() { isShare_ = false; }
  // Starts the share task. Nothing happens without a capture or while a share is being written.
  bool Share(int gemAmount = 0);

  // The captured picture (RGB, opaque), nullptr before the first capture.
  const std::shared_ptr<engine::RgbaImage>& screenShot() const { return screenShot_; }
  bool isShare() const { return isShare_; }
  bool IsSharing() const { return sharing_; }
  bool IsCapturing() const { return capturing_; }
  // Where the share picture is written.
  static std::string ShareFilePath();

 protected:
  void OnEnable() override { isShare_ = false; }

 private:
  engine::Task CaptureTask(double delay);
  engine::Task ShareTask();

  std::shared_ptr<engine::RgbaImage> screenShot_;
  bool isShare_ = false;
  bool sharing_ = false;
  bool capturing_ = false;
};

}  // namespace capshot
