/*
 * Builds the gem counter and connects GemAmount's text output to the pill's label, with the gem
 * drawn as a separate picture.
 */
#include "game/screens/GemPill.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/CurrencyCounter.h"

namespace capshot {

GemAmount* BuildGemPill(engine::GameObject* parent, const std::string& name, const ui::Place& place) {
  engine::Image* pill = ui::Picture(parent, name, "ui/counter_pill", place, true);
  pill->SetPixelsPerUnitMultiplier(96.0f / 64.0f);
  ui::Picture(&pill->gameObject(), "GemIcon", "icons/gem_icon", {{64, 64}, {48, 0}, {0, 0.5f}, {0.5f, 0.5f}});
  engine::Text* text =
      ui::Label(&pill->gameObject(), "Amount", "0", 54, {{180, 90}, {-18, 0}, {1, 0.5f}, {1, 0.5f}});
  auto* gems = pill->gameObject().AddComponent<GemAmount>();
  gems->_txtAmount = [text](const std::string& t) {
    // The pill has its own gem picture, so a leading sprite tag is cut off. Searching backwards
    // from position 0 matches only at the very start; text without the tag is shown whole.
    const std::string icon = GemAmount::kGemSprite;
    text->SetText(t.rfind(icon, 0) == 0 ? t.substr(icon.size()) : t);
  };
  return gems;
}

}  // namespace capshot
