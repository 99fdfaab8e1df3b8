/*
 * Builds the full-screen ad once as a tree of UI objects and then reuses it: Open resets the
 * countdown and activates the root, Update runs the clock, and Hide deactivates the root. The
 * state sits in mode_, remaining_ and closable_; ShowStatus, ShowStatusLook and ShowProgress
 * redraw the pill and the bar from it, so they have to run after it changes. The close button, the
 * pill and the back key all end in RequestClose, which checks the state before raising
 * onCloseClicked. A press never hides the card by itself; the owner's callback has to call Hide.
 */
#include "platform/ads/DesktopAdCard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ads/DesktopAdStyle.h"

namespace platform {

namespace {
using engine::Vec2;
using Style = DesktopAdStyle;

// Shared by Build and Update, so the lid's motion stays centred on the place where it was built.
constexpr Vec2 kLidRest{34, 292};
constexpr float kBarWidth = 720;
constexpr float kBarHeight = 64;
constexpr float kBarCaps = 48;  // the fill's two rounded ends; narrower would squash them

engine::Button* MakeButton(engine::Image* image) {
  auto* button = image->gameObject().AddComponent<engine::Button>();
  button->SetTargetGraphic(image);
  return button;
}
}  // namespace

// Registers the nine-slice borders before Build asks for the sprites, and leaves the root inactive
// until Open. The back key handler holds a raw card pointer, so it is registered together with the
// card's life. Without an InputRouter in the world the card still works, just without the back
// key.
DesktopAdCard* DesktopAdCard::Create(engine::World& world, int sortingOrder) {
  Style::RegisterArt();
  engine::GameObject* root = world.scene().CreateObject("DesktopAdCard");
  root->MarkPersistent();
  auto* card = root->AddComponent<DesktopAdCard>();
  card->Build(sortingOrder);
  root->SetActive(false);
  if (auto* input = world.GetSystem<engine::InputRouter>())
    input->AddBackKeyTaker([card] { return card->TakeBackKey(); }, card->life());
  return card;
}

void DesktopAdCard::Build(int sortingOrder) {
  engine::GameObject& root = gameObject();
  root.AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
  const engine::Color ink = Style::Hex(Style::kInk);
  const engine::Color white = engine::Color::White();

  // The backdrop takes every press, so nothing of the game reacts while the ad is up.
  engine::RectTransform* backdrop = Style::Stretched("Backdrop", root);
  auto* backImage = backdrop->gameObject().AddComponent<engine::Image>();
  backImage->SetSprite(engine::Sprite::Art("backgrounds/bg_gradient"));
  backImage->SetRaycastTarget(true);

  // A few pickups around the card, as in the game.
  struct Scatter {
    const char* art;
    Vec2 position;
    float size;
    float rotation;
  };
  const Scatter scatter[] = {{"pickups/star", {-420, 760}, 110, 14},  {"pickups/gem", {430, 620}, 100, -10},
                             {"pickups/star", {440, -560}, 120, -18}, {"pickups/gem", {-430, -620}, 90, 8},
                             {"pickups/star", {-440, 80}, 80, 24},    {"pickups/star", {450, 160}, 70, -6}};
  for (const Scatter& s : scatter) {
    engine::Image* img = Style::Picture("Decor", root, s.art, {s.size, s.size}, s.position);
    img->transform().SetLocalRotationZ(s.rotation);
    img->SetColor({1, 1, 1, 0.55f});
  }

  engine::Image* panel = Style::Picture("Card", root, "ui/panel", {900, 1200}, {0, 20}, true);
  panel->SetPixelsPerUnitMultiplier(1.6f);
  engine::GameObject& cardObject = panel->gameObject();

  Style::Label("Title", cardObject, "Capshot", 130, ink, {820, 160}, {0, 470}, true);

  // Groups the bottle and its pickups, so their positions below are offsets from the centre of
  // this element and not of the card.
  engine::RectTransform* hero = Style::Element("Hero", cardObject, {600, 600}, {0, 10});
  hero_ = hero;
  engine::GameObject& heroObject = hero->gameObject();
  engine::Image* burst = Style::Picture("Burst", heroObject, "effects/pop_burst", {230, 230}, {0, 214});
  burst->SetColor(Style::Hex("#ffd23f"));
  engine::Image* body = Style::Picture("Body", heroObject, "bottles/soda_0/body", {160, 440});
  body->SetColor(Style::Hex("#ff8a2a"));
  Style::Picture("Outline", heroObject, "bottles/soda_0/body_outline", {160, 440});
  Style::Picture("Eyes", heroObject, "faces/face_00/eye_happy", {124, 93}, {0, -124});
  Style::Picture("Mouth", heroObject, "faces/face_00/mouth_happy", {124, 93}, {0, -124});
  engine::Image* lid = Style::Picture("Lid", heroObject, "bottles/soda_0/lid", {72, 40}, kLidRest);
  lid->transform().SetLocalRotationZ(-18);
  lid_ = lid->rectTransform();
  const Scatter pickups[] = {{"pickups/star", {-240, 220}, 130, 12},
                             {"pickups/star", {235, 280}, 100, -14},
                             {"pickups/gem", {-235, -90}, 110, 0},
                             {"pickups/star", {245, 20}, 90, 8}};
  for (const Scatter& s : pickups)
    Style::Picture("Pickup", heroObject, s.art, {s.size, s.size}, s.position)
        ->transform()
        .SetLocalRotationZ(s.rotation);

  Style::Label("Tagline", cardObject, "Pop the lid. Catch the stars!", 60, ink, {820, 90}, {0, -285});

  engine::Image* actionImage =
      Style::Picture("Action", cardObject, "ui/button_green", {560, 160}, {0, -450}, true, true);
  actionImage->SetPixelsPerUnitMultiplier(1.4f);
  action_ = MakeButton(actionImage);
  Style::Label("Label", actionImage->gameObject(), "Play now", 66, white, {480, 110}, {0, 6}, true);
  action_->onClick().AddListener(
      [this] {
        if (IsOpen() && onActionClicked) onActionClicked();
      },
      life());

  engine::Image* badge = Style::Picture("AdBadge", root, "ui/button_orange", {150, 84}, {40, -40}, true);
  // Picture centres its element, so the anchor and pivot move to the top left corner here; {40,
  // -40} then means 40 units in from the left and 40 down from the top.
  badge->rectTransform()->SetAnchors({0, 1}, {0, 1});
  badge->rectTransform()->SetPivot({0, 1});
  badge_ = Style::Label("Label", badge->gameObject(), TextFor(DesktopAdText::AdLabel, 0), 44, white,
                        {130, 64}, {0, 4}, true);

  engine::Image* closeImage =
      Style::Picture("Close", root, "ui/btn_close", {150, 150}, {-40, -40}, false, true);
  closeImage->rectTransform()->SetAnchors({1, 1}, {1, 1});
  closeImage->rectTransform()->SetPivot({1, 1});
  close_ = MakeButton(closeImage);
  close_->onClick().AddListener([this] { RequestClose(); }, life());
  closeImage->gameObject().SetActive(false);

  engine::Image* statusPill =
      Style::Picture("Status", root, "ui/panel_dark", {680, 110}, {0, -700}, true, true);
  statusPill_ = statusPill;
  statusButton_ = MakeButton(statusPill);
  engine::ColorBlock colors = statusButton_->colors();
  colors.disabled = colors.normal;  // while it counts down it is a plain label, not a greyed button
  statusButton_->SetColors(colors);
  // The mode test keeps the pill from closing a rewarded video, even after its countdown; that
  // mode closes by the close button or the back key.
  statusButton_->onClick().AddListener(
      [this] {
        if (mode_ == Mode::Interstitial) RequestClose();
      },
      life());
  status_ = Style::Label("Label", statusPill->gameObject(), "", 46, white, {620, 80}, {0, 2});
  // Gives the pill its countdown look before the first Open: closable_ is still false, so it gets
  // the dark panel and no interaction.
  ShowStatusLook();

  engine::RectTransform* bar = Style::Element("Progress", root, {kBarWidth, kBarHeight}, {0, -810});
  progress_ = &bar->gameObject();
  Style::Picture("Track", bar->gameObject(), "ui/progress_track", {kBarWidth, kBarHeight}, {}, true);
  engine::Image* fill =
      Style::Picture("Fill", bar->gameObject(), "ui/progress_fill", {kBarCaps, kBarHeight}, {}, true);
  // Pinned to the left middle of the track, so a larger width in ShowProgress extends the fill to
  // the right only.
  fill->rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
  fill->rectTransform()->SetPivot({0, 0.5f});
  progressFill_ = fill->rectTransform();
}

// An empty string from the source counts as "no translation" and falls back to the English text,
// so a source may cover just some of the pieces.
std::string DesktopAdCard::TextFor(DesktopAdText text, int seconds) const {
  if (texts_) {
    std::string s = texts_(text, seconds);
    if (!s.empty()) return s;
  }
  return DefaultDesktopAdText(text, seconds);
}

// Liveness is tested first, so gameObject() is not asked of a component that is already gone.
bool DesktopAdCard::IsOpen() const { return IsAlive() && gameObject().activeSelf(); }

void DesktopAdCard::RequestClose() {
  if (IsOpen() && closable_ && onCloseClicked) onCloseClicked();
}

bool DesktopAdCard::TakeBackKey() {
  if (!IsOpen()) return false;
  RequestClose();
  return true;
}

void DesktopAdCard::ShowStatusLook() {
  const bool offersClose = closable_ && mode_ == Mode::Interstitial;
  if (engine::Image* pill = statusPill_.get()) {
    pill->SetSprite(engine::Sprite::Art(offersClose ? "ui/button_blue" : "ui/panel_dark"));
    pill->SetPixelsPerUnitMultiplier(offersClose ? 1.4f : 0.9f);
  }
  if (engine::Button* button = statusButton_.get()) button->SetInteractable(offersClose);
}

// Negative seconds count as zero. Even then the card opens unclosable, and the next unpaused
// Update ends the countdown, so onCountdownDone is never raised from inside Open. paused_ is not
// reset here; the caller sets it.
void DesktopAdCard::Open(Mode mode, double seconds) {
  mode_ = mode;
  total_ = std::max(0.0, seconds);
  remaining_ = total_;
  closable_ = false;
  clock_ = 0;
  // No countdown second equals -1, so ShowStatus must write the label anew. Otherwise a card
  // hidden at 5 and reopened in the other mode at 5 would keep the old wording.
  shownSeconds_ = -1;
  if (close_) close_->gameObject().SetActive(false);
  if (progress_) progress_->SetActive(mode == Mode::RewardedVideo);
  if (badge_) badge_->SetText(TextFor(DesktopAdText::AdLabel, 0));
  ShowStatusLook();
  ShowStatus();
  ShowProgress();
  gameObject().SetActive(true);
}

void DesktopAdCard::Hide() { gameObject().SetActive(false); }

void DesktopAdCard::ShowStatus() {
  engine::Text* status = status_.get();
  if (!status) return;
  // Rounding up keeps a started second on display: 4.2 left reads 5 and 0.3 left reads 1. Once
  // closable, -1 stands for the final text.
  const int seconds = closable_ ? -1 : static_cast<int>(std::ceil(remaining_));
  // Update calls this each frame while counting, so the text source and the label are only
  // bothered when the whole second changes or the label is empty.
  if (seconds == shownSeconds_ && !status->text().empty()) return;
  shownSeconds_ = seconds;
  const bool rewarded = mode_ == Mode::RewardedVideo;
  if (closable_)
    status->SetText(TextFor(rewarded ? DesktopAdText::RewardEarned : DesktopAdText::CanClose, 0));
  else
    status->SetText(TextFor(rewarded ? DesktopAdText::RewardIn : DesktopAdText::CloseIn, seconds));
}

void DesktopAdCard::ShowProgress() {
  engine::RectTransform* fill = progressFill_.get();
  if (!fill) return;
  // A zero total counts as finished, which also avoids dividing by zero. With 10 seconds in total
  // and 7.5 left, done is 0.25 and the fill is 180 of 720 wide. With 9.9 left the width would be
  // about 7, so the fill is drawn at kBarCaps instead; at exactly 0 it is hidden.
  const double done = total_ > 0 ? 1.0 - remaining_ / total_ : 1.0;
  const float width = static_cast<float>(std::clamp(done, 0.0, 1.0)) * kBarWidth;
  fill->gameObject().SetActive(width > 0);
  fill->SetSizeDelta({std::max(kBarCaps, width), kBarHeight});
}

void DesktopAdCard::Update() {
  if (paused_) return;
  const double dt = world().time().unscaledDeltaTime;
  clock_ += dt;
  if (engine::RectTransform* lid = lid_.get()) {
    // The lid keeps floating above the open bottle.
    const float t = static_cast<float>(clock_);
    // Swings 14 units around the rest height, between 278 and 306, while the angle moves between
    // -26 and -10 degrees. The two speeds differ, so the motions drift against each other.
    lid->SetAnchoredPosition({kLidRest.x, kLidRest.y + 14 * std::sin(t * 2.4f)});
    lid->transform().SetLocalRotationZ(-18 + 8 * std::sin(t * 1.7f));
  }
  // The lid goes on moving after the countdown, but nothing below runs again until the next Open,
  // which is why onCountdownDone comes once per opening.
  if (closable_) return;
  remaining_ -= dt;
  if (remaining_ > 0) {
    ShowStatus();
    ShowProgress();
    return;
  }
  // Drops the overshoot of the last frame, so RemainingSeconds never reports a negative value.
  remaining_ = 0;
  // Set before the redraws below, because the status text and the pill's look both depend on it.
  closable_ = true;
  if (close_) close_->gameObject().SetActive(true);
  ShowStatusLook();
  ShowStatus();
  ShowProgress();
  // Raised last, so the callback finds the card already closable and fully redrawn.
  if (onCountdownDone) onCountdownDone();
}

}  // namespace platform
