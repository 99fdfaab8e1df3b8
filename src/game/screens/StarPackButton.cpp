/*
 * Assembles the button that trades gems for stars, and the pill that counts the stars. Build wires
 * a BuyStartButton to its labels, counters, look and star burst; the exchange itself is left to
 * that component. StarPill makes the counter that Build can take as `stars`, so a screen using
 * both builds the pill first.
 */
#include "game/screens/StarPackButton.h"

#include "game/events/GameChannels.h"
#include "game/i18n/Localization.h"
#include "game/i18n/TextIds.h"
#include "game/play/BuyStartButton.h"
#include "game/progress/CurrencyCounter.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GemBarAnimation.h"
#include "game/progress/RewardSpawners.h"
#include "game/screens/RewardScreens.h"
#include "game/ui/CustomizeButton.h"

namespace capshot {

namespace {

using engine::GameObject;

// The caption in the current language each time the pack shows.
class StarPackCaption : public engine::Component {
 public:
  engine::Text* text = nullptr;
  BuyStartButton* buy = nullptr;

 protected:
  void OnEnable() override {
    // Both pointers are assigned after the component is added, so an enable may come before them.
    // The star count and language are read on each enable, so a change made while the pack is
    // showing waits for the next one.
    if (text && buy)
      text->SetText(Localization::GetTextWithID(TextIds::UI_STAR_PACK, {std::to_string(buy->stars)}));
  }
};

}  // namespace

BuyStartButton* StarPackButton::Build(GameObject* screen, GameObject* parent, const std::string& art,
                                      const ui::Place& place, GemAmount* gems, StarsAmount* stars) {
  engine::Button* pack = ui::IconButton(parent, "StarPack", art, place, nullptr);
  pack->gameObject().GetComponent<engine::Image>()->SetType(engine::ImageType::Sliced);
  auto* buy = pack->gameObject().AddComponent<BuyStartButton>();
  // Bound here and not through IconButton, because the handler needs `buy`, which can only be
  // added once the button's object exists. Both live on that same object.
  pack->onClick().AddListener([buy] { buy->OnClickMe(); });
  // The caption on the left, the price on its plate on the right.
  const float w = place.size.x;
  const float plateWidth = 230;
  // Both widths derive from the button's. At a width of 800 the caption spans -370 to 150 and the
  // plate 140 to 370, which leaves 30 free at either end.
  engine::Text* caption = ui::Label(&pack->gameObject(), "Caption", "", 54,
                                    {{w - plateWidth - 50, 120}, {-plateWidth / 2 + 5, 6}});
  caption->SetRaycastTarget(false);
  auto* captionText = pack->gameObject().AddComponent<StarPackCaption>();
  captionText->text = caption;
  captionText->buy = buy;
  engine::Image* pricePlate = ui::Picture(&pack->gameObject(), "PricePlate", "ui/panel_dark",
                                          {{plateWidth, 100}, {w / 2 - plateWidth / 2 - 30, 4}}, true);
  pricePlate->SetRaycastTarget(false);
  buy->l_price = ui::Label(&pricePlate->gameObject(), "Price", "", 50, {{200, 90}, {0, 0}});
  buy->l_price->SetRaycastTarget(false);
  buy->LoadingEvent = &GameChannels::Instance().LoadingEvent;
  buy->gemCounter = gems;
  buy->starCounter = stars;
  auto* look = pack->gameObject().AddComponent<CustomizeButton>();
  look->CustomButton = pack->gameObject().GetComponent<engine::Image>();
  buy->look = look;

  // The stars burst from the middle of the screen and fly to the counter.
  auto* burst = ui::Element(screen, "StarPackBurst", {{10, 10}, {0, 0}})
                    ->gameObject()
                    .AddComponent<StarSpawnAnimation>();
  burst->starFly = RewardScreens::Templates(engine::World::Current(), RewardScreens::kStarFly, kFlights);
  // The counter's object is handed to the burst only when there is a counter; `stars` may be null.
  if (stars) burst->_starObj = &stars->gameObject();
  buy->starBurst = burst;
  return buy;
}

StarsAmount* StarPackButton::StarPill(GameObject* parent, const ui::Place& place) {
  engine::Image* pill = ui::Picture(parent, "Star_Amount", "ui/counter_pill", place, true);
  pill->SetPixelsPerUnitMultiplier(96.0f / 64.0f);
  ui::Picture(&pill->gameObject(), "StarIcon", "icons/star_icon",
              {{64, 64}, {48, 0}, {0, 0.5f}, {0.5f, 0.5f}})
      ->SetRaycastTarget(false);
  engine::Text* text =
      ui::Label(&pill->gameObject(), "Amount", "0", 54, {{180, 90}, {-18, 0}, {1, 0.5f}, {1, 0.5f}});
  auto* stars = pill->gameObject().AddComponent<StarsAmount>();
  stars->_txtAmount = [text](const std::string& t) { text->SetText(t); };
  // An empty result means there is no progress data to read, which keeps that case apart from a
  // true total of 0.
  stars->totalStars = []() -> std::optional<int> {
    if (GameDataManager* progress = GameDataManager::Instance()) return progress->TotalStars();
    return std::nullopt;
  };
  auto* bar = pill->gameObject().AddComponent<StarBarAnimation>();
  // Connects the pill's animation to its number: the animation calls this when the count should be
  // read again.
  bar->refreshCounter = [stars] { stars->UpdateStar(); };
  return stars;
}

}  // namespace capshot
