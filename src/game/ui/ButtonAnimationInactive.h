#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace capshot {

// Turns a button off for good: it stops answering taps and its images and labels turn grey.
class ButtonAnimationInactive : public engine::Component {
 public:
  static constexpr engine::Color kInactiveColor{0.7647059f, 0.7647059f, 0.7647059f, 1};

  // Authored: the objects whose images and text labels take the inactive colour.
  std::vector<engine::Ref<engine::GameObject>> listColorObject;
  engine::Color inactiveColor = kInactiveColor;

  // The button on this object becomes non-interactable and every image and label on the listed
  // objects is tinted with inactiveColor.
  void OnDisableMe();
};

}  // namespace capshot
