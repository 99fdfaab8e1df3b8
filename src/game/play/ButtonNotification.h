#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/ui/Text.h"

namespace capshot {

// A badge on a button that shows while the gem balance buys at least the cheapest face or colour
// not owned yet (1000 until the item data has loaded). The cheapest is read again each time the
// button shows, so a look bought meanwhile no longer counts.
class ButtonNotification : public engine::Component {
 public:
  engine::Template badgeTemplate;  // authored
  engine::GameObject* badge() const { return badge_.get(); }
  int threshold() const { return threshold_; }

 protected:
  void Start() override;
  void OnEnable() override { thresholdRead_ = false; }
  void Update() override;

 private:
  engine::Ref<engine::GameObject> badge_;
  int threshold_ = 1000;
  bool shown_ = false;
  bool thresholdRead_ = false;
};

// A badge on the shop tab: shown while a spin-wheel prize has not been looked at in the store yet.
class BtnShopNotication : public engine::Component {
 public:
  engine::Ref<engine::GameObject> badge;  // authored

 protected:
  void OnEnable() override;
};

// A badge with the free gems' countdown: the waiting time while the daily free gems wait, the badge
// once they are there.
class StoreHomeNotify : public engine::Component {
 public:
  engine::Ref<engine::GameObject> badge;             // authored
  engine::Ref<engine::Text> l_waittime;              // authored
  engine::Ref<engine::GameObject> objTimeContainer;  // authored

 protected:
  void Start() override;
  void Update() override;

 private:
  bool done_ = false;
};

}  // namespace capshot
