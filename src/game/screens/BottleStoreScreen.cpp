/*
 * Builds the bottle store as a menu for the UIManager, and opens and closes it. Register ties the
 * builder to a menu type; the builder lays out the top bar, a bottle preview, four tabs and their
 * lists, and fills the BottleStoreManager with references and callbacks. Open prepares the store,
 * remembers and hides the object the player came from, and pushes the menu. Close dismisses an
 * open popup first, and otherwise pops the menu and shows that object again. The two share the
 * remembered object through one record kept in the world.
 */
#include "game/screens/BottleStoreScreen.h"

#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectMask2D.h"
#include "game/ads/FreeAdsButton.h"
#include "game/audio/SoundManager.h"
#include "game/i18n/Localization.h"
#include "game/i18n/TextIds.h"
#include "game/menus/UIManager.h"
#include "game/play/ButtonNotification.h"
#include "game/play/FreeGems.h"
#include "game/play/HomeScreenManager.h"
#include "game/play/TierItemController.h"
#include "game/progress/CurrencyCounter.h"
#include "game/screens/GemPill.h"
#include "game/screens/StarPackButton.h"
#include "game/screens/StorePopups.h"
#include "game/screens/StoreTileTemplates.h"
#include "game/templates/BottleTemplates.h"
#include "game/ui/ButtonTap.h"
#include "game/ui/UiKit.h"

namespace capshot {

namespace {

using engine::GameObject;
using TabPos = BottleStoreManager::TabPos;

// Distance from the top of the screen to the lists. The tab row above ends at kTopBarMargin + 810
// + 124, so a change to the margin, the preview or the tabs has to be matched here.
constexpr float kListTop = 960;
constexpr engine::Color kTabOn = engine::Color::White();
// Multiplied into the tab's art, so white leaves the picture as drawn and this colour dims it.
constexpr engine::Color kTabOff{0.62f, 0.68f, 0.82f, 1};

// Where the store came from, shown again when it closes.
struct StoreReturn {
  engine::Ref<GameObject> from;
};

// Finds the record or creates it on first use. Keeping it in the world and not in a static means a
// new world starts with nothing to return to.
StoreReturn& Return() {
  engine::World& world = engine::World::Current();
  if (StoreReturn* r = world.FindPlainSingleton<StoreReturn>()) return *r;
  return world.EmplacePlainSingleton<StoreReturn>();
}

// An element filling its parent but for the margins.
engine::RectTransform* Band(GameObject* parent, const std::string& name, float top, float bottom,
                            float sides) {
  engine::RectTransform* rt = ui::Element(parent, name, {});
  rt->SetAnchors({0, 0}, {1, 1});
  // With anchors on the parent's corners, the size is the parent's plus this delta. For top 960,
  // bottom 24 and sides 20 the delta is (-40, -984) and the centre moves by (24 - 960) / 2 = -468,
  // which puts the upper edge 960 below the parent's top and the lower edge 24 above its bottom.
  rt->SetSizeDelta({-2 * sides, -(top + bottom)});
  rt->SetAnchoredPosition({0, (bottom - top) / 2});
  return rt;
}

// A vertical scroll view over `parent`: its viewport clips, its content hangs from the top.
engine::RectTransform* ScrollView(GameObject* parent, const std::string& name, engine::ScrollRect** out) {
  auto* scroll = parent->AddComponent<engine::ScrollRect>();
  engine::RectTransform* viewport = Band(parent, name + "Viewport", 16, 16, 10);
  viewport->gameObject().AddComponent<engine::RectMask2D>();
  // The viewport takes the drags that start between tiles.
  ui::Tint(&viewport->gameObject(), "Catcher", {1, 1, 1, 0}, {{4000, 6000}, {0, 0}});
  engine::RectTransform* content = ui::Element(&viewport->gameObject(), name + "Content", {});
  // Anchored along the viewport's top edge with the pivot there too, so a taller content grows
  // downwards and its first row stays in place.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  // A width of 0 means as wide as the viewport; 400 is the height to start with.
  content->SetSizeDelta({0, 400});
  content->SetAnchoredPosition({0, 0});
  scroll->SetViewport(viewport);
  scroll->SetContent(content);
  scroll->SetVertical(true);
  scroll->SetHorizontal(false);
  scroll->SetMovementType(engine::ScrollRect::MovementType::Elastic);
  scroll->SetInertia(true);
  // The output is optional: the theme list passes null because it has no use for the scroll
  // component.
  if (out) *out = scroll;
  return content;
}

// Adds no click listener. The finished button goes to the BottleStoreManager, and ButtonTap gets
// the image with its two tints.
engine::Button* Tab(GameObject* parent, const std::string& name, const char* caption, float x) {
  engine::Image* img = ui::Picture(parent, name, "ui/tab", {{250, 124}, {x, 0}});
  auto* button = img->gameObject().AddComponent<engine::Button>();
  button->SetTargetGraphic(img);
  ui::LocalLabel(&img->gameObject(), "Caption", caption, 44, {{236, 100}, {0, 4}}, ui::kInk);
  auto* tap = img->gameObject().AddComponent<ButtonTap>();
  tap->imgBackground = img;
  tap->ActiveColor = kTabOn;
  tap->InActiveColor = kTabOff;
  return button;
}

GemAmount* GemCounter(GameObject* ui) {
  return BuildGemPill(ui, "Gem_Amount", {{280, 96}, {-24, -ui::kTopBarMargin - 56}, {1, 1}, {1, 1}});
}

class FreeGemsRefresh : public engine::Component {
 public:
  // Set straight after AddComponent in BuildShop, before the first Update passes it on.
  engine::Button* button = nullptr;

 protected:
  // Asks again on each update, so the button follows the state of the free gems without needing an
  // event.
  void Update() override { FreeGems::Refresh(button); }
};

// The store's gem counter and the star counter must exist before this call, because both are
// handed to the star pack button at the end.
GameObject* BuildShop(GameObject* root, GameObject* lists, BottleStoreManager* store, StarsAmount* stars) {
  GameObject* shop = &ui::Fill(lists, "Shop")->gameObject();
  ui::LocalLabel(shop, "Title", TextIds::UI_GET_GEMS, 60, {{900, 110}, {0, -80}, {0.5f, 1}}, ui::kInk);

  // The daily free gems: a countdown, then a tap collects them.
  engine::Button* daily =
      ui::IconButton(shop, "DailyGems", "ui/button_green", {{720, 170}, {0, -250}, {0.5f, 1}}, nullptr);
  auto* dailyImage = daily->gameObject().GetComponent<engine::Image>();
  // The button is stretched to 720 by 170; slicing keeps the corners of its art undistorted.
  dailyImage->SetType(engine::ImageType::Sliced);
  ui::LocalLabel(&daily->gameObject(), "Caption", TextIds::UI_DAILY_FREE_GEMS, 50, {{680, 80}, {0, 30}});
  auto* dailyGems = daily->gameObject().AddComponent<FreeAdsButton>();
  dailyGems->l_timeWait = ui::Label(&daily->gameObject(), "Time", "", 44, {{680, 70}, {0, -38}});
  dailyGems->i_button = dailyImage;
  dailyGems->playClickSound = [] {
    if (SoundManager* s = SoundManager::Instance()) s->OnGetGems();
  };
  dailyGems->playBackSound = [] {
    if (SoundManager* s = SoundManager::Instance()) s->OnBack();
  };
  // The amount is ignored: the store just announces that the gem count has changed.
  dailyGems->showGain = [store](int) { store->RaiseGemChange(); };

  engine::Button* free = ui::TextButton(shop, "FreeGems", "ui/button_purple", TextIds::UI_FREE_GEMS,
                                        {{720, 170}, {40, -460}, {0.5f, 1}}, nullptr);
  // Added after creation because the handler needs the button itself. It holds raw pointers to
  // button and store, so the listener and the offer are both tied to the store's life.
  free->onClick().AddListener([free, store] { FreeGems::Offer(free, store->life()); }, store->life());
  free->gameObject().AddComponent<FreeGemsRefresh>()->button = free;
  ui::Picture(shop, "VideoIcon", "ui/btn_video", {{130, 130}, {-330, -460}, {0.5f, 1}})
      ->SetRaycastTarget(false);

  StarPackButton::Build(root, shop, "ui/button_orange", {{720, 170}, {0, -680}, {0.5f, 1}}, store->_gemObj,
                        stars);
  shop->SetActive(false);
  return shop;
}

GameObject* BuildStore(engine::Scene& scene, GameObject* parent) {
  engine::World& world = engine::World::Current();
  GameObject* root = &ui::Fill(parent, "BottleStore")->gameObject();
  // The menu component and the manager must share this object, since Open finds the manager
  // through the menu item's GetComponent.
  root->AddComponent<BottleStoreMenu>();
  auto* store = root->AddComponent<BottleStoreManager>();
  // Far larger than the layout, so no edge shows on unusually tall or wide screens.
  ui::Tint(root, "Background", {0.33f, 0.52f, 0.88f, 1}, {{4000, 6000}, {0, 0}});

  // ---- the top bar ----
  ui::IconButton(root, "Home", "ui/btn_home", {{140, 140}, {94, -ui::kTopBarMargin - 56}, {0, 1}}, [store] {
    // The store's own leaving step runs first, while it is still the current menu.
    store->OnHome();
    BottleStoreScreen::Close();
  });
  engine::Image* title =
      ui::Picture(root, "Title", "ui/ribbon", {{480, 150}, {-20, -ui::kTopBarMargin - 56}, {0.5f, 1}}, true);
  title->SetRaycastTarget(false);
  ui::LocalLabel(&title->gameObject(), "Text", TextIds::UI_STORE, 60, {{390, 120}, {0, 6}})
      ->SetRaycastTarget(false);
  store->_gemObj = GemCounter(root);

  // ---- the bottle, drawn by a camera of its own into the preview ----
  GameObject* previewRoot = scene.CreateObject("StorePreview");
  previewRoot->transform().SetPosition({BottleStoreScreen::kPreviewX, 0, 0});
  GameObject* place = scene.CreateObject("StoreBottle", previewRoot);
  place->transform().SetLocalPosition({0, 0, 0});
  GameObject* cameraObject = scene.CreateObject("StorePreviewCamera", previewRoot);
  cameraObject->transform().SetLocalPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(BottleStoreScreen::kPreviewCameraSize);
  // Cleared to transparent, so the panel behind the picture shows around the bottle.
  camera->SetBackgroundColor({0, 0, 0, 0});
  // The low depth draws this camera ahead of those with a higher one, so the texture is filled
  // before they use it.
  camera->SetDepth(-5);
  auto texture = std::make_shared<engine::RenderTexture>(BottleStoreScreen::kPreviewPixels,
                                                         BottleStoreScreen::kPreviewPixels);
  // The camera draws into this texture and the sprite below shows it; both are given the same
  // shared object, so neither depends on this function's local variable.
  camera->SetTargetTexture(texture);
  // Off until the store needs it, so the extra camera draws nothing in the meantime.
  previewRoot->SetActive(false);
  store->_previewRoot = previewRoot;
  store->_transformBottle = place;

  engine::Image* stage =
      ui::Picture(root, "Preview", "ui/panel_dark",
                  {{1020, 640}, {0, -ui::kTopBarMargin - 150}, {0.5f, 1}, {0.5f, 1}}, true);
  stage->SetColor({1, 1, 1, 0.55f});
  engine::Image* picture = ui::Element(&stage->gameObject(), "Bottle", {{600, 600}, {0, 0}})
                               ->gameObject()
                               .AddComponent<engine::Image>();
  picture->SetSprite(engine::Sprite::FromRenderTexture(texture));
  picture->SetRaycastTarget(false);
  // The player's stars, where the star pack's stars fly to.
  StarsAmount* stars = StarPackButton::StarPill(&stage->gameObject(), {{280, 96}, {20, -20}, {0, 1}, {0, 1}});
  // The arrows are 150 wide at x -405 and 405, so they span 330 to 480 on each side: 30 clear of
  // the 600 wide picture and 30 inside the 1020 wide panel.
  store->btnBack =
      ui::IconButton(&stage->gameObject(), "Previous", "ui/btn_back", {{150, 150}, {-405, 0}}, nullptr);
  store->btnForward =
      ui::IconButton(&stage->gameObject(), "Next", "ui/btn_next", {{150, 150}, {405, 0}}, nullptr);

  // ---- tabs ----
  GameObject* tabs =
      &ui::Element(root, "Tabs", {{1040, 124}, {0, -ui::kTopBarMargin - 810}, {0.5f, 1}, {0.5f, 1}})
           ->gameObject();
  // Steps of 260 for tabs 250 wide leave gaps of 10, and the row spans 1030 of the 1040 available.
  store->btnFaces = Tab(tabs, "TabFaces", TextIds::UI_TAB_FACES, -390);
  store->btnColors = Tab(tabs, "TabColors", TextIds::UI_TAB_COLORS, -130);
  store->btnThemes = Tab(tabs, "TabThemes", TextIds::UI_TAB_THEMES, 130);
  store->btnStore = Tab(tabs, "TabShop", TextIds::UI_TAB_SHOP, 390);
  engine::Image* prize =
      ui::Picture(&store->btnFaces->gameObject(), "Prize", "ui/badge_new", {{70, 70}, {-10, -10}, {1, 1}});
  prize->SetRaycastTarget(false);
  store->btnFaces->gameObject().AddComponent<BtnShopNotication>()->badge = &prize->gameObject();
  // The shop tab tells when the daily free gems are there.
  engine::Image* daily =
      ui::Picture(&store->btnStore->gameObject(), "Daily", "ui/badge_new", {{70, 70}, {-10, -10}, {1, 1}});
  daily->SetRaycastTarget(false);
  daily->gameObject().SetActive(false);
  // Sits on the tab and not on the badge: the badge starts hidden, and a component on a hidden
  // object would get no updates with which to show it.
  store->btnStore->gameObject().AddComponent<StoreHomeNotify>()->badge = &daily->gameObject();

  // ---- the lists ----
  GameObject* lists = &Band(root, "Lists", kListTop, 24, 20)->gameObject();
  ui::Picture(lists, "Panel", "ui/panel", {{0, 0}}, true)->GetComponent<engine::RectTransform>()->Stretch();

  GameObject* faceStore = &ui::Fill(lists, "FaceStore")->gameObject();
  engine::ScrollRect* faceScroll = nullptr;
  engine::RectTransform* faceContent = ScrollView(faceStore, "Face", &faceScroll);
  engine::RectTransform* section =
      ui::Element(&faceContent->gameObject(), "Tier",
                  {{1000, TierItemController::kHeader}, {0, 0}, {0.5f, 1}, {0.5f, 1}});
  auto* tier = section->gameObject().AddComponent<TierItemController>();
  tier->rectTf = section;
  tier->l_name =
      ui::Label(&section->gameObject(), "Name", "", 58, {{900, 110}, {0, -70}, {0.5f, 1}}, ui::kInk);
  // Tiles go under a holder of their own: clearing the list leaves the section's title.
  tier->ftContent = &ui::Fill(&section->gameObject(), "Tiles")->gameObject();
  store->listTierItem = {tier};
  // One section carries two titles, in the order of the Faces and Colors tabs; no separate list is
  // built for colours.
  store->tierTitleIds = {TextIds::UI_TAB_FACES, TextIds::UI_TAB_COLORS};
  store->_transformFaceContent = &faceContent->gameObject();
  store->_scrollFaceContent = faceContent;
  store->scrollRect = faceScroll;
  store->_objFaceStore = faceStore;

  GameObject* themeStore = &ui::Fill(lists, "ThemeStore")->gameObject();
  engine::RectTransform* themeContent = ScrollView(themeStore, "Theme", nullptr);
  auto* grid = themeContent->gameObject().AddComponent<engine::GridLayoutGroup>();
  grid->SetCellSize({StoreTileTemplates::kThemeWidth, StoreTileTemplates::kThemeHeight});
  grid->SetSpacing({30, 30});
  grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
  // On a 1080 wide layout the margins leave 1080 - 40 - 20 = 1020 units, so two tiles and the gap
  // of 30 fit while kThemeWidth is at most 495.
  grid->SetConstraintCount(2);
  grid->SetChildAlignment(engine::TextAnchor::UpperCenter);
  grid->SetPadding({0, 0, 30, 30});
  store->_transformThemeContent = &themeContent->gameObject();
  store->_scrollThemeContent = themeContent;
  store->gridThemeLayout = grid;
  store->_objThemeStore = themeStore;
  // The theme list and the shop both start hidden, which leaves the face list showing at first.
  themeStore->SetActive(false);

  store->_objStore = BuildShop(root, lists, store, stars);

  // ---- templates ----
  store->_faceTemplate = world.templates().Get(StoreTileTemplates::kFace);
  store->_colorTemplate = world.templates().Get(StoreTileTemplates::kColor);
  store->_themeTemplate = world.templates().Get(StoreTileTemplates::kTheme);
  // One display bottle per record: the game's bottles in turn.
  const std::vector<BottleTemplates::Variant>& variants = BottleTemplates::Variants();
  // With three variants, i from 0 to 4 picks 0, 1, 2, 0, 1. The empty test is made before the
  // remainder, which would otherwise divide by zero.
  for (int i = 0; i < BottleStoreManager::kShownBottles && !variants.empty(); ++i)
    store->_listBottle.push_back(
        world.templates().Get(variants[static_cast<size_t>(i) % variants.size()].templateName));

  // ---- what the screen tells ----
  store->onPurchased = [](TabPos tab, int itemID) {
    // Manager and popup are looked up at the time of purchase. If either is missing, or the menu
    // item is of another type, no popup appears.
    UIManager* manager = UIManager::Instance();
    if (!manager) return;
    if (auto* popup =
            dynamic_cast<StorePurchasePopup*>(manager->GetMenuItem(MenuType::STORE_PURCHASE_POPUP))) {
      // Filled before it is pushed, so it never appears with the previous item.
      popup->Show(tab, itemID);
      manager->PushPopup(popup);
    }
  };
  store->onNotEnoughGems = [store] {
    UIManager* manager = UIManager::Instance();
    if (!manager) return;
    if (auto* popup = dynamic_cast<StoreNotEnoughGemsPopup*>(
            manager->GetMenuItem(MenuType::STORE_NOT_ENOUGH_GEMS_POPUP))) {
      // Set on each showing, replacing the handler left from the time before.
      popup->onGetGems = [store] { store->PopupCloseEvent(true); };
      manager->PushPopup(popup);
    }
  };
  // Goes through Close as well, so the back key dismisses a popup before it leaves the store.
  store->onBackKey = [] { BottleStoreScreen::Close(); };
  return root;
}

}  // namespace

void BottleStoreScreen::Register(engine::World& world) {
  UIManager* manager = UIManager::Create(world);
  // Tiles and popups are registered ahead of the screen, whose builder looks the tiles up by name.
  StoreTileTemplates::Register(world);
  StorePopups::Register(*manager);
  manager->RegisterScreen(MenuType::BOTTLE_STORE_MENU, "Menus/BottleStore", BuildStore);
}

void BottleStoreScreen::Open(TabPos tab, GameObject* from, bool spendLastUnlock) {
  UIManager* manager = UIManager::Instance();
  // Refused during a transition, so a second quick tap cannot push the menu twice. The remembered
  // object is untouched in that case.
  if (!manager || manager->IsMenuInTransition()) return;
  MenuItem* menu = manager->GetMenuItem(MenuType::BOTTLE_STORE_MENU);
  if (!menu) return;
  // The tab is chosen before the menu is pushed, so the store comes up with the right list.
  if (auto* store = menu->GetComponent<BottleStoreManager>()) store->Open(tab, spendLastUnlock);
  Return().from = from;
  // A null origin is allowed; Close then has nothing to show again.
  if (from) from->SetActive(false);
  manager->PushMenu(MenuType::BOTTLE_STORE_MENU);
}

void BottleStoreScreen::Close() {
  UIManager* manager = UIManager::Instance();
  if (!manager || manager->IsMenuInTransition()) return;
  // One call removes one layer: with a popup open the store stays, and a second call is needed to
  // leave it.
  if (manager->GetCurrentPopup()) {
    manager->PopPopup(false);
    return;
  }
  MenuItem* menu = manager->GetCurrentMenu();
  // Leaves other menus alone if the store is not the current one.
  if (!menu || menu->GetMenuType() != MenuType::BOTTLE_STORE_MENU) return;
  manager->PopMenu();
  if (GameObject* from = Return().from.get()) {
    // Switched on before its home manager is told, so that OnShowHomeObject runs on an active
    // object.
    from->SetActive(true);
    if (auto* home = from->GetComponent<HomeScreenManager>()) home->OnShowHomeObject();
  }
  // Forgotten after use, so a later close cannot bring back an old screen.
  Return().from = nullptr;
}

}  // namespace capshot
