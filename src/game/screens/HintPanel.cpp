/*
 * Builds everything the hint feature shows and hands the pieces to one HintController, which is
 * created first because the button callbacks capture it. The ring and the ghost dots are sprites
 * under the play area; the hint button, the timing caption and the offer card belong to the
 * interface canvas. The hint button, ring, dots, caption and offer all start hidden, and the
 * controller holds pointers to them. Taps go back to the controller as OnClickHint, BuyWithGems,
 * BuyWithVideo and CloseOffer.
 */
#include "game/screens/HintPanel.h"

#include <string>

#include "engine/render/SpriteRenderer.h"
#include "game/i18n/TextIds.h"
#include "game/play/HintController.h"
#include "game/play/InGameManager.h"
#include "game/ui/PanelPop.h"
#include "game/ui/UiKit.h"

namespace capshot {

namespace {

using engine::GameObject;

// All the dots are made once at build time, so this is the size of the controller's ghostDots
// list.
constexpr int kGhostDots = 40;
constexpr float kGhostDotSize = 0.3f;           // world units
constexpr engine::Color kGhost{1, 1, 1, 0.6f};  // faint, over any sky
constexpr int kHintSortingOrder = 45;           // over the level, under the hand and the lids' sparks

// Title, message and price are made with empty text and stored on the controller, as their wording
// depends on the offer.
void BuildOffer(GameObject* ui, HintController* hints) {
  GameObject* offer = &ui::Fill(ui, "HintOffer")->gameObject();
  // The shade keeps touches off the level while the card is up.
  ui::Tint(offer, "Shade", {0.05f, 0.03f, 0.12f, 0.55f}, {{4000, 6000}, {0, 0}});
  engine::Image* card = ui::Picture(offer, "Panel", "ui/panel", {{920, 760}, {0, 0}}, true);
  card->gameObject().AddComponent<ui::PanelPop>();
  GameObject* c = &card->gameObject();
  GameObject* ribbon =
      &ui::Picture(c, "Title", "ui/ribbon", {{700, 170}, {0, 10}, {0.5f, 1}, {0.5f, 0.5f}}, true)
           ->gameObject();
  hints->offerTitle = ui::Label(ribbon, "Text", "", 60, {{580, 130}, {0, 8}});
  hints->offerMessage = ui::Label(c, "Message", "", 48, {{800, 200}, {0, 130}}, ui::kInk);
  engine::Button* gems = ui::TextButton(c, "BuyWithGems", "ui/button_green", TextIds::UI_HINT_FOR_GEMS,
                                        {{600, 150}, {0, -60}}, [hints] { hints->BuyWithGems(); });
  // The caption carries the price: a plain label the offer fills in.
  if (auto* caption = gems->gameObject().GetComponentInChildren<engine::Text>())
    caption->gameObject().SetActive(false);
  // Made after the caption is switched off, so the search for a Text above can't pick up this
  // label and hide the price instead.
  hints->gemPrice = ui::Label(&gems->gameObject(), "Price", "", 56, {{560, 130}, {0, 6}});
  engine::Button* video = ui::TextButton(c, "BuyWithVideo", "ui/button_orange", TextIds::UI_HINT_WATCH_VIDEO,
                                         {{600, 150}, {0, -240}}, [hints] { hints->BuyWithVideo(); });
  hints->videoButton = video;
  ui::IconButton(c, "Close", "ui/btn_close", {{130, 130}, {-20, -20}, {1, 1}},
                 [hints] { hints->CloseOffer(); });
  // The whole card, shade included, is hidden through its root, so a closed offer blocks no
  // touches on the level.
  offer->SetActive(false);
  hints->offer = offer;
}

void BuildTiming(GameObject* ui, HintController* hints, float topMargin) {
  // The plate hangs from the top centre of the canvas by its own top edge. With a topMargin of 40,
  // it starts 255 below the top and, being 110 high, ends at 365.
  engine::Image* plate = ui::Picture(ui, "HintTiming", "ui/panel_dark",
                                     {{940, 110}, {0, -topMargin - 215}, {0.5f, 1}, {0.5f, 1}}, true);
  plate->SetColor({1, 1, 1, 0.9f});
  // Neither the plate nor its text takes touches, so the caption doesn't get in the way of play
  // beneath it.
  plate->SetRaycastTarget(false);
  hints->timingText =
      ui::Label(&plate->gameObject(), "Text", "", 46, {{900, 100}, {0, 0}}, {1, 0.86f, 0.3f, 1});
  hints->timingText->SetRaycastTarget(false);
  plate->gameObject().SetActive(false);
  hints->timingPlate = &plate->gameObject();
}

// These marks live under the play area, not the canvas, so they share the level's world space and
// are hidden along with it.
void BuildMarks(GameObject* playArea, HintController* hints) {
  engine::Scene& scene = playArea->scene();
  GameObject* ring = scene.CreateObject("HintRing", playArea);
  auto* ringSprite = ring->AddComponent<engine::SpriteRenderer>();
  ringSprite->SetSprite(engine::Sprite::Art("effects/hint_ring"));
  ringSprite->SetSize({1, 1});  // scaled to the bottle each frame
  ringSprite->SetSortingOrder(kHintSortingOrder);
  ring->SetActive(false);
  hints->ring = ring;
  GameObject* ghost = scene.CreateObject("HintGhost", playArea);
  // The parent stays active while each dot is switched off by itself, so a path can show just as
  // many dots as it needs. They are added in order, so ghostDots[0] is Dot0 and the last is Dot39.
  for (int i = 0; i < kGhostDots; ++i) {
    GameObject* dot = scene.CreateObject("Dot" + std::to_string(i), ghost);
    auto* sprite = dot->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Sprite::Art("effects/trail_dot"));
    sprite->SetSize({kGhostDotSize, kGhostDotSize});
    sprite->SetColor(kGhost);
    sprite->SetSortingOrder(kHintSortingOrder);
    dot->SetActive(false);
    hints->ghostDots.push_back(sprite);
  }
}

}  // namespace

// The controller sits under the play area while its buttons sit under the canvas. The callbacks
// keep a bare pointer to it, so it has to live as long as those buttons can be tapped.
HintController* HintPanel::Build(GameObject* ui, GameObject* playArea, InGameManager* manager,
                                 float topMargin) {
  auto* hints = playArea->scene().CreateObject("Hints", playArea)->AddComponent<HintController>();
  hints->manager = manager;
  engine::Button* button =
      ui::IconButton(ui, "Hint", "ui/btn_hint", {{130, 130}, {-90, -topMargin - 185}, {1, 1}},
                     [hints] { hints->OnClickHint(); });
  button->gameObject().SetActive(false);
  // The controller keeps the button's object, not the Button itself, which is what it needs to
  // show or hide it.
  hints->button = &button->gameObject();
  BuildMarks(playArea, hints);
  BuildTiming(ui, hints, topMargin);
  BuildOffer(ui, hints);
  return hints;
}

}  // namespace capshot
