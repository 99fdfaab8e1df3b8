#pragma once

#include "engine/core/Engine.h"
#include "game/events/EventChannel.h"

namespace engine {
class Graphic;
}

namespace capshot {

// The rate panel: five stars; one star thanks at once, five open the store page and thank, two to
// four thank from the second such tap on.
class PopupRate : public engine::Component {
 public:
  engine::GameObject* objRate = nullptr;
  engine::GameObject* objThankyou = nullptr;
  int totalTime = 0;

  // Bound to the stars' channel.
  void OnRateStart(int pos);
  void GoToVote();

 protected:
  void OnEnable() override;
};

// One of the rate panel's stars. Tapping it raises the channel with its position; every star dims when
// the tapped position is below its own.
class RateStar : public engine::Component {
 public:
  int pos = 0;  // 0-4
  EventChannel<int>* rateStarEvent = nullptr;
  engine::Color activeColor = engine::Color::White();
  engine::Color inActiveColor{0.35f, 0.35f, 0.42f, 1};
  engine::Graphic* img = nullptr;

  void OnClickMe();
  void OnAnotherRate(int _p);

 protected:
  void OnEnable() override;
};

}  // namespace capshot
