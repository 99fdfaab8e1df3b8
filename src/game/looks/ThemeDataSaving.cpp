#include "game/looks/ThemeDataSaving.h"

#include "game/looks/ItemData.h"

namespace capshot {

engine::Color ThemeDataSaving::GetCorlor() const { return HtmlColorOrWhite(color); }

}  // namespace capshot
