#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/levels/LevelHint.h"

namespace engine {
class Button;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace capshot {

class ForceController;
class InGameManager;

// Hints from a level's proof: the plan stored beside the level, shown tap by tap. The first hint bought
// in an attempt rings each next bottle of the plan, pulsing, with a faint ghost of the flight its lid
// took when the plan was proven; a second one adds when to touch it. Each is paid with gems or a
// rewarded video. A new attempt starts without hints, and a hint only shows: what a pass earns is the
// same with or without one.
class HintController : public engine::Component {
 public:
  static constexpr int kGemPrice = 20;
  // What has been bought in this attempt.
  enum class Detail { None = 0, Bottles = 1, Timing = 2 };
  enum class Bought { Shown, NotEnoughGems, NothingToShow };

  // Authored by the play screen; weak, as the screen may be torn down in any order.
  engine::Ref<InGameManager> manager;
  engine::Ref<engine::GameObject> button;  // the top bar's hint button
  engine::Ref<engine::GameObject> offer;   // the card that offers the next hint
  engine::Ref<engine::Text> offerTitle;    // "Need a hint?" / "When to tap?"
  engine::Ref<engine::Text> offerMessage;
  engine::Ref<engine::Text> gemPrice;       // the gems button's caption
  engine::Ref<engine::Button> videoButton;  // not interactable while no video is ready
  engine::Ref<engine::GameObject> ring;     // in the play area: pulses round the bottle to touch
  std::vector<engine::Ref<engine::SpriteRenderer>> ghostDots;  // in the play area: the lid's flight
  engine::Ref<engine::GameObject> timingPlate;                 // under the top bar: when to touch it
  engine::Ref<engine::Text> timingText;

  const std::optional<LevelHint>& hint() const { return hint_; }
  Detail detail() const { return detail_; }
  // The plan's tap the player is at: as many taps as the attempt has made. None once the plan is done.
  std::optional<size_t> NextTap() const;
  // The bottle that tap touches (the level manager's build order, as the plan counts them).
  ForceController* NextBottle() const;
  // Whether the button offers a hint now: the level is live, its proof is read, a tap of the plan is
  // left, the timing is not shown yet, and no tutorial is up.
  bool CanOffer() const;

  // "Tap 0.6 s after the last lid lands": when to touch a tap's bottle, in the current language.
  static std::string TimingText(const PlanTap& tap);

  void OnClickHint();
  Bought BuyWithGems();
  // Shows a rewarded video; the hint shows once it has paid and closed. False when none is ready.
  bool BuyWithVideo();
  void CloseOffer();

 protected:
  void LateUpdate() override;

 private:
  engine::Task ReadHint(int level);
  void NewAttempt();
  void Advance(const char* event);
  void RefreshOffer();
  void Place();
  void HideShown();

  std::optional<LevelHint> hint_;
  int hintLevel_ = 0;  // the level hint_ belongs to (0: none read)
  int readingLevel_ = 0;
  Detail detail_ = Detail::None;
  bool wasLoading_ = true;
};

}  // namespace capshot
