#include "game/screens/HomeScreen.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/audio/SoundManager.h"
#include "game/i18n/Localization.h"
#include "game/i18n/TextIds.h"
#include "game/objects/BottleKinds.h"
#include "game/play/ButtonNotification.h"
#include "game/play/FreeGems.h"
#include "game/play/GameController.h"
#include "game/play/HomeScreenManager.h"
#include "game/play/PopupController.h"
#include "game/play/SettingManager.h"
#include "game/progress/CurrencyCounter.h"
#include "game/progress/GameDataManager.h"
#include "game/screens/BottleStoreScreen.h"
#include "game/screens/ChapterScreens.h"
#include "game/screens/PlayScreen.h"
#include "game/screens/ShellPanels.h"
#include "game/screens/SocialScreens.h"
#include "game/screens/StoreTileTemplates.h"
#include "game/templates/BottleTemplates.h"
#include "game/ui/PanelPop.h"
#include "game/ui/UiKit.h"

namespace capshot {

namespace {

using engine::GameObject;

// The themes draw their floor things (jars on a shelf, waves, snow) in the bottom fifth of the screen.
constexpr float kFloorShare = 0.2f;
constexpr float kButtonsGap = 16;
constexpr engine::Vec2 kButtonsSize{1080, 520};
constexpr engine::Vec2 kStandSize{6.4f, 0.7f};

// Keeps a world object (the decor's shelf) at the height of a spot of the interface, whatever the
// screen's shape and the camera's fit.
struct FollowCanvasSpot : engine::Component {
  engine::RectTransform* spot = nullptr;
  void LateUpdate() override {
    engine::Camera* camera = engine::Camera::Main();
    auto* canvas = spot ? spot->gameObject().GetComponentInParent<engine::Canvas>() : nullptr;
    if (!camera || !canvas) return;
    const engine::Vec2 at = ui::CanvasRect(*spot).Center();
    const float y = camera->ScreenToWorldPoint(canvas->CanvasToScreen(at)).y;
    const engine::Vec3 p = transform().position();
    if (p.y != y) transform().SetPosition({p.x, y, p.z});
  }
};

std::vector<engine::Template> TemplatesOf(const KindTemplates& all, BottleKind kind) {
  std::vector<engine::Template> out;
  for (const KindTemplate& t : all[BottleKinds::Index(kind)]) out.push_back(t.tmpl);
  return out;
}

// Switches between the home screen and the play area. The play area is hidden (and so stopped)
// while the home screen shows; each Play builds the current level anew.
struct Flow {
  GameObject* home = nullptr;
  GameObject* play = nullptr;
  GameObject* camera = nullptr;
  GameController* controller = nullptr;
  HomeScreenManager* manager = nullptr;

  void ShowHome() const {
    if (controller) controller->OnHidePause();
    play->SetActive(false);
    // The level may have panned the camera; the home screen is framed as a level starts.
    if (camera) camera->transform().SetLocalPosition({0, 0, -10});
    home->SetActive(true);
    if (manager) {
      if (GameDataManager* progress = GameDataManager::Instance())
        manager->PlaceDecor(progress->CurrentChapter());
      manager->OnShowHomeObject();
    }
  }
  void ShowPlay() const {
    home->SetActive(false);
    play->SetActive(true);
    if (controller) controller->ResetGameEventCallBack();
  }
};

GameObject* BuildExit(GameObject* canvas, HomeScreenManager* manager) {
  GameObject* root = &ui::Fill(canvas, "Exit")->gameObject();
  ui::Tint(root, "Shade", {0.05f, 0.03f, 0.12f, 0.6f}, {{4000, 6000}, {0, 0}});
  GameObject* card = &ui::Picture(root, "Panel", "ui/panel", {{940, 700}, {0, 0}}, true)->gameObject();
  card->AddComponent<ui::PanelPop>();
  GameObject* title =
      &ui::Picture(card, "Title", "ui/ribbon", {{820, 190}, {0, 20}, {0.5f, 1}, {0.5f, 0.5f}}, true)
           ->gameObject();
  ui::LocalLabel(title, "Text", TextIds::UI_EXIT_TITLE, 64, {{680, 150}, {0, 8}});
  ui::LocalLabel(card, "Message", TextIds::UI_EXIT_MESSAGE, 54, {{820, 220}, {0, 60}}, ui::kInk);
  ui::TextButton(card, "Quit", "ui/button_red", TextIds::UI_QUIT, {{380, 150}, {-210, -220}},
                 [manager] { manager->OnExit(); });
  ui::TextButton(card, "Stay", "ui/button_green", TextIds::UI_NO, {{380, 150}, {210, -220}}, [manager] {
    manager->OnClickChapters();  // the click sound
    manager->OnOffExitPopUp();
  });
  root->SetActive(false);
  return root;
}

}  // namespace

HomeScreen HomeScreen::Build(engine::World& world, const PlayScreen& play, bool firstScreen) {
  engine::Scene& scene = world.scene();
  ui::RegisterUiArt();
  HomeScreen screen;
  scene.BeginConstruction();
  screen.root = scene.CreateObject("HomeScreen");
  screen.popup = ShellPanels::BuildMessagePopup(world);

  // ---- The decor: bottles on a stand, in the world, between the buttons and the title ----
  // The shelf's origin is the stand's foot; it follows a spot of the interface (below).
  GameObject* shelf = scene.CreateObject("Shelf", screen.root);
  GameObject* stand = scene.CreateObject("Stand", shelf);
  stand->transform().SetLocalPosition({0, kStandSize.y / 2, 0});
  auto* standSprite = stand->AddComponent<engine::SpriteRenderer>();
  standSprite->SetSprite(engine::Sprite::Art("objects/platform"));
  standSprite->SetSize(kStandSize);
  standSprite->SetSortingOrder(-1);
  GameObject* decor = scene.CreateObject("HomeObjects", shelf);

  // ---- The interface ----
  auto* canvas = scene.CreateObject("HomeUI", screen.root)->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(10);
  GameObject* ui = &canvas->gameObject();
  screen.canvas = ui;
  auto* manager = screen.root->AddComponent<HomeScreenManager>();
  screen.manager = manager;

  // Top bar: stars on the left, gems on the right.
  engine::Image* starPill = ui::Picture(ui, "Star_Amount", "ui/counter_pill",
                                        {{280, 96}, {24, -ui::kTopBarMargin - 22}, {0, 1}, {0, 1}}, true);
  starPill->SetPixelsPerUnitMultiplier(96.0f / 64.0f);
  ui::Picture(&starPill->gameObject(), "StarIcon", "icons/star_icon",
              {{64, 64}, {48, 0}, {0, 0.5f}, {0.5f, 0.5f}});
  engine::Text* starText =
      ui::Label(&starPill->gameObject(), "Amount", "0", 54, {{180, 90}, {-18, 0}, {1, 0.5f}, {1, 0.5f}});
  auto* stars = starPill->gameObject().AddComponent<StarsAmount>();
  stars->_txtAmount = [starText](const std::string& t) { starText->SetText(t); };
  stars->totalStars = []() -> std::optional<int> {
    if (GameDataManager* progress = GameDataManager::Instance()) return progress->TotalStars();
    return std::nullopt;
  };
  manager->starsAmount = stars;
  engine::Image* gemPill = ui::Picture(ui, "Gem_Amount", "ui/counter_pill",
                                       {{280, 96}, {-24, -ui::kTopBarMargin - 22}, {1, 1}, {1, 1}}, true);
  gemPill->SetPixelsPerUnitMultiplier(96.0f / 64.0f);
  ui::Picture(&gemPill->gameObject(), "GemIcon", "icons/gem_icon",
              {{64, 64}, {48, 0}, {0, 0.5f}, {0.5f, 0.5f}});
  engine::Text* gemText =
      ui::Label(&gemPill->gameObject(), "Amount", "0", 54, {{180, 90}, {-18, 0}, {1, 0.5f}, {1, 0.5f}});
  auto* gems = gemPill->gameObject().AddComponent<GemAmount>();
  gems->_txtAmount = [gemText](const std::string& t) {
    const std::string icon = GemAmount::kGemSprite;
    gemText->SetText(t.rfind(icon, 0) == 0 ? t.substr(icon.size()) : t);
  };

  // The title on its plate, under the top bar and clear of the settings button.
  engine::Image* title =
      ui::Picture(ui, "Title", "ui/panel_dark",
                  {{680, 220}, {-20, -ui::kTopBarMargin - 150}, {0.5f, 1}, {0.5f, 1}}, true);
  title->SetColor({1, 1, 1, 0.92f});
  title->SetRaycastTarget(false);
  ui::Picture(&title->gameObject(), "Icon", "app/icon", {{170, 170}, {-230, 0}})->SetRaycastTarget(false);
  ui::Label(&title->gameObject(), "Name", "Capshot", 104, {{460, 180}, {90, 0}}, {1, 0.86f, 0.3f, 1})
      ->SetRaycastTarget(false);

  // The home buttons, low on the screen but over the theme's floor things (the kitchen's jars, the
  // beach), so the buttons cover none of them; shown once boot is done.
  GameObject* buttons =
      &ui::Element(ui, "HomeButtons", {kButtonsSize, {0, kButtonsGap}, {0.5f, kFloorShare}, {0.5f, 0}})
           ->gameObject();
  manager->_objHome = buttons;
  buttons->AddComponent<ui::PanelPop>();  // the buttons grow in each time they come back
  GameObject* home = screen.root;
  Flow flow{home, play.root, play.camera, play.controller, manager};
  ui::TextButton(buttons, "Play", "ui/button_green", TextIds::UI_PLAY, {{640, 180}, {0, 168}},
                 [manager, flow] {
                   manager->OnClickPlayButton();
                   flow.ShowPlay();
                 });
  ui::TextButton(buttons, "Chapters", "ui/button_blue", TextIds::UI_CHAPTERS, {{400, 150}, {-220, -21}},
                 [manager, flow, &world] {
                   manager->OnClickChapters();
                   ChapterScreens::Open(world, [flow] { flow.ShowPlay(); });
                 });
  engine::Button* store = ui::TextButton(buttons, "Store", "ui/button_orange", TextIds::UI_STORE,
                                         {{400, 150}, {220, -21}}, [manager, home] {
                                           manager->OnClickStore();
                                           BottleStoreScreen::Open(BottleStoreManager::TabPos::Store, home);
                                         });
  store->gameObject().AddComponent<ButtonNotification>()->badgeTemplate = StoreTileTemplates::Badge(world);
  // The rewarded video's free gems.
  engine::Button* freeGems = ui::TextButton(buttons, "FreeGems", "ui/button_purple", TextIds::UI_FREE_GEMS,
                                            {{560, 140}, {40, -190}}, nullptr);
  freeGems->onClick().AddListener([freeGems, manager] { FreeGems::Offer(freeGems, manager->life()); });
  ui::Picture(buttons, "VideoIcon", "ui/btn_video", {{120, 120}, {-300, -190}})->SetRaycastTarget(false);
  struct FreeGemsRefresh : engine::Component {
    engine::Button* button = nullptr;
    void Update() override { FreeGems::Refresh(button); }
  };
  freeGems->gameObject().AddComponent<FreeGemsRefresh>()->button = freeGems;
  // The stand stands just over the buttons (a spot of the canvas itself: the buttons grow in).
  engine::RectTransform* standSpot = ui::Element(
      ui, "StandSpot", {{10, 0}, {0, 2 * kButtonsGap + kButtonsSize.y}, {0.5f, kFloorShare}, {0.5f, 0}});
  auto* follow = shelf->AddComponent<FollowCanvasSpot>();
  follow->spot = standSpot;
  ui::IconButton(ui, "Settings", "ui/btn_settings", {{140, 140}, {-94, -ui::kTopBarMargin - 200}, {1, 1}},
                 [manager] { manager->OnClickSettingButton(); });
  // Friends: gifts to send and to collect.
  engine::Button* friends = ui::TextButton(ui, "Friends", "ui/button_blue", TextIds::UI_FRIENDS,
                                           {{240, 110}, {-144, -ui::kTopBarMargin - 450}, {1, 1}}, [&world] {
                                             if (SoundManager* sound = SoundManager::Instance())
                                               sound->OnClick();
                                             SocialScreens::Open(world);
                                           });
  friends->gameObject().Find("Caption")->GetComponent<engine::Text>()->SetFontSize(46);

  // ---- Panels ----
  SettingManager* settings = ShellPanels::BuildSettings(ui, [manager] { manager->OnClickSettingButton(); });
  screen.settings = settings;
  manager->settingGroup = &settings->gameObject();
  screen.exit = BuildExit(ui, manager);
  manager->objExit = screen.exit;
  manager->UICanvas = ui;
  manager->_standObj = standSprite;
  manager->_transformHomeObject = decor;

  const KindTemplates templates = BottleTemplates::Collect(world);
  manager->_listSoda = TemplatesOf(templates, BottleKind::Soda);
  manager->_listMilk = TemplatesOf(templates, BottleKind::Milk);
  manager->_listCan = TemplatesOf(templates, BottleKind::Coke);
  manager->_listWine = TemplatesOf(templates, BottleKind::Wine);
  manager->_listEnergy = TemplatesOf(templates, BottleKind::Energy);
  manager->_listSpray = TemplatesOf(templates, BottleKind::Spray);

  // The play area's home buttons come back here.
  for (engine::Button* b : {play.home, play.pauseHome})
    if (b) b->onClick().AddListener([flow] { flow.ShowHome(); });

  if (firstScreen) {
    play.root->SetActive(false);
  } else {
    screen.root->SetActive(false);
  }
  scene.EndConstruction();
  return screen;
}

}  // namespace capshot
