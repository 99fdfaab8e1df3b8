/*
 * Builds the reward popups and the icons that fly over them. Build registers the art and the
 * flight templates, sets up the flyers' canvas, then gives UIManager a builder for the spin wheel
 * and one for the unlock slot. A builder lays out the pictures and buttons under the parent it is
 * given, wires them into SpinningWheelAnimation or Roulette on the popup's root, and returns that
 * root inactive. The popup component on the same root handles closing, and works through the wheel
 * or slot pointer set here.
 */
#include "game/screens/RewardScreens.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "game/audio/SoundManager.h"
#include "game/events/MenuType.h"
#include "game/i18n/TextIds.h"
#include "game/menus/UIManager.h"
#include "game/play/GameController.h"
#include "game/play/Roulette.h"
#include "game/play/SpinningWheelAnimation.h"
#include "game/progress/CurrencyCounter.h"
#include "game/progress/FlyerManager.h"
#include "game/progress/RewardFlyAnimation.h"
#include "game/progress/RewardSpawners.h"
#include "game/screens/GemPill.h"
#include "game/screens/RewardPopups.h"
#include "game/templates/FaceTemplates.h"
#include "game/ui/PanelPop.h"
#include "game/ui/UiKit.h"

namespace capshot {

namespace {

using engine::GameObject;

// Side of the holder, the wheel picture, the slices and their highlights. They share one size and
// one centre, so a highlight turned about that centre falls on its segment.
constexpr float kWheelSize = 820;
constexpr float kWheelAngle = -22.5f;  // the art's first segment is centred on the pointer

GameObject* Shade(GameObject* root) {
  // Takes every touch off the screens under the popup.
  return &ui::Tint(root, "Shade", {0.05f, 0.03f, 0.12f, 0.6f}, {{4000, 6000}, {0, 0}})->gameObject();
}

// The ribbon's centre sits 10 above the card's top edge: for a card 1360 high, 1360 / 2 + 10 puts
// it 690 above the card's centre. An empty textId leaves the ribbon bare, so the caller can add a
// label it keeps a pointer to, as the unlock slot does for lb_title.
GameObject* Title(GameObject* card, const std::string& textId, float cardHeight) {
  GameObject* title =
      &ui::Picture(card, "Title", "ui/ribbon", {{820, 190}, {0, cardHeight / 2 + 10}}, true)->gameObject();
  if (!textId.empty()) ui::LocalLabel(title, "Text", textId, 64, {{680, 150}, {0, 8}});
  return title;
}

// ---- The spin wheel ----

GameObject* BuildSpinWheel(engine::World& world, engine::Scene&, GameObject* parent) {
  GameObject* root = &ui::Fill(parent, "SpinWheelPopup")->gameObject();
  auto* popup = root->AddComponent<SpinWheelPopup>();
  Shade(root);
  GemAmount* gems = RewardScreens::GemPill(root, "Gem_Amount");

  constexpr float kCardHeight = 1360;
  GameObject* card =
      &ui::Picture(root, "Panel", "ui/panel", {{980, kCardHeight}, {0, -40}}, true)->gameObject();
  card->AddComponent<ui::PanelPop>();
  Title(card, TextIds::UI_SPIN_WHEEL, kCardHeight);

  GameObject* wheelHolder =
      &ui::Element(card, "WheelHolder", {{kWheelSize, kWheelSize}, {0, 130}})->gameObject();
  engine::Image* wheelImage =
      ui::Picture(wheelHolder, "Wheel", "ui/wheel", {{kWheelSize, kWheelSize}, {0, 0}});
  wheelImage->SetRaycastTarget(false);
  GameObject* wheel = &wheelImage->gameObject();
  auto* spinner = root->AddComponent<SpinningWheelAnimation>();
  // Busy() reads the spin state through this pointer. Left null, it would report no spin, and the
  // close button or back key could take the popup down before the payout.
  popup->wheel = spinner;
  spinner->wheel = wheel->GetComponent<engine::RectTransform>();
  spinner->wheelAngle = kWheelAngle;
  // The prizes on their segments, and each segment's highlight. Segment row r lies r x 45 degrees
  // clockwise from the pointer when the wheel stands at rest.
  for (int r = 0; r < 8; ++r) {
    // The 22.5 cancels the resting angle and leaves 45r, so row 2 asks for 90 degrees and row 7
    // for 315. The prize and the highlight index both come from this lookup, so the amounts drawn
    // on the wheel follow it and need no second list here.
    const std::optional<SpinningWheelAnimation::Segment> s =
        SpinningWheelAnimation::SegmentAt(kWheelAngle + 45.0f * static_cast<float>(r) + 22.5f, kWheelAngle);
    GameObject* slice =
        &ui::Element(wheel, "Segment" + std::to_string(r), {{kWheelSize, kWheelSize}, {0, 0}})->gameObject();
    // Turning the whole slice lets its children be laid out as if it stood at the top. Row 2 turns
    // by -90 degrees, which carries the prize at y = 250 from above the hub to its right.
    slice->transform().SetLocalRotationZ(-45.0f * static_cast<float>(r));
    engine::Image* glow =
        ui::Picture(slice, "Highlight", "ui/wheel_highlight", {{kWheelSize, kWheelSize}, {0, 0}});
    glow->SetRaycastTarget(false);
    glow->gameObject().SetActive(false);
    // Stored under the lookup's own highlight index, not under r, because the spinner's array
    // follows that numbering.
    spinner->highlight[static_cast<size_t>(s->highlight)] = &glow->gameObject();
    GameObject* prize = &ui::Element(slice, "Prize", {{170, 200}, {0, 250}})->gameObject();
    engine::Image* icon = ui::Picture(prize, "Gem", "icons/gem_icon", {{76, 76}, {0, 48}});
    icon->SetRaycastTarget(false);
    ui::Label(prize, "Amount", std::to_string(s->gems), 64, {{170, 80}, {0, -30}})->SetRaycastTarget(false);
  }
  engine::Image* hub = ui::Picture(wheelHolder, "Hub", "icons/gem_icon", {{120, 120}, {0, 0}});
  hub->SetRaycastTarget(false);
  // Hangs on the holder and not on the wheel, so turning the wheel leaves it in place. Its pivot
  // is a fifth of the way up, 26 of 130, and sits at y = 410 - 20 = 390, so its lower edge reaches
  // 364, inside the wheel's edge at 410.
  engine::Image* pointer = ui::Picture(wheelHolder, "Pointer", "ui/wheel_pointer",
                                       {{104, 130}, {0, kWheelSize / 2 - 20}, {0.5f, 0.5f}, {0.5f, 0.2f}});
  pointer->SetRaycastTarget(false);
  spinner->arrow = &pointer->gameObject();
  spinner->_gemObj = &gems->gameObject();

  // The payout's gems burst from the hub.
  auto* burst = ui::Element(wheelHolder, "GemBurst", {{10, 10}, {0, 0}})
                    ->gameObject()
                    .AddComponent<GemSpawnAnimation>();
  // The spawner gets the same template 25 times over, one entry for an icon of the largest burst.
  burst->gemFly = RewardScreens::Templates(world, RewardScreens::kGemFly, RewardScreens::kWheelBurst);
  burst->_gemObj = &gems->gameObject();
  spinner->gemSpawnAnimation = burst;

  GameObject* buttons =
      &ui::Element(card, "Buttons", {{980, 200}, {0, -kCardHeight / 2 + 150}})->gameObject();
  engine::Button* spinButton = ui::TextButton(buttons, "Spin", "ui/button_green", TextIds::UI_SPIN,
                                              {{560, 180}, {0, 0}}, [spinner] { spinner->StartSpin(); });
  spinner->spinButton = &spinButton->gameObject();
  engine::Button* close = ui::TextButton(buttons, "Close", "ui/button_blue", TextIds::UI_CLOSE,
                                         {{340, 160}, {-260, 0}}, [popup] { popup->OnCloseButton(); });
  spinner->btnHome = &close->gameObject();
  engine::Button* again =
      ui::TextButton(buttons, "SpinAgain", "ui/button_purple", TextIds::UI_SPIN_AGAIN, {{520, 160}, {190, 0}},
                     [spinner] { spinner->OnSpinAgainPressed(); });
  // Moves the caption right to clear the video icon, which spans x -248 to -152 on a button whose
  // left edge is at -260. The lookup depends on TextButton naming its label Caption.
  again->gameObject().Find("Caption")->GetComponent<engine::RectTransform>()->SetAnchoredPosition({55, 4});
  ui::Picture(&again->gameObject(), "VideoIcon", "ui/btn_video", {{96, 96}, {-200, 0}})
      ->SetRaycastTarget(false);
  spinner->btnNext = &again->gameObject();
  // Close covers x -430 to -90 and Spin Again -70 to 450, and both overlap Spin at -280 to 280. So
  // the popup starts with Spin alone, and the spinner holds the three objects to switch between
  // them.
  close->gameObject().SetActive(false);
  again->gameObject().SetActive(false);
  root->SetActive(false);  // built hidden: the stack shows it
  return root;
}

// ---- The unlock slot ----

struct Reel {
  // The pictures of one reel that go to the Roulette. The struct just carries the pointers and
  // owns nothing.
  engine::Image* face = nullptr;
  engine::Image* swatch = nullptr;
};

// The scale applies to the sizes and to the face's drop, but not to the position, which stays in
// the parent's units. At 1.1 the frame is 286 x 418, at 0.85 it is 221 x 323.
Reel BuildReel(GameObject* parent, const std::string& name, engine::Vec2 at, float scale) {
  GameObject* frame =
      &ui::Picture(parent, name, "ui/panel_dark", {{260 * scale, 380 * scale}, at}, true)->gameObject();
  Reel reel;
  reel.swatch = ui::Picture(frame, "Bottle", "bottles/milk_0/body", {{120 * scale, 330 * scale}, {0, 0}});
  reel.swatch->SetRaycastTarget(false);
  reel.swatch->SetSharedMaterial(engine::Material::Gradient());
  reel.face =
      ui::Picture(frame, "Face", "faces/face_00/eye_open", {{160 * scale, 120 * scale}, {0, -40 * scale}});
  reel.face->SetRaycastTarget(false);
  // The parts are children of the face with its size and no offset, so they stay lined up with the
  // eyes when the face moves.
  for (const char* part : {"Iris", "Mouth"})
    ui::Picture(&reel.face->gameObject(), part, "faces/face_00/iris", {{160 * scale, 120 * scale}, {0, 0}})
        ->SetRaycastTarget(false);
  return reel;
}

// The GameController is looked up during this build, so the play screen has to exist by then. With
// no controller, OnStoreButton still closes the popup but opens no store.
GameObject* BuildUnlockSlot(engine::World& world, engine::Scene&, GameObject* parent) {
  GameObject* root = &ui::Fill(parent, "UnlockSlotPopup")->gameObject();
  auto* popup = root->AddComponent<UnlockSlotPopup>();
  Shade(root);
  constexpr float kCardHeight = 880;
  GameObject* card =
      &ui::Picture(root, "Panel", "ui/panel", {{960, kCardHeight}, {0, 20}}, true)->gameObject();
  card->AddComponent<ui::PanelPop>();
  GameObject* title = Title(card, "", kCardHeight);
  auto* slot = root->AddComponent<Roulette>();
  popup->slot = slot;
  slot->lb_title = ui::Label(title, "Text", "", 60, {{700, 150}, {0, 8}});
  GameObject* reels = &ui::Element(card, "Reels", {{900, 460}, {0, 60}})->gameObject();
  // The side reels' inner edges lie at 300 - 110.5 = 189.5 and the middle reel's edge at 143,
  // which leaves a gap of 46.5 between neighbours.
  const Reel side1 = BuildReel(reels, "Reel2", {-300, 0}, 0.85f);
  const Reel side2 = BuildReel(reels, "Reel3", {300, 0}, 0.85f);
  const Reel main = BuildReel(reels, "Reel1", {0, 10}, 1.1f);
  // A face and its swatch must come from the same reel, or one item would be split over two
  // frames. The large middle reel fills the unnumbered fields, the side reels the numbered ones.
  slot->imgItem = main.face;
  slot->imgColor = main.swatch;
  slot->imgfake1 = side1.face;
  slot->imgColor1 = side1.swatch;
  slot->imgfake2 = side2.face;
  slot->imgColor2 = side2.swatch;
  for (const FaceArt& face : FaceTemplates::ReadFaceArt()) {
    const std::string eyes = FaceTemplates::PartArt(face.id, "eye_open");
    // Keeps the folder and drops the file name, so faces/face_00/eye_open becomes faces/face_00. A
    // path without a slash would be kept whole, since rfind then gives npos.
    slot->listFace.push_back(eyes.substr(0, eyes.rfind('/')));
  }
  engine::Button* close =
      ui::TextButton(card, "Close", "ui/button_blue", TextIds::UI_CLOSE,
                     {{380, 170}, {-220, -kCardHeight / 2 + 125}}, [popup] { popup->OnCloseButton(); });
  slot->btnClose = &close->gameObject();
  // The new item in the store, on its page.
  engine::Button* store =
      ui::TextButton(card, "TryItOn", "ui/button_green", TextIds::UI_TRY_IT_ON,
                     {{380, 170}, {220, -kCardHeight / 2 + 125}}, [popup] { popup->OnStoreButton(); });
  slot->btnStore = &store->gameObject();
  store->gameObject().SetActive(false);
  // The rating offer and the store open over the play screen.
  slot->gameController = world.scene().FindObjectOfType<GameController>(true);
  root->SetActive(false);  // built hidden: each showing unlocks one item
  return root;
}

}  // namespace

// Anchor and pivot are both the top right corner, so the offsets put the pill 24 in from the right
// and 22 below the top bar's margin.
GemAmount* RewardScreens::GemPill(GameObject* parent, const char* name) {
  GemAmount* gems = BuildGemPill(parent, name, {{280, 96}, {-24, -ui::kTopBarMargin - 22}, {1, 1}, {1, 1}});
  auto* bar = gems->gameObject().AddComponent<GemBarAnimation>();
  // The raw pointer holds because the counter and the bar animation sit on the same object.
  bar->refreshCounter = [gems] { gems->UpdateGem(); };
  return gems;
}

// Both Build and Templates call this, so a second call for the same world has to return early.
// StarFly stands for the whole set: the three templates are registered in one go, and a further
// one belongs here too, below the check.
void RewardScreens::RegisterFlightTemplates(engine::World& world) {
  engine::TemplateRegistry& templates = world.templates();
  if (templates.Has(kStarFly)) return;
  templates.Register(kStarFly, [](engine::Scene&, GameObject* parent) {
    engine::Image* img = ui::Picture(parent, "StarFly", "icons/star_icon", {{120, 120}, {0, 0}});
    // Off so that an icon in flight does not take a tap meant for a button under it; the other two
    // flyers do the same.
    img->SetRaycastTarget(false);
    auto* fly = img->gameObject().AddComponent<StarFlyAnimation>();
    fly->rect = img->gameObject().GetComponent<engine::RectTransform>();
    return &img->gameObject();
  });
  templates.Register(kGemFly, [](engine::Scene&, GameObject* parent) {
    // The level's gem pickup, larger than the wheel's prize icons it flies over.
    engine::Image* img = ui::Picture(parent, "GemFly", "pickups/gem", {{112, 112}, {0, 0}});
    img->SetRaycastTarget(false);
    auto* fly = img->gameObject().AddComponent<GemFlyAnimation>();
    fly->rect = img->gameObject().GetComponent<engine::RectTransform>();
    return &img->gameObject();
  });
  templates.Register(kCoinFlyer, [](engine::Scene&, GameObject* parent) {
    engine::Image* img = ui::Picture(parent, "CoinFlyer", "icons/gem_icon", {{88, 88}, {0, 0}});
    img->SetRaycastTarget(false);
    auto* fly = img->gameObject().AddComponent<AutoFlyItem>();
    fly->rect = img->gameObject().GetComponent<engine::RectTransform>();
    fly->randomDistance = 160;  // canvas units: a visible scatter before the flight
    return &img->gameObject();
  });
}

// Registers the flight templates first, so a screen can ask for them before Build has run. A
// negative count is raised to 0 and gives an empty list; cast straight to size_t, -1 would ask for
// a huge one.
std::vector<engine::Template> RewardScreens::Templates(engine::World& world, const char* name, int count) {
  RegisterFlightTemplates(world);
  return std::vector<engine::Template>(static_cast<size_t>(std::max(0, count)), world.templates().Get(name));
}

void RewardScreens::Build(engine::World& world) {
  engine::Scene& scene = world.scene();
  ui::RegisterUiArt();
  RegisterFlightTemplates(world);
  scene.BeginConstruction();
  auto* canvas = scene.CreateObject("Flyers")->AddComponent<engine::Canvas>();
  // At 60 the flyers also pass over the message popup, whose canvas ShellPanels places at 50.
  canvas->SetSortingOrder(kFlyersSortingOrder);
  engine::RectTransform* layer = ui::Fill(&canvas->gameObject(), "FlyerLayer");
  auto* flyers = layer->gameObject().AddComponent<FlyerManager>();
  flyers->canvasRect = layer;
  // Needs RegisterFlightTemplates to have run. Like canvasRect it is set before EndConstruction,
  // so the manager is fully wired when construction ends.
  flyers->flyerTemplate = world.templates().Get(kCoinFlyer);
  scene.EndConstruction();

  UIManager* menus = UIManager::Create(world);
  // The builder keeps the world by reference and can run after this function has returned, so the
  // world must outlive the registered screens. The unlock slot's builder below relies on the same.
  menus->RegisterScreen(
      MenuType::SPIN_WHEEL_POPUP, "Menus/SpinWheelPopup",
      [&world](engine::Scene& s, GameObject* parent) { return BuildSpinWheel(world, s, parent); });
  menus->RegisterScreen(
      MenuType::UNLOCK_SLOT_POPUP, "Menus/UnlockSlotPopup",
      [&world](engine::Scene& s, GameObject* parent) { return BuildUnlockSlot(world, s, parent); });
}

}  // namespace capshot
