/*
 * Logs and remembers the address, then shows it on a notice that is created on first need and
 * reused.
 */
#include "platform/links/DesktopLinks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace platform {

DesktopLinks::~DesktopLinks() {
  if (DesktopLinkNotice* notice = notice_.get()) notice->gameObject().scene().Destroy(&notice->gameObject());
}

void DesktopLinks::SetTextSource(DesktopLinkTextSource source) {
  // Kept as well as passed on, so a notice made later gets the same words.
  texts_ = std::move(source);
  if (DesktopLinkNotice* notice = notice_.get()) notice->SetTextSource(texts_);
}

bool DesktopLinks::OpenURL(const std::string& url) {
  engine::Log(engine::LogLevel::Important, "[Links]", "would open " + url);
  lastOpened_ = url;
  engine::World* world = engine::World::CurrentOrNull();
  // The address is already recorded; only the notice needs a world.
  if (!world) return true;
  if (!notice_) {
    notice_ = DesktopLinkNotice::Create(*world);
    notice_->SetTextSource(texts_);
  }
  notice_->Show(url);
  return true;
}

}  // namespace platform
