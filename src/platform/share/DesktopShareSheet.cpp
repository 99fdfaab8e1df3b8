/*
 * Shares a picture by copying it into a folder taken from the environment and showing a notice
 * with the copy's path. Share picks the folder, then a free name, copies, records the copy and
 * only then touches the notice, so a failed copy leaves lastCopy_ empty and shows nothing. The
 * text source is kept here because the notice is made late, at the first successful share with a
 * world.
 */
#include "platform/share/DesktopShareSheet.h"

#include <cstdlib>
#include <ctime>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace platform {

namespace {
constexpr const char* kDesktopShareSheetTag = "[Share]";

std::filesystem::path AbsoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  // An unset, empty or relative value gives an empty path, which lets PicturesFolder try its next
  // choice.
  if (!value || !*value) return {};
  std::filesystem::path path(value);
  return path.is_absolute() ? path : std::filesystem::path();
}

// "capshot-20261225-081500.png", with "-2", "-3"... when a share in the same second came first.
std::filesystem::path FreeName(const std::filesystem::path& folder) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const std::string base = std::string("capshot-") + stamp;
  std::filesystem::path candidate = folder / (base + ".png");
  std::error_code ec;
  // Stops at "-999". If that is taken too, the name is returned anyway and copy_file, which
  // doesn't overwrite by default, reports the error.
  for (int n = 2; std::filesystem::exists(candidate, ec) && n < 1000; ++n)
    candidate = folder / (base + "-" + std::to_string(n) + ".png");
  return candidate;
}
}  // namespace

DesktopShareSheet::~DesktopShareSheet() {
  // The notice is a persistent object of the world, so it must be destroyed here or it would
  // outlive the sheet.
  if (DesktopShareNotice* notice = notice_.get()) notice->gameObject().scene().Destroy(&notice->gameObject());
}

std::filesystem::path DesktopShareSheet::PicturesFolder() {
  if (std::filesystem::path pictures = AbsoluteFromEnv("XDG_PICTURES_DIR"); !pictures.empty())
    return pictures / "Capshot";
  if (std::filesystem::path home = AbsoluteFromEnv("HOME"); !home.empty())
    return home / "Pictures" / "Capshot";
  return {};
}

void DesktopShareSheet::SetTextSource(DesktopShareTextSource source) {
  texts_ = std::move(source);
  if (DesktopShareNotice* notice = notice_.get()) notice->SetTextSource(texts_);
}

bool DesktopShareSheet::Share(const ShareRequest& request) {
  // Cleared first, so that a failure on any path below can't leave the previous share's copy in
  // place.
  lastCopy_.clear();
  const std::filesystem::path folder = PicturesFolder();
  if (folder.empty()) {
    engine::Log(engine::LogLevel::Error, kDesktopShareSheetTag,
                "no pictures folder to copy the shared picture to");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path target = FreeName(folder);
  // The folder's error is tested first because copy_file resets ec.
  if (ec || !std::filesystem::copy_file(request.imagePath, target, ec) || ec) {
    engine::Log(engine::LogLevel::Error, kDesktopShareSheetTag,
                "cannot copy the shared picture to " + target.string() + ": " + ec.message());
    return false;
  }
  lastCopy_ = target;
  engine::Log(engine::LogLevel::Important, kDesktopShareSheetTag,
              "picture saved to " + target.string() + " with " + request.text);
  engine::World* world = engine::World::CurrentOrNull();
  // The copy is already made, so a missing world costs only the notice.
  if (!world) return true;
  if (!notice_) {
    notice_ = DesktopShareNotice::Create(*world);
    notice_->SetTextSource(texts_);
  }
  notice_->Show(target.string());
  return true;
}

}  // namespace platform
