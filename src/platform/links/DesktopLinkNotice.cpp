/*
 * Turns an address into a two-part notice: a heading chosen by whether it is a store page, and the
 * address cut to fit.
 */
#include "platform/links/DesktopLinkNotice.h"

#include "platform/links/LinkPolicy.h"

namespace platform {

namespace {
bool IsStorePage(const std::string& url) { return url.rfind(LinkPolicy::kStorePagePrefix, 0) == 0; }

// A store page reads better as its package; a long address keeps its start and end.
std::string ShortenAddress(const std::string& url, std::size_t max) {
  std::string shown = url;
  if (IsStorePage(url)) {
    shown = url.substr(std::string(LinkPolicy::kStorePagePrefix).size());
    // Drops further query parameters; without an '&', find gives npos and the whole rest stays.
    shown = shown.substr(0, shown.find('&'));
  }
  if (shown.size() <= max) return shown;
  // Three characters go to the dots: for 90, keep is 87 / 2 = 43, so 43 + 3 + 43 = 89 are shown.
  const std::size_t keep = (max - 3) / 2;
  return shown.substr(0, keep) + "..." + shown.substr(shown.size() - keep);
}
}  // namespace

std::string DefaultDesktopLinkText(DesktopLinkText text) {
  switch (text) {
    case DesktopLinkText::Title:
      return "On a phone this would open:";
    case DesktopLinkText::StorePage:
      return "On a phone the store would open:";
  }
  return {};
}

DesktopLinkNotice* DesktopLinkNotice::Create(engine::World& world) {
  return CreateHidden<DesktopLinkNotice>(world, "DesktopLinkNotice",
                                         DefaultDesktopLinkText(DesktopLinkText::Title), "Address", 38);
}

std::string DesktopLinkNotice::TextFor(DesktopLinkText text) const {
  if (texts_) {
    // An empty answer from the source falls back to the English default.
    std::string s = texts_(text);
    if (!s.empty()) return s;
  }
  return DefaultDesktopLinkText(text);
}

void DesktopLinkNotice::Show(const std::string& url) {
  ShowCard(TextFor(IsStorePage(url) ? DesktopLinkText::StorePage : DesktopLinkText::Title),
           ShortenAddress(url, kMaxShownChars));
}

}  // namespace platform
