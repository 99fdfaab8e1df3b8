#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "game/ui/UiKit.h"

namespace capshot {

class BuyStartButton;
class GemAmount;
class StarsAmount;

// The star pack as every screen that sells it shows it: the caption, the price on its plate, and the
// burst of stars that flies from the middle of the screen to the star counter once the exchange is
// made. The chapter screen's foot and the store's shop tab both build it here.
struct StarPackButton {
  static constexpr int kFlights = 20;

  // `screen` is the screen's root: the burst sits at its middle, above what was built before.
  static BuyStartButton* Build(engine::GameObject* screen, engine::GameObject* parent, const std::string& art,
                               const ui::Place& place, GemAmount* gems, StarsAmount* stars);
  // A star counter pill with its hop; refreshed on the first star that lands.
  static StarsAmount* StarPill(engine::GameObject* parent, const ui::Place& place);
};

}  // namespace capshot
