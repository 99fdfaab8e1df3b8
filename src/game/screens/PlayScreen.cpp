#include "game/screens/PlayScreen.h"

#include <functional>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "game/audio/SoundManager.h"
#include "game/events/EventChannels.h"
#include "game/events/GameChannels.h"
#include "game/i18n/Localization.h"
#include "game/i18n/TextIds.h"
#include "game/menus/UIManager.h"
#include "game/objects/BackgroundGradient.h"
#include "game/objects/BillBoardCamera.h"
#include "game/objects/CameraScale.h"
#include "game/objects/ForceController.h"
#include "game/play/GameController.h"
#include "game/play/InGameManager.h"
#include "game/play/ResultPanel.h"
#include "game/play/SettingManager.h"
#include "game/play/UIPauseManager.h"
#include "game/progress/CurrencyCounter.h"
#include "game/progress/FlyingGemObject.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/RewardSpawners.h"
#include "game/screens/BillboardEffects.h"
#include "game/screens/BottleStoreScreen.h"
#include "game/screens/BtnCrossPromote.h"
#include "game/screens/HintPanel.h"
#include "game/screens/RewardScreens.h"
#include "game/screens/SharePopup.h"
#include "game/screens/ShellPanels.h"
#include "game/screens/SkyGradients.h"
#include "game/screens/SocialScreens.h"
#include "game/screens/TutorialOverlay.h"
#include "game/social/BtnGift.h"
#include "game/social/FacebookManager.h"
#include "game/social/SocialButtons.h"
#include "game/templates/BottleTemplates.h"
#include "game/templates/LevelObjectTemplates.h"
#include "game/templates/PickupTemplates.h"
#include "game/ui/PanelPop.h"
#include "game/ui/UiKit.h"

namespace capshot {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using ui::Place;

constexpr float kCameraSize = 6.0f;
// The ad banner along the bottom edge (a smart banner, 50 points of a phone): the level stays above it.
constexpr float kBannerHeight = 160;
constexpr engine::Vec2 kPlateSize{400, 190};
constexpr engine::Vec2 kHandSize{1.1f, 1.4f};           // the hand picture's 112 x 144 proportions
constexpr engine::Vec2 kHandFingertip{-0.107f, 0.43f};  // from the picture's centre, fraction of its size

struct CameraParts {
  GameObject* camera = nullptr;
  GameObject* background = nullptr;
};

CameraParts BuildCamera(engine::World& world, GameObject* parent) {
  // The level places the camera; its rig lifts the whole view above the banner.
  GameObject* rig = world.scene().CreateObject("CameraRig", parent);
  GameObject* cam = world.scene().CreateObject("Main Camera", rig);
  cam->SetTag("MainCamera");
  cam->transform().SetLocalPosition({0, 0, -10});
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(kCameraSize);
  camera->SetBackgroundColor({0.55f, 0.8f, 0.95f, 1});
  camera->SetCullingMask(~(1u << BillBoardCamera::kEffectsLayer));
  auto* fit = cam->AddComponent<CameraScale>();
  fit->_mainCamera = camera;
  fit->_bottomInset = kBannerHeight;
  fit->_viewShift = rig;
  // The background follows the camera: a two-colour gradient, a new sky each time it is shown.
  GameObject* bg = world.scene().CreateObject("Background", cam);
  bg->transform().SetLocalPosition({0, 0, 20});
  auto* sr = bg->AddComponent<engine::SpriteRenderer>();
  sr->SetSprite(engine::Sprite::Art("backgrounds/bg_tint"));
  sr->SetSize({kCameraSize * 2 * 0.5625f * 1.6f, kCameraSize * 2 * 1.6f});
  sr->SetSortingOrder(-100);
  const GradientColor sky = SkyGradients::Default();
  sr->SetSharedMaterial(engine::Material::Gradient(sky.colorButtom, sky.colorTop));
  auto* gradient = bg->AddComponent<BackgroundGradient>();
  gradient->imgBg = sr;
  gradient->_listColor = SkyGradients::Read();
  fit->_coverWithView.push_back(bg);
  return {cam, bg};
}

// A hint banner and a hand that points at the bottle to tap; neither takes touches, so a tap on the
// hand reaches the bottle under it.
GameObject* Tutorial(GameObject* canvas, const std::string& name, const std::string& textId,
                     InGameManager* manager) {
  engine::RectTransform* root = ui::Fill(canvas, name);
  engine::RectTransform* banner = ui::Element(&root->gameObject(), "Banner", {{1000, 180}, {0, 560}});
  engine::Image* card =
      ui::Picture(&banner->gameObject(), "Panel", "ui/panel_dark", {{1000, 180}, {0, 0}}, true);
  card->SetColor({1, 1, 1, 1});
  card->SetRaycastTarget(false);
  ui::LocalLabel(&banner->gameObject(), "Hint", textId, 56, {{920, 160}, {0, 0}})->SetRaycastTarget(false);
  engine::Image* hand = ui::Picture(&root->gameObject(), "Hand", "ui/hand_pointer", {{140, 180}, {0, 0}});
  hand->SetRaycastTarget(false);
  auto* overlay = root->gameObject().AddComponent<TutorialOverlay>();
  overlay->banner = banner;
  overlay->hand = hand->gameObject().GetComponent<engine::RectTransform>();
  overlay->manager = manager;
  root->gameObject().SetActive(false);
  return &root->gameObject();
}

// The gift progress bar of the end screen: a gift every fifth level, a dot on the level reached.
EndGameProcessBar* BuildGiftBar(GameObject* panel, Vec2 at) {
  GameObject* bar = &ui::Element(panel, "GiftProgress", {{760, 150}, at})->gameObject();
  auto* progress = bar->AddComponent<EndGameProcessBar>();
  GameObject* track = &ui::Element(bar, "Progress", {{760, 150}, {0, 0}})->gameObject();
  ui::Picture(track, "Track", "ui/progress_track", {{640, 44}, {-40, -10}}, true)->SetRaycastTarget(false);
  for (int i = 0; i < 5; ++i) {
    const float x = -296.0f + 128.0f * static_cast<float>(i);
    // Plain white until the bar colours it: the reached steps take the active colour.
    engine::Image* step =
        ui::Tint(track, "Step" + std::to_string(i), engine::Color::White(), {{116, 28}, {x, -10}});
    step->SetRaycastTarget(false);
    progress->listImage.push_back(step);
    GameObject* dot = &ui::Picture(track, "Dot" + std::to_string(i), "ui/tutorial_arrow", {{44, 44}, {x, 40}})
                           ->gameObject();
    dot->SetActive(false);
    progress->listDots.push_back(dot);
  }
  progress->l_level = ui::Label(bar, "Level", "", 44, {{300, 56}, {-230, 58}}, {0.17f, 0.14f, 0.25f, 1});
  progress->objProgress = track;
  return progress;
}

// The star counter of the end screen, where the caption plate was: earned stars fly to it. The
// counter itself stays up (so it keeps the total it showed before the level); its pill shows with
// the result.
StarsAmount* BuildStarCounter(GameObject* canvas, GameObject* result) {
  // The counter stands on the caption plate's place, on a plate of its own: the plate covers the
  // hanging decor behind it as the caption's does in play.
  engine::Image* backing = ui::Picture(canvas, "Star_Plate", "ui/panel_dark",
                                       {kPlateSize, {0, -ui::kTopBarMargin}, {0.5f, 1}, {0.5f, 1}}, true);
  backing->SetColor({1, 1, 1, 0.92f});
  backing->SetRaycastTarget(false);
  GameObject* holder =
      &ui::Element(canvas, "Star_Amount",
                   {{280, 96}, {0, -ui::kTopBarMargin - kPlateSize.y / 2}, {0.5f, 1}, {0.5f, 0.5f}})
           ->gameObject();
  engine::Image* pill = ui::Picture(holder, "Pill", "ui/counter_pill", {{280, 96}, {0, 0}}, true);
  pill->SetPixelsPerUnitMultiplier(96.0f / 64.0f);
  pill->SetRaycastTarget(false);
  ui::Picture(&pill->gameObject(), "StarIcon", "icons/star_icon",
              {{64, 64}, {48, 0}, {0, 0.5f}, {0.5f, 0.5f}})
      ->SetRaycastTarget(false);
  engine::Text* text =
      ui::Label(&pill->gameObject(), "Amount", "0", 54, {{180, 90}, {-18, 0}, {1, 0.5f}, {1, 0.5f}});
  auto* stars = holder->AddComponent<StarsAmount>();
  stars->_txtAmount = [text](const std::string& t) { text->SetText(t); };
  stars->totalStars = []() -> std::optional<int> {
    if (GameDataManager* progress = GameDataManager::Instance()) return progress->TotalStars();
    return std::nullopt;
  };
  auto* bar = holder->AddComponent<StarBarAnimation>();
  bar->refreshCounter = [stars] { stars->UpdateStar(); };
  auto* follows = holder->AddComponent<ui::ShowWith>();
  follows->watched = result;
  follows->follower = &pill->gameObject();
  auto* plateFollows = holder->AddComponent<ui::ShowWith>();
  plateFollows->watched = result;
  plateFollows->follower = &backing->gameObject();
  pill->gameObject().SetActive(false);
  backing->gameObject().SetActive(false);
  return stars;
}

struct EndOfferButtons {
  GameObject *share = nullptr, *facebookConnect = nullptr, *facebookInvite = nullptr, *crossPromo = nullptr,
             *spin = nullptr;
};

// A wide offer button with an icon at its left end and its caption beside it.
GameObject* OfferButton(GameObject* parent, const std::string& name, const std::string& art,
                        const std::string& textId, const std::string& icon, std::function<void()> onClick) {
  engine::Button* button =
      ui::TextButton(parent, name, art, textId, {{620, 160}, {0, 0}}, std::move(onClick));
  button->gameObject().Find("Caption")->GetComponent<engine::RectTransform>()->SetAnchoredPosition({40, 4});
  ui::Picture(&button->gameObject(), "Icon", icon, {{110, 110}, {-250, 0}})->SetRaycastTarget(false);
  button->gameObject().SetActive(false);
  return &button->gameObject();
}

// The one extra offer of the end screen sits under the result or retry card, in one slot: the level
// manager shows at most one of these per attempt.
EndOfferButtons BuildEndOffers(GameObject* canvas, InGameManager* manager, GameObject* gemCounter) {
  GameObject* slot = &ui::Element(canvas, "EndOffers", {{900, 300}, {0, -560}})->gameObject();
  EndOfferButtons offers;
  offers.spin = OfferButton(slot, "SpinOffer", "ui/button_purple", TextIds::UI_SPIN_WHEEL, "ui/btn_video",
                            [manager] { manager->OnRewaredSpin(); });
  offers.share = OfferButton(slot, "ShareOffer", "ui/button_green", TextIds::UI_SHARE, "ui/btn_share", [] {
    SoundManager::PlayClick();
    SharePopup::Open();
  });
  offers.facebookConnect = &SocialButtons::BuildConnect(slot, {{660, 160}, {0, 0}}, gemCounter)->gameObject();
  offers.facebookInvite =
      &SocialButtons::BuildInvite(slot, {{660, 160}, {0, 0}}, gemCounter, nullptr)->gameObject();
  BtnCrossPromote* promote = BtnCrossPromote::Build(slot, {300, 330}, {0, -50});
  promote->gameObject().SetActive(false);
  offers.crossPromo = &promote->gameObject();
  return offers;
}

// Turns a pickup's gem counter text into what the pill shows: the pill draws its own gem icon.
std::string WithoutLeadingIcon(const std::string& text) {
  const std::string icon = GemAmount::kGemSprite;
  return text.rfind(icon, 0) == 0 ? text.substr(icon.size()) : text;
}

}  // namespace

PlayScreen PlayScreen::Build(engine::World& world) {
  engine::Scene& scene = world.scene();
  GameChannels& channels = GameChannels::Instance();
  ui::RegisterUiArt();
  PlayScreen screen;

  scene.BeginConstruction();
  screen.root = scene.CreateObject("PlayScreen");
  GameObject* playArea = scene.CreateObject("InGame", screen.root);
  // The camera stays up while the play area is hidden: the home screen is drawn through it too.
  const CameraParts cameraParts = BuildCamera(world, nullptr);
  screen.camera = cameraParts.camera;
  BillboardEffects::Build(world, screen.root);
  GameObject* bottles = scene.CreateObject("Bottles", playArea);
  GameObject* environments = scene.CreateObject("Enviroments", playArea);
  GameObject* stars = scene.CreateObject("Stars", playArea);

  // The hand that points at the first milk or energy bottle on the hint levels.
  // Its root is placed on the bottle; the picture bobs below it with its fingertip on the root.
  GameObject* hand = scene.CreateObject("HandHelper", playArea);
  GameObject* handPicture = scene.CreateObject("Picture", hand);
  auto* handSprite = handPicture->AddComponent<engine::SpriteRenderer>();
  handSprite->SetSprite(engine::Sprite::Art("ui/hand_pointer"));
  handSprite->SetSize({kHandSize.x, kHandSize.y});
  handSprite->SetSortingOrder(50);
  const Vec2 fingertipToCentre{-kHandFingertip.x * kHandSize.x, -kHandFingertip.y * kHandSize.y};
  handPicture->transform().SetLocalPosition({fingertipToCentre.x, fingertipToCentre.y, 0});
  hand->SetActive(false);
  world.tweens()
      .MoveLocalY(handPicture->transform(), fingertipToCentre.y - 0.35f, 0.5f)
      .SetLoops(-1, engine::LoopType::PingPong);

  // ---- The interface ----
  auto* canvas = scene.CreateObject("GameUI", screen.root)->AddComponent<engine::Canvas>();
  GameObject* ui = &canvas->gameObject();
  // Top bar: home and replay on the left, the caption plate in the middle, the gem counter on the right.
  // The plate keeps the caption and star counter readable over any sky and decor.
  GameObject* levelData =
      &ui::Element(ui, "LevelData", {kPlateSize, {0, -ui::kTopBarMargin}, {0.5f, 1}, {0.5f, 1}})
           ->gameObject();
  engine::Image* plate = ui::Picture(levelData, "Plate", "ui/panel_dark", {kPlateSize, {0, 0}}, true);
  plate->SetColor({1, 1, 1, 0.92f});
  plate->SetRaycastTarget(false);
  engine::Text* levelText =
      ui::Label(levelData, "LevelText", "", 62, {{380, 86}, {0, -14}, {0.5f, 1}, {0.5f, 1}});
  engine::Text* score =
      ui::Label(levelData, "Score", "", 58, {{380, 80}, {0, -98}, {0.5f, 1}, {0.5f, 1}}, {1, 0.86f, 0.3f, 1});
  levelText->SetRaycastTarget(false);
  score->SetRaycastTarget(false);
  auto* plateFollows = levelData->AddComponent<ui::ShowWith>();
  plateFollows->watched = &levelText->gameObject();
  plateFollows->follower = &plate->gameObject();

  // Gem counter, top right: the pill's round end holds the gem icon.
  engine::Image* pill = ui::Picture(ui, "Gem_Amount", "ui/counter_pill",
                                    {{280, 96}, {-24, -ui::kTopBarMargin - 22}, {1, 1}, {1, 1}}, true);
  pill->SetPixelsPerUnitMultiplier(96.0f / 64.0f);  // the art is 64 high: its round end stays round
  ui::Picture(&pill->gameObject(), "GemIcon", "icons/gem_icon", {{64, 64}, {48, 0}, {0, 0.5f}, {0.5f, 0.5f}});
  engine::Text* gemText =
      ui::Label(&pill->gameObject(), "Amount", "0", 54, {{180, 90}, {-18, 0}, {1, 0.5f}, {1, 0.5f}});
  auto* gems = pill->gameObject().AddComponent<GemAmount>();
  gems->_txtAmount = [gemText](const std::string& t) { gemText->SetText(WithoutLeadingIcon(t)); };
  auto* gemBar = pill->gameObject().AddComponent<GemBarAnimation>();
  gemBar->refreshCounter = [gems] { gems->UpdateGem(); };

  auto* manager = scene.CreateObject("InGameManager", playArea)->AddComponent<InGameManager>();
  screen.manager = manager;
  // The home buttons' way back to the home screen is wired by the home screen's builder.
  engine::Button* home =
      ui::IconButton(ui, "Home", "ui/btn_home", {{130, 130}, {95, -ui::kTopBarMargin - 65}, {0, 1}},
                     [manager] { manager->OnClickHomeButton(); });
  engine::Button* replay =
      ui::IconButton(ui, "Replay", "ui/btn_replay", {{130, 130}, {245, -ui::kTopBarMargin - 65}, {0, 1}},
                     [manager] { manager->OnClickReplayButton(); });

  // ---- Hints from the level's proof, under the gem counter ----
  HintPanel::Build(ui, playArea, manager, ui::kTopBarMargin);

  // ---- Tutorials ----
  GameObject* tutorialTap = Tutorial(ui, "Tutorial0", TextIds::UI_TUTORIAL_TAP_BOTTLE, manager);
  GameObject* tutorialGem = Tutorial(ui, "Tutorial1", TextIds::UI_TUTORIAL_BREAK_GLASS, manager);

  // ---- Result panel (passed) ----
  GameObject* result = &ui::Element(ui, "ResultPanel", {{900, 980}, {0, 60}})->gameObject();
  auto* resultPanel = result->AddComponent<ResultPanel>();
  ui::Picture(result, "Panel", "ui/panel", {{900, 980}, {0, 0}}, true);
  GameObject* titleComplete =
      &ui::Picture(result, "TitleComplete", "ui/ribbon", {{820, 200}, {0, 460}}, true)->gameObject();
  ui::LocalLabel(titleComplete, "Text", TextIds::UI_LEVEL_PASSED, 72, {{700, 160}, {0, 8}});
  GameObject* particles = &ui::Element(result, "Particles", {{900, 400}, {0, 170}})->gameObject();
  // Sparkles or confetti behind the stars, a different one each time the panel shows.
  BillboardEffects::AddToCanvas(particles, "Sparkles", {{560, 560}, {0, 20}});
  std::vector<std::string> starPaths;
  for (int i = 0; i < 3; ++i) {
    const std::string name = "Star" + std::to_string(i);
    engine::Image* star =
        ui::Picture(particles, name, "ui/result_star_filled",
                    {{200, 200}, {-230.0f + 230.0f * static_cast<float>(i), i == 1 ? 40.0f : 0.0f}});
    starPaths.push_back("Particles/" + name);
    // Its burst sits beside the star, not on it: the show scales the star from nothing.
    GameObject* burst =
        &ui::Element(particles, name + "Burst",
                     {{10, 10}, star->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition()})
             ->gameObject();
    auto* spawner = burst->AddComponent<StarSpawnAnimation>();
    spawner->starFly = RewardScreens::Templates(world, RewardScreens::kStarFly, 3);
    resultPanel->starSpawners.push_back(spawner);
  }
  auto* resultAnimator = result->AddComponent<engine::Animator>();
  resultAnimator->SetController(ResultPanel::ShowController(starPaths));
  BuildGiftBar(result, {0, -90});
  GameObject* nextGroup = &ui::Element(result, "NextLevel", {{900, 200}, {0, -330}})->gameObject();
  engine::Button* next = ui::TextButton(nextGroup, "Next", "ui/button_green", TextIds::UI_NEXT,
                                        {{520, 170}, {60, 0}}, [manager] { manager->OnClickResultPanel(); });
  ui::IconButton(nextGroup, "ReplayPassed", "ui/btn_replay", {{150, 150}, {-280, 0}},
                 [manager] { manager->OnClickReplayButton(); });
  StarsAmount* starCounter = BuildStarCounter(ui, result);
  for (StarSpawnAnimation* spawner : resultPanel->starSpawners)
    spawner->_starObj = &starCounter->gameObject();
  // Every fifth level the gift takes the next button's place and opens the unlock slot.
  engine::Button* gift = ui::TextButton(result, "Gift", "ui/button_orange", TextIds::UI_OPEN_GIFT,
                                        {{600, 170}, {0, -330}}, [manager] {
                                          if (SoundManager* sound = SoundManager::Instance())
                                            sound->OnClick();
                                          manager->OnGiftOpened();
                                          if (UIManager* menus = UIManager::Instance())
                                            menus->PushPopUp(MenuType::UNLOCK_SLOT_POPUP);
                                        });
  // The face the gift may hold, on the button's left end.
  auto* giftCaption = gift->gameObject().Find("Caption")->GetComponent<engine::RectTransform>();
  giftCaption->SetSizeDelta({430, 150});
  giftCaption->SetAnchoredPosition({60, 4});
  auto* giftFace = gift->gameObject().AddComponent<BtnGift>();
  giftFace->listSprite = SocialScreens::FacePreviews();
  giftFace->i_face =
      ui::Picture(&gift->gameObject(), "Face", "faces/face_00/eye_happy", {{110, 82}, {-225, 6}});
  giftFace->i_face->SetRaycastTarget(false);
  gift->gameObject().SetActive(false);
  result->SetActive(false);
  const EndOfferButtons offers = BuildEndOffers(ui, manager, &gemBar->gameObject());

  // ---- Retry (failed): a card of its own, so the level panning away behind it never shows through ----
  GameObject* retry = &ui::Element(ui, "RetryPopup", {{900, 760}, {0, 40}})->gameObject();
  ui::Picture(retry, "Panel", "ui/panel", {{900, 760}, {0, 0}}, true);
  auto* retryPopup = retry->AddComponent<RetryPopup>();
  GameObject* titleRetry =
      &ui::Picture(retry, "TitleRetry", "ui/ribbon", {{820, 200}, {0, 360}}, true)->gameObject();
  ui::LocalLabel(titleRetry, "Text", TextIds::UI_LEVEL_FAILED, 72, {{700, 160}, {0, 8}});
  ui::TextButton(retry, "Retry", "ui/button_orange", TextIds::UI_RETRY, {{560, 170}, {0, 60}},
                 [manager] { manager->OnClickReplayButton(); });
  // The video button skips the level once a rewarded video has paid; it waits while one plays.
  engine::Button* skip = ui::TextButton(retry, "SkipLevel", "ui/button_purple", TextIds::UI_SKIP_LEVEL,
                                        {{560, 150}, {40, -170}}, nullptr);
  ui::Picture(retry, "VideoIcon", "ui/btn_video", {{110, 110}, {-290, -170}})->SetRaycastTarget(false);
  engine::Image* waiting = ui::Tint(retry, "Waiting", {0, 0, 0, 0.55f}, {{560, 150}, {40, -170}});
  ui::LocalLabel(&waiting->gameObject(), "Text", TextIds::UI_LOADING, 48, {{540, 140}, {0, 0}});
  retryPopup->btnRetry = skip;
  retryPopup->objWaiting = &waiting->gameObject();
  skip->onClick().AddListener([retryPopup, manager] {
    retryPopup->OnClickRetry();
    manager->OnRewardedSkipLevel();
  });
  waiting->gameObject().SetActive(false);
  retry->SetActive(false);

  // ---- Loading indicator ----
  GameObject* loading = &ui::Element(ui, "Loading", {{1080, 1920}, {0, 0}})->gameObject();
  ui::LocalLabel(loading, "Text", TextIds::UI_LOADING, 64, {{700, 120}, {0, 0}});
  // The listener stays outside the interface, which is hidden while a level starts.
  auto* loadingListener =
      scene.CreateObject("LoadingListener", screen.root)->AddComponent<BoolEventListener>();
  loadingListener->Event = &channels.LoadingEvent;
  loadingListener->Response.push_back([loading](bool on) { loading->SetActive(on); });
  // Each level is shown on a sky of its own: the background is shown afresh as the loaded level
  // appears, after the level's streams have restarted, so a level replayed shows the same sky.
  loadingListener->Response.push_back([background = cameraParts.background](bool on) {
    if (on) return;
    background->SetActive(false);
    background->SetActive(true);
  });
  loading->SetActive(false);

  // ---- The level manager's authored references ----
  manager->sources.parentBottles = bottles;
  manager->sources.parentEnvironments = environments;
  manager->sources.parentStars = stars;
  manager->sources.bottleTemplates = BottleTemplates::Collect(world);
  manager->sources.starTemplate = {{world.templates().Get(PickupTemplates::kStar), true},
                                   {world.templates().Get(PickupTemplates::kGem), false}};
  manager->sources.platformTemplate = world.templates().Get(LevelObjectTemplates::kPlatform);
  manager->sources.teleportTemplate = world.templates().Get(LevelObjectTemplates::kTeleport);
  manager->sources.windTemplate = world.templates().Get(LevelObjectTemplates::kWind);
  manager->sources.gateTemplate = world.templates().Get(LevelObjectTemplates::kGate);
  manager->sources.bouncyTemplate = world.templates().Get(LevelObjectTemplates::kBouncy);
  manager->endScreen.LoadingEvent = &channels.LoadingEvent;
  manager->endScreen.ResetGameEvent = &channels.ResetGameEvent;
  manager->hud._listTutorials = {tutorialTap, tutorialGem};
  manager->hud.objHandHelper = hand;
  manager->hud.levelText = levelText;
  manager->hud.t_CurrentScore = score;
  manager->hud.objLevelData = levelData;
  manager->endScreen.resultPanel = result;
  manager->endScreen.objParticle = particles;
  manager->endScreen.titleRetry = titleRetry;
  manager->endScreen.titleComplete = titleComplete;
  manager->endScreen.btnNext = &next->gameObject();
  manager->endScreen.btnGift = &gift->gameObject();
  manager->endScreen.btnSpin = offers.spin;
  manager->endScreen.btnShare = offers.share;
  manager->endScreen.btnFacebookConnect = offers.facebookConnect;
  manager->endScreen.btnFacebookInvite = offers.facebookInvite;
  manager->endScreen.btnCrossPromo = offers.crossPromo;
  manager->Offers().openWheel = [] {
    if (UIManager* menus = UIManager::Instance()) menus->PushPopUp(MenuType::SPIN_WHEEL_POPUP);
  };
  manager->endScreen.buttonNextLevel = nextGroup;
  manager->endScreen.buttonRetry = retry;
  manager->endScreen.btnRetryHome = &replay->gameObject();
  manager->endScreen.btnShopHome = &home->gameObject();
  manager->hud.mainCamera = screen.camera;
  // The level aims the hand 1.9 units left of the bottle to tap next (where the hand's pivot sat in
  // its first art); this hand aims its fingertip at that bottle itself.
  manager->hud.tutorialHandMover = [](GameObject* overlay, float x) {
    if (auto* tutorial = overlay->GetComponent<TutorialOverlay>()) tutorial->AimAt(x + 1.9f);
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
    fly->targetPosition = [&world] {
      // The counter sits in the canvas; the gem flies in the world to the same point of the screen.
      auto* cam = engine::Camera::Main();
      auto* bar = world.scene().Find("Gem_Amount");
      if (!cam || !bar) return engine::Vec3{3, 6, 0};
      auto* canvas = bar->GetComponentInParent<engine::Canvas>();
      engine::Vec2 screenPoint =
          canvas ? canvas->CanvasToScreen(bar->transform().position().xy()) : engine::Vec2{};
      return engine::Vec3(cam->ScreenToWorldPoint(screenPoint), 0);
    };
    return gem;
  });
  manager->sources._gemFlyTemplate = world.templates().Get("gemfly");

  // ---- The controller that starts each attempt ----
  auto* controller = screen.root->AddComponent<GameController>();
  controller->objUI = ui;
  controller->objIngameObject = playArea;
  controller->inGameManager = manager;
  controller->objGem = &pill->gameObject();
  // The store opens over the play screen, which it covers whole, and leaves it as it was.
  controller->openStore = [](BottleStoreManager::TabPos tab, bool spendLastUnlock) {
    BottleStoreScreen::Open(tab, nullptr, spendLastUnlock);
  };
  controller->closeStore = [] { BottleStoreScreen::Close(); };
  screen.controller = controller;

  // ---- Pause (the back key in play): a shade that keeps touches off the level, and a card ----
  GameObject* pause = &ui::Fill(ui, "Pause")->gameObject();
  ui::Tint(pause, "Shade", {0.05f, 0.03f, 0.12f, 0.55f}, {{4000, 6000}, {0, 0}});
  engine::Image* pauseCard = ui::Picture(pause, "Panel", "ui/panel", {{1000, 600}, {0, 0}}, true);
  pauseCard->gameObject().AddComponent<ui::PanelPop>();
  auto* pauseManager = pause->AddComponent<UIPauseManager>();
  pauseManager->rectTransform = pauseCard->gameObject().GetComponent<engine::RectTransform>();
  GameObject* pauseTitle = &ui::Picture(&pauseCard->gameObject(), "Title", "ui/ribbon",
                                        {{820, 190}, {0, 20}, {0.5f, 1}, {0.5f, 0.5f}}, true)
                                ->gameObject();
  ui::LocalLabel(pauseTitle, "Text", TextIds::UI_PAUSE, 72, {{680, 150}, {0, 8}});
  GameObject* pauseButtons =
      &ui::Element(&pauseCard->gameObject(), "Buttons", {{1000, 440}, {0, -80}, {0.5f, 1}, {0.5f, 1}})
           ->gameObject();
  ui::TextButton(pauseButtons, "Resume", "ui/button_green", TextIds::UI_RESUME, {{600, 160}, {0, 60}},
                 [controller] {
                   controller->OnClickButtonSFX();
                   controller->OnHidePause();
                 });
  screen.pauseHome = ui::TextButton(pauseButtons, "Home", "ui/button_blue", TextIds::UI_HOME,
                                    {{440, 150}, {-90, -130}}, [controller, manager] {
                                      controller->OnHidePause();
                                      manager->OnClickHomeButton();
                                    });
  ui::IconButton(pauseButtons, "Settings", "ui/btn_settings", {{150, 150}, {270, -130}},
                 [controller] { controller->OnSetting(); });
  GameObject* pausePromote =
      &ui::Element(&pauseCard->gameObject(), "Promote", {{1000, 600}, {0, 20}, {0.5f, 0}, {0.5f, 0}})
           ->gameObject();
  ui::LocalLabel(pausePromote, "Title", TextIds::UI_MORE_GAMES, 54, {{800, 80}, {0, 250}},
                 {0.17f, 0.14f, 0.25f, 1});
  BtnCrossPromote::Build(pausePromote, {420, 460}, {0, -40});
  pauseManager->objPromote = pausePromote;
  pausePromote->SetActive(false);
  pause->SetActive(false);
  controller->objUIPause = pause;

  // ---- Settings and rate panels over the play area ----
  controller->objUISetting = &ShellPanels::BuildSettings(ui, [controller] {
                                controller->OnClickButtonSFX();
                                controller->OnHideSetting();
                              })->gameObject();
  controller->objUIRate = ShellPanels::BuildRate(ui, [controller] {
    controller->OnClickButtonSFX();
    controller->OnHideRate();
  });
  screen.home = home;
  auto* reset = scene.CreateObject("ResetListener", screen.root)->AddComponent<BasicEventListener>();
  reset->Event = &channels.ResetGameEvent;
  reset->Response.push_back([controller] { controller->ResetGameEventCallBack(); });

  scene.EndConstruction();
  return screen;
}

}  // namespace capshot
