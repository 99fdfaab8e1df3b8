/*
 * Builds the play screen in code: the camera with its background, empty holders for level objects,
 * the interface, and the components that run a level. The InGameManager is created before the
 * buttons whose taps call it, and later receives the finished widgets, templates and event
 * channels as plain references. Two channels link the parts: one switches the loading indicator,
 * the other calls the GameController. The returned PlayScreen gives the caller the root, camera,
 * manager and controller.
 */
#include "game/scene/PlayScreen.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameController.h"
#include "game/physics/ForceController.h"
#include "game/play/InGameManager.h"
#include "game/play/ResultPanel.h"
#include "game/progress/CurrencyCounter.h"
#include "game/progress/FlyingGemObject.h"
#include "game/scene/BottleTemplates.h"
#include "game/scene/LevelObjectTemplates.h"
#include "game/scene/PickupTemplates.h"
#include "game/scene/UiKit.h"
#include "game/ui/EventChannels.h"
#include "game/ui/GameChannels.h"
#include "game/ui/Localization.h"
#include "game/ui/TextIds.h"

namespace capshot {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using ui::Place;

// Half the height of the view in world units, so a 9:16 screen shows 12 units from top to bottom.
constexpr float kCameraSize = 6.0f;

// Widens the view on screens narrower than 9:16 so the whole level stays visible.
float FittedCameraSize(const engine::Screen& s) {
  // 0.5625 is 9/16. A 1080 by 1920 screen gives f = 1 and keeps size 6. A 1080 by 2400 screen has
  // an aspect of 0.45, so f = 1.25 and the size grows to 7.5; half the width is then 7.5 x 0.45 =
  // 3.375, the same as 6 x 0.5625. Without the casts the integer division would give 0 on a
  // portrait screen.
  const float f = 0.5625f / (static_cast<float>(s.width) / static_cast<float>(s.height));
  return f >= 1 ? kCameraSize * f : kCameraSize;
}

GameObject* BuildCamera(engine::World& world, GameObject* parent) {
  GameObject* cam = world.scene().CreateObject("Main Camera", parent);
  cam->SetTag("MainCamera");
  cam->transform().SetLocalPosition({0, 0, -10});
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(FittedCameraSize(world.screen()));
  camera->SetBackgroundColor({0.55f, 0.8f, 0.95f, 1});
  // The background follows the camera: a two-colour gradient, light at the top.
  GameObject* bg = world.scene().CreateObject("Background", cam);
  // Relative to the camera at z -10, this puts the background at z 10, behind level objects near z
  // 0.
  bg->transform().SetLocalPosition({0, 0, 20});
  auto* sr = bg->AddComponent<engine::SpriteRenderer>();
  sr->SetSprite(engine::Sprite::Art("backgrounds/bg_tint"));
  // 10.8 by 19.2 units, which is 1.6 times the 9:16 view of 6.75 by 12. The spare height covers
  // tall screens until FittedCameraSize has grown the view by the same 1.6.
  sr->SetSize({kCameraSize * 2 * 0.5625f * 1.6f, kCameraSize * 2 * 1.6f});
  sr->SetSortingOrder(-100);
  auto material = std::make_shared<engine::Material>();
  material->SetColor("_Color1", {0.98f, 0.85f, 0.62f, 1});
  material->SetColor("_Color2", {0.55f, 0.82f, 0.97f, 1});
  sr->SetSharedMaterial(material);
  return cam;
}

std::vector<engine::Template> Templates(engine::World& world, const std::vector<std::string>& names) {
  std::vector<engine::Template> out;
  // Keeps the order of the names, so out[i] belongs to names[i].
  for (const auto& n : names) out.push_back(world.templates().Get(n));
  return out;
}

// Builds one hint overlay and leaves it hidden. The picture must keep the name "Hand", because
// tutorialHandMover looks it up by that name under the overlay.
GameObject* Tutorial(GameObject* canvas, const std::string& name, const std::string& textId, Vec2 handAt) {
  engine::RectTransform* root = ui::Element(canvas, name, {{1000, 320}, {0, 560}});
  ui::Picture(&root->gameObject(), "Panel", "ui/panel_dark", {{1000, 220}, {0, 0}}, true)->SetColor({1, 1, 1, 0.85f});
  ui::LocalLabel(&root->gameObject(), "Hint", textId, 60, {{920, 200}, {0, 0}});
  ui::Picture(&root->gameObject(), "Hand", "ui/hand_pointer", {{160, 160}, handAt});
  root->gameObject().SetActive(false);
  return &root->gameObject();
}

}  // namespace

PlayScreen PlayScreen::Build(engine::World& world) {
  engine::Scene& scene = world.scene();
  GameChannels& channels = GameChannels::Instance();
  ui::RegisterUiArt();
  PlayScreen screen;

  // Components below are added first and given their references afterwards, so construction stays
  // open until the last of the wiring is done.
  scene.BeginConstruction();
  screen.root = scene.CreateObject("PlayScreen");
  // The play area and the interface are siblings under the root, so the controller, which receives
  // both, can switch one without the other.
  GameObject* playArea = scene.CreateObject("InGame", screen.root);
  screen.camera = BuildCamera(world, screen.root);
  GameObject* bottles = scene.CreateObject("Bottles", playArea);
  GameObject* enviroments = scene.CreateObject("Enviroments", playArea);
  GameObject* stars = scene.CreateObject("Stars", playArea);

  // The hand that points at the first milk or energy bottle on the hint levels.
  GameObject* hand = scene.CreateObject("HandHelper", playArea);
  auto* handSprite = hand->AddComponent<engine::SpriteRenderer>();
  handSprite->SetSprite(engine::Sprite::Art("ui/hand_pointer"));
  handSprite->SetSize({1.4f, 1.4f});
  handSprite->SetSortingOrder(50);
  hand->SetActive(false);
  // Moves the local y from 0 to 0.4 and back, half a second each way, with -1 for no end. The
  // tween writes local y, so code that places this hand must allow for it.
  world.tweens().MoveLocalY(hand->transform(), 0.4f, 0.5f).SetLoops(-1, engine::LoopType::PingPong);

  // ---- The interface ----
  auto* canvas = scene.CreateObject("GameUI", screen.root)->AddComponent<engine::Canvas>();
  GameObject* ui = &canvas->gameObject();
  GameObject* levelData = &ui::Element(ui, "LevelData", {{1080, 300}, {0, -40}, {0.5f, 1}, {0.5f, 1}})->gameObject();
  engine::Text* levelText = ui::Label(levelData, "LevelText", "", 80, {{700, 110}, {0, 0}, {0.5f, 1}, {0.5f, 1}});
  engine::Text* score =
      ui::Label(levelData, "Score", "", 70, {{500, 100}, {0, -120}, {0.5f, 1}, {0.5f, 1}}, {1, 0.93f, 0.4f, 1});

  // Gem counter, top right.
  engine::Image* pill = ui::Picture(ui, "Gem_Amount", "ui/counter_pill", {{300, 96}, {-30, -50}, {1, 1}, {1, 1}}, true);
  ui::Picture(&pill->gameObject(), "GemIcon", "icons/gem_icon", {{80, 80}, {-100, 0}});
  engine::Text* gemText = ui::Label(&pill->gameObject(), "Amount", "0", 56, {{180, 90}, {30, 0}});
  auto* gems = pill->gameObject().AddComponent<GemAmount>();
  // The captured pointer stays usable because the text is a child of the pill that carries this
  // component, so the two live equally long.
  gems->_txtAmount = [gemText](const std::string& t) { gemText->SetText(t); };
  auto* gemBar = pill->gameObject().AddComponent<GemBarAnimation>();
  gemBar->refreshCounter = [gems] { gems->UpdateGem(); };

  // Has to exist before the buttons, since their handlers copy this pointer. Its own references
  // are filled in further down, once the widgets are there.
  auto* manager = scene.CreateObject("InGameManager", playArea)->AddComponent<InGameManager>();
  screen.manager = manager;
  engine::Button* home = ui::IconButton(ui, "Home", "ui/btn_home", {{150, 150}, {110, -60}, {0, 1}, {0.5f, 1}},
                                        [manager] { manager->OnClickHomeButton(); });
  engine::Button* replay = ui::IconButton(ui, "Replay", "ui/btn_replay", {{150, 150}, {280, -60}, {0, 1}, {0.5f, 1}},
                                          [manager] { manager->OnClickReplayButton(); });

  // ---- Tutorials ----
  GameObject* tutorialTap = Tutorial(ui, "Tutorial0", TextIds::UI_TUTORIAL_TAP_BOTTLE, {0, -170});
  GameObject* tutorialGem = Tutorial(ui, "Tutorial1", TextIds::UI_TUTORIAL_BREAK_GLASS, {0, -170});

  // ---- Result panel (passed) ----
  GameObject* result = &ui::Element(ui, "ResultPanel", {{900, 900}, {0, 80}})->gameObject();
  result->AddComponent<ResultPanel>();
  ui::Picture(result, "Panel", "ui/panel", {{900, 900}, {0, 0}}, true);
  GameObject* titleComplete = &ui::Picture(result, "TitleComplete", "ui/ribbon", {{820, 200}, {0, 420}}, true)->gameObject();
  ui::LocalLabel(titleComplete, "Text", TextIds::UI_LEVEL_PASSED, 72, {{700, 160}, {0, 8}});
  GameObject* particles = &ui::Element(result, "Particles", {{900, 900}, {0, 0}})->gameObject();
  // The stars stand at x -230, 0 and 230, with the middle one raised from y 150 to 190.
  for (int i = 0; i < 3; ++i)
    ui::Picture(particles, "Star" + std::to_string(i), "ui/result_star_filled",
                {{200, 200}, {-230.0f + 230.0f * static_cast<float>(i), 150.0f + (i == 1 ? 40.0f : 0.0f)}});
  // One parent for Next and the replay button beside it, so the manager can switch the pair
  // through buttonNextLevel.
  GameObject* nextGroup = &ui::Element(result, "NextLevel", {{900, 300}, {0, -250}})->gameObject();
  engine::Button* next = ui::TextButton(nextGroup, "Next", "ui/button_green", TextIds::UI_NEXT,
                                        {{520, 170}, {60, 0}}, [manager] { manager->OnClickResultPanel(); });
  ui::IconButton(nextGroup, "ReplayPassed", "ui/btn_replay", {{150, 150}, {-280, 0}},
                 [manager] { manager->OnClickReplayButton(); });
  result->SetActive(false);

  // ---- Retry (failed) ----
  GameObject* retry = &ui::Element(ui, "RetryPopup", {{900, 640}, {0, 40}})->gameObject();
  auto* retryPopup = retry->AddComponent<RetryPopup>();
  GameObject* titleRetry = &ui::Picture(retry, "TitleRetry", "ui/ribbon", {{820, 200}, {0, 220}}, true)->gameObject();
  ui::LocalLabel(titleRetry, "Text", TextIds::UI_LEVEL_FAILED, 72, {{700, 160}, {0, 8}});
  engine::Button* retryButton = ui::TextButton(retry, "Retry", "ui/button_orange",
                                               TextIds::UI_RETRY, {{560, 180}, {0, -60}},
                                               [manager] { manager->OnClickReplayButton(); });
  retryPopup->btnRetry = nullptr;  // the retry here never waits for a video
  // The popup object itself stays active while its ribbon and button are hidden one by one. The
  // manager receives these two and not their parent, so hiding the parent here would keep them
  // invisible even after they were switched on.
  titleRetry->SetActive(false);
  retryButton->gameObject().SetActive(false);

  // ---- Loading indicator ----
  GameObject* loading = &ui::Element(ui, "Loading", {{1080, 1920}, {0, 0}})->gameObject();
  ui::LocalLabel(loading, "Text", TextIds::UI_LOADING, 64, {{700, 120}, {0, 0}});
  // The listener stays outside the interface, which is hidden while a level starts.
  auto* loadingListener = scene.CreateObject("LoadingListener", screen.root)->AddComponent<BoolEventListener>();
  // The manager is given this same channel, so a value raised on it reaches the indicator without
  // either side knowing the other.
  loadingListener->Event = &channels.LoadingEvent;
  loadingListener->Response.push_back([loading](bool on) { loading->SetActive(on); });
  loading->SetActive(false);

  // ---- The level manager's authored references ----
  manager->parentBottles = bottles;
  manager->parentEnviroments = enviroments;
  manager->parentStars = stars;
  manager->wineTemplate = Templates(world, BottleTemplates::NamesOfKind("wine"));
  manager->sodaTemplate = Templates(world, BottleTemplates::NamesOfKind("soda"));
  manager->milkTemplate = Templates(world, BottleTemplates::NamesOfKind("milk"));
  manager->cokeTemplate = Templates(world, BottleTemplates::NamesOfKind("coke"));
  manager->energyTemplate = Templates(world, BottleTemplates::NamesOfKind("energy"));
  manager->sprayTemplate = Templates(world, BottleTemplates::NamesOfKind("spray"));
  // The order counts: the star is at index 0 and the gem at index 1.
  manager->starTemplate = Templates(world, {PickupTemplates::kStar, PickupTemplates::kGem});
  manager->platformTemplate = world.templates().Get(LevelObjectTemplates::kPlatform);
  manager->teleportTemplate = world.templates().Get(LevelObjectTemplates::kTeleport);
  manager->windTemplate = world.templates().Get(LevelObjectTemplates::kWind);
  manager->gateTemplate = world.templates().Get(LevelObjectTemplates::kGate);
  manager->bouncyTemplate = world.templates().Get(LevelObjectTemplates::kBouncy);
  manager->LoadingEvent = &channels.LoadingEvent;
  manager->ResetGameEvent = &channels.ResetGameEvent;
  // The list index matches the number in the overlay's name: 0 is the tap hint, 1 the glass hint.
  manager->_listTutorials = {tutorialTap, tutorialGem};
  manager->objHandHelper = hand;
  manager->levelText = levelText;
  manager->t_CurrentScore = score;
  manager->objLevelData = levelData;
  manager->resultPanel = result;
  manager->objPraticle = particles;
  manager->titleRetry = titleRetry;
  manager->titleComplete = titleComplete;
  manager->btnNext = &next->gameObject();
  manager->buttonNextLevel = nextGroup;
  manager->buttonRetry = &retryButton->gameObject();
  // The field names differ from the widgets: btnRetryHome is the Replay button and btnShopHome the
  // Home button, both in the top left corner.
  manager->btnRetryHome = &replay->gameObject();
  manager->btnShopHome = &home->gameObject();
  manager->mainCamera = screen.camera;
  // Changes x alone and keeps y and z. It reads and writes the world position, so x must be given
  // in that space and not relative to the overlay. An overlay without a hand is left as it is.
  manager->tutorialHandMover = [](GameObject* overlay, float x) {
    if (GameObject* handImage = overlay->Find("Hand")) {
      engine::Vec3 p = handImage->transform().position();
      handImage->transform().SetPosition({x, p.y, p.z});
    }
  };

  // The gem that flies out of a broken bottle to the gem counter.
  world.templates().Register("gemfly", [gemBar, &world](engine::Scene& s, GameObject* parent) {
    GameObject* gem = s.CreateObject("FlyingGem", parent);
    auto* sprite = gem->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Sprite::Art("pickups/gem"));
    sprite->SetSize({0.8f, 0.8f});
    sprite->SetSortingOrder(60);
    auto* fly = gem->AddComponent<FlyingGemObject>();
    fly->GemChangeEvent = &GameChannels::Instance().GemChangeEvent;
    fly->gemBar = gemBar;
    // A function and not a fixed point, so the target is worked out from where the camera and
    // counter are when it is called.
    fly->targetPosition = [&world] {
      // The counter sits in the canvas; the gem flies in the world to the same point of the screen.
      auto* cam = engine::Camera::Main();
      auto* bar = world.scene().Find("Gem_Amount");
      // Without a camera or counter the gem still gets a target: with the camera at the origin and
      // size 6, (3, 6) is at the top edge, near the right corner.
      if (!cam || !bar) return engine::Vec3{3, 6, 0};
      auto* canvas = engine::Canvas::RootCanvases(world).empty() ? nullptr : engine::Canvas::RootCanvases(world)[0];
      engine::Vec2 screenPoint = canvas ? canvas->CanvasToScreen(bar->transform().position().xy()) : engine::Vec2{};
      return engine::Vec3(cam->ScreenToWorldPoint(screenPoint), 0);
    };
    return gem;
  });
  // Must follow the Register call above, which puts this name in the table.
  manager->_gemFlyTemplate = world.templates().Get("gemfly");

  // ---- The controller that starts each attempt ----
  auto* controller = screen.root->AddComponent<GameController>();
  controller->objUI = ui;
  controller->objIngameObject = playArea;
  controller->inGameManager = manager;
  controller->objGem = &pill->gameObject();
  screen.controller = controller;
  auto* reset = scene.CreateObject("ResetListener", screen.root)->AddComponent<BasicEventListener>();
  reset->Event = &channels.ResetGameEvent;
  // Carries the reset from the channel to the controller, so the manager needs no pointer to it.
  reset->Response.push_back([controller] { controller->RestGameEventCallBack(); });

  scene.EndConstruction();
  return screen;
}

}  // namespace capshot
