#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Life.h"

namespace engine {
class Text;
class World;
}  // namespace engine

namespace platform {

enum class DesktopLinkText {
  Title,     // the notice's first line: the address below would open on a phone
  StorePage  // the same for a store page, which names the package instead of the address
};
using DesktopLinkTextSource = std::function<std::string(DesktopLinkText text)>;
std::string DefaultDesktopLinkText(DesktopLinkText text);

// A toast near the bottom of the screen, on its own canvas above the game: where a phone would have
// gone. It takes no presses, so the game goes on under it, and hides itself after kShowSeconds.
class DesktopLinkNotice : public engine::Component {
 public:
  static constexpr int kSortingOrder = 31000;  // above the desktop ad card
  static constexpr double kShowSeconds = 4.0;
  static constexpr std::size_t kMaxShownChars = 90;

  // Builds the notice, hidden, as a persistent object of the world.
  static DesktopLinkNotice* Create(engine::World& world);

  void SetTextSource(DesktopLinkTextSource source) { texts_ = std::move(source); }
  void Show(const std::string& url);
  void Hide();
  bool IsShown() const;
  // The address as the notice shows it (shortened when long).
  std::string shownAddress() const;
  std::string shownTitle() const;

 protected:
  void Update() override;

 private:
  void Build();
  std::string TextFor(DesktopLinkText text) const;

  DesktopLinkTextSource texts_;
  double remaining_ = 0;
  engine::Ref<engine::Text> title_;
  engine::Ref<engine::Text> address_;
};

}  // namespace platform
