#pragma once

#include <functional>
#include <string>

#include "platform/DesktopNoticeCard.h"

namespace engine {
class World;
}  // namespace engine

namespace platform {

enum class DesktopLinkText {
  Title,     // the notice's first line: the address below would open on a phone
  StorePage  // the same for a store page, which names the package instead of the address
};
using DesktopLinkTextSource = std::function<std::string(DesktopLinkText text)>;
std::string DefaultDesktopLinkText(DesktopLinkText text);

// The desktop notice card that tells where a phone would have gone.
class DesktopLinkNotice : public DesktopNoticeCard {
 public:
  static constexpr std::size_t kMaxShownChars = 90;

  // Builds the notice, hidden, as a persistent object of the world.
  static DesktopLinkNotice* Create(engine::World& world);

  void SetTextSource(DesktopLinkTextSource source) { texts_ = std::move(source); }
  void Show(const std::string& url);
  // The address as the notice shows it (shortened when long).
  std::string shownAddress() const { return shownDetail(); }

 private:
  std::string TextFor(DesktopLinkText text) const;

  DesktopLinkTextSource texts_;
};

}  // namespace platform
