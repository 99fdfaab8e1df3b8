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

enum class DesktopShareText {
  Title  // the notice's first line: the picture a phone would have shared was saved here
};
using DesktopShareTextSource = std::function<std::string(DesktopShareText text)>;
std::string DefaultDesktopShareText(DesktopShareText text);

// A toast near the bottom of the screen, on its own canvas above the game: where the shared picture
// went. It takes no presses and hides itself after kShowSeconds.
class DesktopShareNotice : public engine::Component {
 public:
  static constexpr int kSortingOrder = 31000;  // above the desktop ad card, beside the link notice
  static constexpr double kShowSeconds = 4.0;
  static constexpr std::size_t kMaxShownChars = 60;

  // Builds the notice, hidden, as a persistent object of the world.
  static DesktopShareNotice* Create(engine::World& world);

  void SetTextSource(DesktopShareTextSource source) { texts_ = std::move(source); }
  void Show(const std::string& path);
  void Hide();
  bool IsShown() const;
  std::string shownPath() const;
  std::string shownTitle() const;

 protected:
  void Update() override;

 private:
  void Build();
  std::string TextFor(DesktopShareText text) const;

  DesktopShareTextSource texts_;
  double remaining_ = 0;
  engine::Ref<engine::Text> title_;
  engine::Ref<engine::Text> path_;
};

}  // namespace platform
