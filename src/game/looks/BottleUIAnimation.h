#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Life.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace capshot {

// The small bottle on a chapter card: blinks and looks around like a bottle face, in screen units,
// and shows the card's state by its tint (white and coloured when open, deactiveColor and faceless
// when locked).
class BottleUIAnimation : public engine::Component {
 public:
  // Drift speeds in screen units per second; the face settles back to the centre more slowly.
  static constexpr float kCentreSpeedMin = 10.0f;
  static constexpr float kCentreSpeedMax = 20.0f;
  static constexpr float kSpeedMin = 100.0f;
  static constexpr float kSpeedMax = 200.0f;
  static constexpr float kOffset = 20.0f;

  engine::Ref<engine::GameObject> eyeOpen;
  engine::Ref<engine::GameObject> eyeBlink;
  float timeBlink = 2;
  float timeClose = 0;

  engine::Ref<engine::RectTransform> face;
  float timeFace = 3;
  int faceDirection = 0;
  bool faceMove = false;

  engine::Ref<engine::RectTransform> iris;
  float timeIris = 2;
  int irisDirection = 0;
  bool irisMove = false;

  std::vector<engine::Ref<engine::Image>> listImage;       // outlines: white when open
  std::vector<engine::Ref<engine::Image>> listColorImage;  // body: activeColor when open
  engine::Color activeColor = engine::Color::White();
  engine::Color deactiveColor{0.35f, 0.35f, 0.4f, 1};

  // true: the open look (listImage white, listColorImage activeColor, face shown); false: the locked
  // look (listImage deactiveColor, face hidden).
  void setActive(bool isActive);
  bool isActiveLook() const { return active_; }

  void Step(float dt);
  engine::Vec2 irisRest() const { return irisRest_; }
  static engine::Vec2 Target(int direction, float offset);

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  static bool Drift(engine::RectTransform& part, engine::Vec2 target, int direction, float speed, float dt);

  engine::Vec2 irisRest_;
  bool restTaken_ = false;
  bool active_ = true;
};

}  // namespace capshot
