/*
 * Fills the desktop notice card with a title and the path of a saved picture. Create builds it
 * hidden with the default title, and each Show looks the title up again, so a text source set
 * later takes effect at the next Show.
 */
#include "platform/share/DesktopShareNotice.h"

namespace platform {

namespace {
// A long path keeps its end: the file name and the folder it sits in.
std::string ShortenPath(const std::string& path, std::size_t max) {
  if (path.size() <= max) return path;
  // With max 60 the last 57 bytes follow the three dots; max must be at least 3.
  return "..." + path.substr(path.size() - (max - 3));
}
}  // namespace

std::string DefaultDesktopShareText(DesktopShareText text) {
  switch (text) {
    case DesktopShareText::Title:
      return "Picture saved for sharing:";
  }
  return {};
}

DesktopShareNotice* DesktopShareNotice::Create(engine::World& world) {
  return CreateHidden<DesktopShareNotice>(world, "DesktopShareNotice",
                                          DefaultDesktopShareText(DesktopShareText::Title), "Path", 34);
}

std::string DesktopShareNotice::TextFor(DesktopShareText text) const {
  if (texts_) {
    // An empty answer from the source falls back to the default text.
    std::string s = texts_(text);
    if (!s.empty()) return s;
  }
  return DefaultDesktopShareText(text);
}

void DesktopShareNotice::Show(const std::string& path) {
  ShowCard(TextFor(DesktopShareText::Title), ShortenPath(path, kMaxShownChars));
}

}  // namespace platform
