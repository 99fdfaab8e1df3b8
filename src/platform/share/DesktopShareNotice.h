#pragma once

#include <functional>
#include <string>

#include "platform/DesktopNoticeCard.h"

namespace engine {
class World;
}  // namespace engine

namespace platform {

enum class DesktopShareText {
  Title  // the notice's first line: the picture a phone would have shared was saved here
};
using DesktopShareTextSource = std::function<std::string(DesktopShareText text)>;
std::string DefaultDesktopShareText(DesktopShareText text);

// The desktop notice card that tells where the shared picture went.
class DesktopShareNotice : public DesktopNoticeCard {
 public:
  static constexpr std::size_t kMaxShownChars = 60;

  // Builds the notice, hidden, as a persistent object of the world.
  static DesktopShareNotice* Create(engine::World& world);

  void SetTextSource(DesktopShareTextSource source) { texts_ = std::move(source); }
  void Show(const std::string& path);
  std::string shownPath() const { return shownDetail(); }

 private:
  std::string TextFor(DesktopShareText text) const;

  DesktopShareTextSource texts_;
};

}  // namespace platform
