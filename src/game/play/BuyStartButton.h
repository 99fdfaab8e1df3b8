#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/events/EventChannels.h"

namespace capshot {

class CustomizeButton;
class GemAmount;
class StarSpawnAnimation;
class StarsAmount;

// The star pack: `stars` bought stars for `price` gems. Taps while an exchange runs, or with too few
// gems, are ignored.
class BuyStartButton : public engine::Component {
 public:
  static constexpr float kWaitSeconds = 0.5f;

  // ---- Authored ----
  int price = 100;
  int stars = 50;
  engine::Text* l_price = nullptr;
  // Performs the exchange (price, stars); the star pack's own purchase when unset.
  std::function<void(int, int)> shopController;
  BoolEvent* LoadingEvent = nullptr;
  BasicEvent* GemChangeEvent = nullptr;  // the project's own when unset; raised after each exchange
  GemAmount* gemCounter = nullptr;
  StarsAmount* starCounter = nullptr;
  // The stars that fly to the star counter when an exchange is made (optional).
  StarSpawnAnimation* starBurst = nullptr;
  // Shows the pack greyed while the gems do not cover it (optional).
  CustomizeButton* look = nullptr;

  // ---- Run time ----
  bool canClickMe = true;
  int gem = 0;

  void OnClickMe();
  void OnGemChange();
  // Charges and hands over the stars once; true when it did.
  bool OnBuyStarPack(int buyGem, int getStar);

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  engine::Task Exchange();
  bool loadingShown_ = false;
  engine::TaskId exchange_ = 0;  // the wait this button raised, to be lowered if it is cut short
};

}  // namespace capshot
