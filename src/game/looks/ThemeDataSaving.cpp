/*
 * Reads a theme's colour with the parser the catalogue items use.
 */
#include "game/looks/ThemeDataSaving.h"

#include "game/looks/ItemData.h"

namespace capshot {

engine::Color ThemeDataSaving::GetColor() const { return HtmlColorOrWhite(color); }

}  // namespace capshot
