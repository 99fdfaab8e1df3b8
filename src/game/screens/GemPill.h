#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "game/ui/UiKit.h"

namespace capshot {

class GemAmount;

// The gem counter every screen shows at its top: the pill, the gem icon and the rolling amount.
GemAmount* BuildGemPill(engine::GameObject* parent, const std::string& name, const ui::Place& place);

}  // namespace capshot
