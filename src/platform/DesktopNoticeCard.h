#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Life.h"

namespace engine {
class Text;
class World;
}  // namespace engine

namespace platform {

// What the desktop notices share: a card near the bottom of the screen, on its own canvas above the
// game, with a title line and a detail line below it. It takes no presses, so the game goes on under
// it, and hides itself after kShowSeconds.
class DesktopNoticeCard : public engine::Component {
 public:
  static constexpr int kSortingOrder = 31000;  // above the desktop ad card
  static constexpr double kShowSeconds = 4.0;

  void Hide();
  bool IsShown() const;
  std::string shownTitle() const;

 protected:
  // Builds a `Notice`, hidden, as a persistent object of the world named `name`.
  template <class Notice>
  static Notice* CreateHidden(engine::World& world, const char* name, const std::string& title,
                              const char* detailName, int detailSize) {
    engine::GameObject* root = NewPersistentRoot(world, name);
    auto* notice = root->AddComponent<Notice>();
    static_cast<DesktopNoticeCard*>(notice)->BuildCard(title, detailName, detailSize);
    root->SetActive(false);
    return notice;
  }

  // Shows the card with these lines for kShowSeconds.
  void ShowCard(const std::string& title, const std::string& detail);
  std::string shownDetail() const;

  void Update() override;

 private:
  static engine::GameObject* NewPersistentRoot(engine::World& world, const char* name);
  void BuildCard(const std::string& title, const char* detailName, int detailSize);

  double remaining_ = 0;
  engine::Ref<engine::Text> title_;
  engine::Ref<engine::Text> detail_;
};

}  // namespace platform
