#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Life.h"

namespace engine {
class Button;
class Text;
class World;
}  // namespace engine

namespace platform {

// The desktop social network's own dialog, on a canvas above the game: the login ("Continue as ...")
// and the invite (the message and the friends it goes to), each with an accept and a cancel button.
// While hidden it is inactive; while open its backdrop takes every press, and the back key cancels.
// The card only raises its callbacks; the SDK decides what each means and hides the card.
class DesktopSocialCard : public engine::Component {
 public:
  enum class Mode { Login, Invite };
  static constexpr int kDefaultSortingOrder = 30100;

  static DesktopSocialCard* Create(engine::World& world, int sortingOrder = kDefaultSortingOrder);

  // Login: `name` is the account's; `lines` what the game asks for. Invite: `name` is the message and
  // `lines` the friends' names.
  void Open(Mode mode, const std::string& name, const std::vector<std::string>& lines);
  void Hide();
  bool IsOpen() const;
  Mode mode() const { return mode_; }
  bool TakeBackKey();

  engine::Button* acceptButton() const { return accept_.get(); }
  engine::Button* cancelButton() const { return cancel_.get(); }
  engine::Text* titleLabel() const { return title_.get(); }
  engine::Text* bodyLabel() const { return body_.get(); }

  std::function<void()> onAccept;
  std::function<void()> onCancel;

 private:
  void Build(int sortingOrder);

  Mode mode_ = Mode::Login;
  engine::Ref<engine::Button> accept_;
  engine::Ref<engine::Button> cancel_;
  engine::Ref<engine::Text> title_;
  engine::Ref<engine::Text> heading_;
  engine::Ref<engine::Text> body_;
  engine::Ref<engine::Text> acceptLabel_;
  engine::Ref<engine::Text> initial_;
  engine::Ref<engine::GameObject> badge_;
};

}  // namespace platform
