#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Life.h"
#include "platform/ads/DesktopAdTexts.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class World;
}  // namespace engine

namespace platform {

// The desktop's full-screen ad: a house ad for Capshot on its own canvas above everything else.
// An interstitial counts down "You can close in N" and then shows its close button, and its status
// pill turns into a second close button reading "Close ad"; a rewarded video fills a progress bar, pays
// when it is full and then shows the close button. While hidden the whole overlay is inactive, so it
// takes no input; while open its backdrop takes every press and it takes the back key, which closes it
// once it may be closed.
//
// The card only raises its callbacks; the SDK decides what each means and hides the card.
class DesktopAdCard : public engine::Component {
 public:
  enum class Mode { Interstitial, RewardedVideo };
  static constexpr int kDefaultSortingOrder = 30000;

  // Builds the card, hidden, as a persistent object of the world.
  static DesktopAdCard* Create(engine::World& world, int sortingOrder = kDefaultSortingOrder);

  void SetTextSource(DesktopAdTextSource source) { texts_ = std::move(source); }
  // Opens the card for `seconds` of countdown (unscaled time, stopped while paused).
  void Open(Mode mode, double seconds);
  void Hide();
  bool IsOpen() const;
  Mode mode() const { return mode_; }
  bool IsClosable() const { return closable_; }
  double RemainingSeconds() const { return remaining_; }
  // The application is in the background: the countdown stands still.
  void SetPaused(bool paused) { paused_ = paused; }

  engine::Button* closeButton() const { return close_.get(); }
  engine::Button* actionButton() const { return action_.get(); }
  engine::Text* statusLabel() const { return status_.get(); }
  // The status pill: a button only while it offers to close the interstitial.
  engine::Button* statusButton() const { return statusButton_.get(); }
  // A back press while open: closes the card when it may be closed, otherwise does nothing. False when
  // the card is not open (the press is not its own).
  bool TakeBackKey();
  engine::GameObject* progressBar() const { return progress_.get(); }

  std::function<void()> onCountdownDone;
  std::function<void()> onCloseClicked;
  std::function<void()> onActionClicked;  // the house ad's call to action

 protected:
  void Update() override;

 private:
  void Build(int sortingOrder);
  void ShowStatus();
  void ShowProgress();
  // The status pill looks and acts as a button only while it offers to close.
  void ShowStatusLook();
  void RequestClose();
  std::string TextFor(DesktopAdText text, int seconds) const;

  DesktopAdTextSource texts_;
  Mode mode_ = Mode::Interstitial;
  double total_ = 0;
  double remaining_ = 0;
  double clock_ = 0;  // seconds the card has been open, for its idle motion
  bool closable_ = false;
  bool paused_ = false;
  int shownSeconds_ = -1;

  engine::Ref<engine::Button> close_;
  engine::Ref<engine::Button> action_;
  engine::Ref<engine::Text> status_;
  engine::Ref<engine::Image> statusPill_;
  engine::Ref<engine::Button> statusButton_;
  engine::Ref<engine::Text> badge_;
  engine::Ref<engine::GameObject> progress_;
  engine::Ref<engine::RectTransform> progressFill_;
  engine::Ref<engine::RectTransform> lid_;
  engine::Ref<engine::RectTransform> hero_;
};

}  // namespace platform
