/*
 * Runs two tasks around one kept picture: one copies a drawn frame into it, the other writes it
 * out as a PNG and opens the share sheet. A share needs an earlier capture, since it reads what
 * that left in screenShot_. Both tasks raise their flag at the start and drop it on each way out;
 * ShareFunction polls the sharing one.
 */
#include "game/share/ShareManager.h"

#include <filesystem>
#include <system_error>

#include "engine/render/Renderer.h"
#include "engine/store/Storage.h"
#include "game/core/Logger.h"
#include "platform/share/ShareSheet.h"

namespace capshot {

namespace {
constexpr const char* kShareManagerTag = "[Share]";
}

std::string ShareManager::ShareFilePath() {
  return engine::Storage::Instance().folders.PersistentFile(SHARE_FILE);
}

void ShareManager::DelayTakeScreenShot(double time) {
  if (!gameObject().activeInHierarchy()) {
    Logger::Error("no capture: the share manager is switched off", kShareManagerTag);
    return;
  }
  StartTask(CaptureTask(time));
}

engine::Task ShareManager::CaptureTask(double delay) {
  capturing_ = true;
  if (delay > 0) co_await engine::Seconds(delay);
  engine::Renderer* renderer = world().GetSystem<engine::Renderer>();
  if (!renderer) {
    Logger::Error("no renderer to capture the screen from", kShareManagerTag);
    capturing_ = false;
    co_return;
  }
  // A headless run draws only the frames it keeps: this one is drawn as it would be every frame.
  renderer->RequestDraw();
  // The read-back comes after the requested draw, at the end of the frame.
  co_await engine::EndOfFrame();
  const engine::RgbaImage frame = renderer->Capture();
  if (frame.empty()) {
    Logger::Error("the frame could not be read for the share picture", kShareManagerTag);
    capturing_ = false;
    co_return;
  }
  // Overwritten in place: whatever shows the picture follows the newest capture.
  if (!screenShot_) screenShot_ = std::make_shared<engine::RgbaImage>();
  // Resized before the bytes are copied in, so that width, height and byte count agree when the
  // screen's size has changed, as from 1920x1080 to 1080x1920.
  if (screenShot_->width() != frame.width() || screenShot_->height() != frame.height())
    screenShot_->Resize(frame.width(), frame.height());
  std::vector<uint8_t>& pixels = screenShot_->mutablePixels();
  pixels = frame.pixels();
  // Alpha is the fourth byte of a pixel: for two pixels (8 bytes) the loop sets indexes 3 and 7.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // an RGB picture: no see-through
  screenShot_->MarkChanged();
  co_await engine::NextFrame();
  capturing_ = false;
}

bool ShareManager::Share(int /*gemAmount*/) {
  if (!screenShot_ || screenShot_->empty()) {
    Logger::Warning("nothing captured to share", kShareManagerTag);
    return false;
  }
  if (sharing_ || !gameObject().activeInHierarchy()) return false;
  StartTask(ShareTask());
  // True means that the task was started, not that the picture went out: a later failure is logged
  // and leaves isShare_ as it was.
  return true;
}

engine::Task ShareManager::ShareTask() {
  sharing_ = true;
  const std::string path = ShareFilePath();
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    std::filesystem::remove(path, ec);
    co_await engine::EndOfFrame();
  }
  // The picture as it is now: a capture landing while the file is written must not tear it.
  const engine::RgbaImage picture = *screenShot_;
  std::string error;
  if (!picture.WritePng(path, &error)) {
    Logger::Error("the share picture could not be written: " + error, kShareManagerTag);
    // A failed write may have left part of a file, which must not stay under the share path.
    std::filesystem::remove(path, ec);
    sharing_ = false;
    co_return;
  }
  co_await engine::EndOfFrame();
  platform::ShareRequest request;
  request.imagePath = path;
  request.mimeType = "image/png";
  request.text = shareLink;
  request.chooserTitle = kChooserTitle;
  if (platform::ShareSheet::Get().Share(request))
    isShare_ = true;
  else
    Logger::Error("the share sheet did not open", kShareManagerTag);
  sharing_ = false;
}

}  // namespace capshot
