/*
 * Turns a tap on a star into a thank-you, a store visit or a wait for another tap, with the star's
 * position passed over an event channel.
 */
#include "game/play/PopupRate.h"

#include <string>

#include "engine/ui/Graphic.h"
#include "game/audio/SoundManager.h"
#include "game/play/GameLinks.h"
#include "game/services/TrackingManager.h"

namespace capshot {

void PopupRate::OnEnable() {
  if (objRate) objRate->SetActive(true);
  if (objThankyou) objThankyou->SetActive(false);
  // Each showing of the panel counts its taps from zero.
  totalTime = 0;
}

void PopupRate::OnRateStart(int pos) {
  if (TrackingManager* tracking = TrackingManager::Instance())
    tracking->SendEvent("rate_stars_" + std::to_string(pos + 1));
  bool thank = false;
  if (pos <= 0) {
    thank = true;
  } else if (pos >= 4) {
    GoToVote();
    thank = true;
  } else {
    // Only positions 1 to 3 count here: the first such tap makes totalTime 1 and leaves the stars
    // up, the second makes it 2 and thanks.
    thank = ++totalTime >= 2;
  }
  if (!thank) return;
  if (objRate) objRate->SetActive(false);
  if (objThankyou) objThankyou->SetActive(true);
}

void PopupRate::GoToVote() { GameLinks::OpenStorePage(); }

void RateStar::OnEnable() {
  if (img) img->SetColor(activeColor);
}

void RateStar::OnClickMe() {
  if (SoundManager* sound = SoundManager::Instance()) sound->OnClick();
  if (rateStarEvent) rateStarEvent->Raise(pos);
}

// With _p 2, stars 0 to 2 take activeColor while 3 and 4 dim.
void RateStar::OnAnotherRate(int _p) {
  if (img) img->SetColor(_p < pos ? inActiveColor : activeColor);
}

}  // namespace capshot
