#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"

namespace capshot {

class GemAmount;

// The reward screens: the flying icons and the coin flyers' canvas over every screen, and the spin
// wheel and unlock slot popups on the menu stack.
class RewardScreens {
 public:
  static constexpr const char* kStarFly = "StarFly";
  static constexpr const char* kGemFly = "GemFly";
  static constexpr const char* kCoinFlyer = "CoinFlyer";
  static constexpr int kFlyersSortingOrder = 60;  // above the menu stack
  static constexpr int kWheelBurst = 25;          // icons the largest wheel prize flies

  // Registers the flying icons' templates (once per world) and builds the flyers and the popups.
  static void Build(engine::World& world);
  static void RegisterFlightTemplates(engine::World& world);
  // `count` copies of a registered template, as a spawner holds them.
  static std::vector<engine::Template> Templates(engine::World& world, const char* name, int count);

  // A gem counter pill (top right of a screen) with its hop.
  static GemAmount* GemPill(engine::GameObject* parent, const char* name);
};

}  // namespace capshot
