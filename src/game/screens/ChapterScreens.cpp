/*
 * Builds the chapter screen, the level screen and the locked-chapter popup from code, and links
 * them together. Register stores builders for the cards, the level buttons and the three screens
 * with the world's templates and the UIManager. Each screen builder adds its manager component
 * first, then fills in that manager's fields as the elements are made. Open sets the callbacks
 * that lead from chapters to levels and on to play, then pushes the chapter screen. Register has
 * to run before Open, which looks the two screens up by their menu type.
 */
#include "game/screens/ChapterScreens.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Material.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/i18n/Localization.h"
#include "game/i18n/TextIds.h"
#include "game/looks/BottleUIAnimation.h"
#include "game/looks/CharacterDataController.h"
#include "game/menus/UIManager.h"
#include "game/play/ChapterObjectController.h"
#include "game/play/LevelItem.h"
#include "game/progress/CurrencyCounter.h"
#include "game/progress/GameDataManager.h"
#include "game/screens/ChapterManager.h"
#include "game/screens/GemPill.h"
#include "game/screens/LevelSelectManager.h"
#include "game/screens/LockedChapterPopup.h"
#include "game/screens/SkyGradients.h"
#include "game/screens/StarPackButton.h"
#include "game/screens/ThemeDecor.h"
#include "game/ui/PanelPop.h"
#include "game/ui/UiKit.h"

namespace capshot {

namespace {

using engine::GameObject;
using ui::Place;

constexpr const char* kCardTemplate = "Menus/ChapterCard";
constexpr const char* kLevelTemplate = "Menus/LevelButton";
constexpr const char* kLockedPanel = "ui/panel_locked";
constexpr engine::Color kChapterInk{0.17f, 0.14f, 0.25f, 1};
constexpr engine::Vec2 kCardSize{920, 540};
constexpr float kCardSpacing = 60;
// As a share it follows the screen: at a height of 2000 units the list ends 430 units above the
// foot.
constexpr float kShelfShare = 0.215f;  // of the backdrop's height, from the foot: the shelf and its jars

// The decor bottle of each chapter, in the home screen's order: soda, milk, can, wine, energy, spray.
struct UiBottle {
  const char* art;
  float width, height;  // the body file's box
  // faceY is measured down from the top of the box and faceWidth is in the same units, so both
  // scale with the bottle.
  float faceY, faceWidth;
  engine::Color color;
};
// The position in this table is the bottle's kind; BuildUiBottle wraps larger numbers, so kind 7
// draws entry 1, the milk.
constexpr UiBottle kBottles[] = {
    {"bottles/soda_0", 80, 220, 172, 62, {0.45f, 0.85f, 0.55f, 1}},
    {"bottles/milk_1", 100, 240, 172, 80, {0.98f, 0.98f, 1, 1}},
    {"bottles/coke_left", 88, 170, 74, 76, {0.92f, 0.25f, 0.25f, 1}},
    {"bottles/wine_0", 100, 300, 204, 84, {0.62f, 0.2f, 0.42f, 1}},
    {"bottles/energy_left", 72, 200, 88, 62, {0.3f, 0.55f, 0.98f, 1}},
    {"bottles/spray_left", 84, 216, 118, 68, {0.98f, 0.72f, 0.25f, 1}},
};
constexpr int kBottleKinds = static_cast<int>(std::size(kBottles));

// An element inset from each edge of its parent.
engine::RectTransform* Band(GameObject* parent, const std::string& name, float left, float top, float right,
                            float bottom) {
  // The element is stretched over its parent, so its size delta is negative by the insets and its
  // centre shifts by half their difference. With only top = 400 the height shrinks by 400 and the
  // centre drops by 200, which leaves the lower edge where it was.
  engine::RectTransform* rt = ui::Fill(parent, name);
  rt->SetSizeDelta({-(left + right), -(top + bottom)});
  rt->SetAnchoredPosition({(left - right) / 2, (bottom - top) / 2});
  return rt;
}

int SavedTheme() {
  CharacterDataController* looks = CharacterDataController::Instance();
  // Until the looks have finished loading the first theme, number 0, stands in for the saved one.
  if (looks && looks->loadingComplete)
    if (ThemeDataSaving* theme = looks->GetCurrentTheme()) return theme->themeID;
  return 0;
}

// The screen's backdrop: the play area's sky of the current chapter under the player's theme
// drawing, a little dimmed so the cards stand out.
class Backdrop : public engine::Component {
 public:
  engine::Image* sky = nullptr;
  engine::Image* art = nullptr;

 protected:
  // Runs at each enabling, so a change of theme or chapter made elsewhere shows the next time the
  // screen opens.
  void OnEnable() override {
    if (art) art->SetSprite(engine::Sprite::Art(ThemeDecor::ThemeArt(SavedTheme())));
    if (!sky) return;
    const std::vector<GradientColor> skies = SkyGradients::Read();
    GameDataManager* progress = GameDataManager::Instance();
    // A negative chapter must be raised to 0 before the cast, since as a size_t it would become a
    // huge number.
    const size_t chapter = static_cast<size_t>(std::max(0, progress ? progress->CurrentChapter() : 0));
    // Chapters past the last gradient start again from the first; the modulo needs Read to return
    // at least one.
    const GradientColor& g = skies[chapter % skies.size()];
    sky->SetSharedMaterial(engine::Material::Gradient(g.colorButtom, g.colorTop));
  }
};

// Elements made later are drawn over earlier ones, so the order has to stay sky, theme drawing,
// shade. The screens call this before they add their own elements for the same reason.
void BuildBackdrop(GameObject* root) {
  auto* backdrop = root->AddComponent<Backdrop>();
  backdrop->sky = ui::Fill(root, "Sky")->gameObject().AddComponent<engine::Image>();
  backdrop->art = ui::Fill(root, "Backdrop")->gameObject().AddComponent<engine::Image>();
  backdrop->art->SetRaycastTarget(false);
  ui::Fill(root, "Shade")->gameObject().AddComponent<engine::Image>()->SetColor({0.08f, 0.05f, 0.2f, 0.3f});
}

engine::Button* BackButton(GameObject* root, std::function<void()> onClick) {
  // Half of the button's 140 units is added to the margin on both axes, so the 70 has to change
  // along with the size.
  return ui::IconButton(root, "Back", "ui/btn_back",
                        {{140, 140}, {ui::kTopBarMargin + 70, -ui::kTopBarMargin - 70}, {0, 1}},
                        std::move(onClick));
}

engine::Text* Ribbon(GameObject* root, const std::string& textId) {
  GameObject* ribbon =
      &ui::Picture(root, "Ribbon", "ui/ribbon", {{620, 170}, {30, -ui::kTopBarMargin - 70}, {0.5f, 1}}, true)
           ->gameObject();
  ribbon->GetComponent<engine::Image>()->SetRaycastTarget(false);
  // An empty id gives a plain label for the caller to write to, as the level screen does through
  // _txtEpisode; a text id gives a localized one.
  if (textId.empty()) return ui::Label(ribbon, "Text", "", 68, {{520, 130}, {0, 8}});
  return ui::LocalLabel(ribbon, "Text", textId, 68, {{520, 130}, {0, 8}});
}

StarsAmount* StarPill(GameObject* root, float y) {
  // Anchor and pivot are both the top left corner, so y is the distance of the pill's upper edge
  // from the screen's top, negative downwards. GemPill mirrors this on the right.
  return StarPackButton::StarPill(root, {{280, 96}, {ui::kTopBarMargin, y}, {0, 1}, {0, 1}});
}

GemAmount* GemPill(GameObject* root, float y) {
  return BuildGemPill(root, "Gem_Amount", {{280, 96}, {-ui::kTopBarMargin, y}, {1, 1}, {1, 1}});
}

// A vertical scroll view between the header and the backdrop's shelf; returns its content
// (top-anchored).
engine::RectTransform* ScrollView(GameObject* root, float top, engine::ScrollRect** scrollOut) {
  // The bottom inset is 0 because the lower anchor set next already lifts the view's foot to the
  // top of the shelf.
  engine::RectTransform* view = Band(root, "Scroll", 0, top, 0, 0);
  // The backdrop is stretched over the screen: its shelf and jars fill the same share of every
  // screen's height, and the list ends above them (it scrolls where it does not fit).
  view->SetAnchors({0, kShelfShare}, {1, 1});
  view->gameObject().AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});  // takes the drags
  // Cuts off the cards and level buttons that scroll past the view's edges, which would otherwise
  // be drawn over the header and the shelf.
  view->gameObject().AddComponent<engine::RectMask2D>();
  auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
  // The height of 1000 is just a start; on the chapter screen InitChapters replaces it with the
  // height of the cards.
  engine::RectTransform* content = ui::Element(&view->gameObject(), "Content", {{0, 1000}, {0, 0}});
  content->SetAnchors({0, 1}, {1, 1});
  // With the pivot at the top the content grows downwards, and an anchored y of 0 shows the start
  // of the list. ChapterManager::OnMoveToPos counts on this.
  content->SetPivot({0.5f, 1});
  scroll->SetContent(content);
  *scrollOut = scroll;
  return content;
}

// ---- The chapter card ----

GameObject* BuildUiBottle(GameObject* parent, int kind, float height) {
  // Builds one decor bottle of the wanted height from layered pictures, with a face on top, and
  // hands the parts to its BottleUIAnimation. Sizes from the table are multiplied by one scale, so
  // the proportions stay: energy, 72 by 200, at height 250 has a scale of 1.25 and becomes 90
  // wide.
  const UiBottle& b = kBottles[kind % kBottleKinds];
  const float scale = height / b.height;
  // Anchored and pivoted at the bottom centre, so bottles of any width stand on the same spot of
  // the parent.
  GameObject* root = &ui::Element(parent, "Bottle" + std::to_string(kind),
                                  {{b.width * scale, height}, {0, 0}, {0.5f, 0}, {0.5f, 0}})
                          ->gameObject();
  auto* look = root->AddComponent<BottleUIAnimation>();
  const std::string art = b.art;
  engine::Image* body = ui::Picture(root, "Body", art + "/body", {{b.width * scale, height}, {0, 0}});
  engine::Image* liquid = ui::Picture(root, "Liquid", art + "/liquid", {{b.width * scale, height}, {0, 0}});
  engine::Image* outline =
      ui::Picture(root, "Outline", art + "/body_outline", {{b.width * scale, height}, {0, 0}});
  // The lid is 12% of the height and its centre lies 3% above the body's top, so it overlaps the
  // body by 3%. At height 250 it is 30 high and reaches 7.5 down over the body.
  engine::Image* lid =
      ui::Picture(root, "Lid", art + "/lid",
                  {{b.width * scale * 0.5f, 0.12f * height}, {0, height * 0.5f + 0.03f * height}});
  body->SetColor(b.color);
  liquid->SetColor(b.color);
  // The tinted layers and the untinted ones are kept in separate lists; outline and lid keep the
  // colours of their art.
  look->listColorImage = {engine::Ref<engine::Image>(body), engine::Ref<engine::Image>(liquid)};
  look->listImage = {engine::Ref<engine::Image>(outline), engine::Ref<engine::Image>(lid)};
  look->activeColor = b.color;
  // The face, where the bottle's art puts it.
  const float faceWidth = b.faceWidth * scale;
  // Turns the distance from the top into an offset from the centre. Energy at height 250 gives
  // (100 - 88) * 1.25 = 15 above the centre, while soda's 110 - 172 is negative and puts the face
  // below it.
  const float faceY = (b.height / 2 - b.faceY) * scale;
  engine::RectTransform* face = ui::Element(root, "Face", {{faceWidth, faceWidth * 0.75f}, {0, faceY}});
  GameObject* eyes =
      &ui::Element(&face->gameObject(), "Eyes", {{faceWidth, faceWidth * 0.4f}, {0, faceWidth * 0.1f}})
           ->gameObject();
  GameObject* open = &ui::Element(eyes, "Open", {{faceWidth, faceWidth * 0.4f}, {0, 0}})->gameObject();
  // The eyes sit 22% of the face width to either side and are 36% wide, which leaves a gap of 8%
  // between them.
  for (float x : {-0.22f, 0.22f}) {
    ui::Picture(open, x < 0 ? "EyeL" : "EyeR", "faces/face_00/eye_open",
                {{faceWidth * 0.36f, faceWidth * 0.3f}, {x * faceWidth, 0}});
  }
  // Both irises hang under one element, so moving that element shifts the gaze of the two eyes
  // together.
  engine::RectTransform* iris = ui::Element(open, "Iris", {{faceWidth, faceWidth * 0.3f}, {0, 0}});
  for (float x : {-0.22f, 0.22f})
    ui::Picture(&iris->gameObject(), x < 0 ? "IrisL" : "IrisR", "faces/face_00/iris",
                {{faceWidth * 0.16f, faceWidth * 0.16f}, {x * faceWidth, 0}});
  GameObject* blink = &ui::Element(eyes, "Blink", {{faceWidth, faceWidth * 0.4f}, {0, 0}})->gameObject();
  for (float x : {-0.22f, 0.22f})
    ui::Picture(blink, x < 0 ? "EyeL" : "EyeR", "faces/face_00/eye_closed",
                {{faceWidth * 0.36f, faceWidth * 0.3f}, {x * faceWidth, 0}});
  // Open and closed eyes share the same place, so one set has to start hidden.
  blink->SetActive(false);
  ui::Picture(&face->gameObject(), "Mouth", "faces/face_00/mouth_happy",
              {{faceWidth * 0.4f, faceWidth * 0.2f}, {0, -faceWidth * 0.22f}});
  look->face = face;
  look->iris = iris;
  look->eyeOpen = open;
  look->eyeBlink = blink;
  // The bottle stands on the card, and its pictures must let taps through to the card's button.
  for (engine::Image* img : root->GetComponentsInChildren<engine::Image>(true)) img->SetRaycastTarget(false);
  return root;
}

// Makes the template card that ChapterManager::InitChapters instantiates per chapter. It has the
// parts for both the open and the locked state, with the controller holding references to them;
// the texts start empty because the chapter is not known until Setup.
GameObject* BuildCard(engine::Scene&, GameObject* parent) {
  engine::Image* background = ui::Picture(parent, "ChapterCard", "ui/panel", {kCardSize, {0, 0}}, true);
  GameObject* card = &background->gameObject();
  auto* controller = card->AddComponent<ChapterObjectController>();
  auto* button = card->AddComponent<engine::Button>();
  button->SetTargetGraphic(background);
  // The bare pointer is enough here, as the controller and the button sit on the same card.
  button->onClick().AddListener([controller] { controller->OnClickedMe(); });
  controller->_backgroundImage = background;
  controller->_activeImage = engine::Sprite::Art("ui/panel");
  controller->_inactiveImage = engine::Sprite::Art(kLockedPanel);

  // The chapter's picture on the left, its bottle standing in it.
  const Place picturePlace{{380, 440}, {-240, 0}};
  // The frame is 24 units larger than the picture both ways, so a rim of 12 shows around it. It is
  // made first to lie underneath.
  engine::Image* frame =
      ui::Picture(card, "Frame", "ui/panel_dark", {{404, 464}, picturePlace.position}, true);
  frame->SetRaycastTarget(false);
  engine::Image* picture = ui::Picture(card, "Picture", "backgrounds/theme_00_thumb", picturePlace);
  picture->SetRaycastTarget(false);
  controller->_picture = picture;
  // The pivot is at the foot, 200 below the card's centre. The picture's lower edge is at -220, so
  // the bottles stand 20 above it.
  GameObject* bottles =
      &ui::Element(card, "Bottles", {{380, 400}, {-240, -200}, {0.5f, 0.5f}, {0.5f, 0}})->gameObject();
  GameDataManager* progress = GameDataManager::Instance();
  // There is a bottle for each chapter and at least one of each kind, so the list can be indexed
  // by chapter. With eight chapters, bottles 6 and 7 repeat kinds 0 and 1.
  const int count = std::max(kBottleKinds, progress ? progress->TotalChapter() : 0);
  for (int i = 0; i < count; ++i) {
    GameObject* bottle = BuildUiBottle(bottles, i, 250);
    bottle->SetActive(false);
    controller->_listBottle.emplace_back(bottle);
  }

  // The name and stars on the right.
  controller->_txtName = ui::Label(card, "Name", "", 78, {{440, 110}, {215, 150}}, kChapterInk);
  engine::Image* starsPlate = ui::Picture(card, "StarsPlate", "ui/panel_dark", {{330, 100}, {215, 20}}, true);
  starsPlate->SetRaycastTarget(false);
  controller->_txtStar = ui::Label(&starsPlate->gameObject(), "Stars", "", 56, {{300, 90}, {0, 0}});

  // Open: a play arrow. Locked: the lock over the picture and the stars it takes.
  GameObject* open = &ui::Picture(card, "Unlock", "ui/btn_play", {{150, 150}, {215, -150}})->gameObject();
  controller->_unlockObj = open;
  GameObject* lock = &ui::Element(card, "Lock", {{380, 440}, picturePlace.position})->gameObject();
  ui::Tint(lock, "Shade", {0.1f, 0.07f, 0.2f, 0.45f}, {{380, 440}, {0, 0}});
  ui::Picture(lock, "Padlock", "ui/lock", {{150, 175}, {0, 40}});
  // The plate is a child of the lock, whose centre is at -240, so x = 455 lands at 215 on the
  // card. That is the place of the play arrow, in line with the name and stars.
  engine::Image* need = ui::Picture(lock, "Need", "ui/panel_dark", {{300, 100}, {455, -150}}, true);
  controller->_txtRequireStars = ui::Label(&need->gameObject(), "RequireStars", "", 54, {{280, 90}, {0, 0}});
  controller->_lockObj = lock;
  // The whole card is one button, so the pictures and texts on it must not catch the taps.
  for (engine::Image* img : open->GetComponentsInChildren<engine::Image>(true)) img->SetRaycastTarget(false);
  for (engine::Image* img : lock->GetComponentsInChildren<engine::Image>(true)) img->SetRaycastTarget(false);
  for (engine::Text* t : card->GetComponentsInChildren<engine::Text>(true)) t->SetRaycastTarget(false);

  auto* anim = card->AddComponent<engine::Animator>();
  anim->SetController(ChapterObjectController::Controller());
  // The animator starts switched off, so a newly built card plays no animation by itself.
  anim->SetEnabled(false);
  controller->anim = anim;
  return card;
}

// ---- The chapter screen ----

GameObject* BuildChapterScreen(engine::World& world, GameObject* parent) {
  GameObject* root = &ui::Fill(parent, "ChapterScreen")->gameObject();
  auto* manager = root->AddComponent<ChapterManager>();
  BuildBackdrop(root);
  const engine::Ref<ChapterManager> self(manager);
  // The same two calls as for the back key in ChapterManager::OnBackKey: the click sound first,
  // then the leaving.
  BackButton(root, [self] {
    if (!self) return;
    self->OnBackClicked();
    self->Leave();
  });
  Ribbon(root, TextIds::UI_CHAPTERS);
  manager->_starObj = StarPill(root, -ui::kTopBarMargin - 190);
  manager->_gemObj = GemPill(root, -ui::kTopBarMargin - 190);

  engine::ScrollRect* scroll = nullptr;
  // The pills start 190 below the margin and are 96 high, so they end at 286 and the list begins
  // 34 units under them.
  engine::RectTransform* content = ScrollView(root, ui::kTopBarMargin + 320, &scroll);
  auto* layout = content->gameObject().AddComponent<engine::VerticalLayoutGroup>();
  // ChapterManager reads this spacing back for the content's height and the scroll step, which
  // comes to 540 + 60 = 600 per card.
  layout->SetSpacing(kCardSpacing);
  layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
  layout->SetPadding({0, 0, 30, 0});
  manager->_tranformChapters = &content->gameObject();
  manager->_chapterContent = content;
  manager->_chapterVerticalLayout = layout;
  manager->_scroll = scroll;
  // The template has to be registered by the time this builder runs; Register does that before it
  // registers the screens.
  manager->_chapterTemplate = world.templates().Get(kCardTemplate);

  // The star pack at the foot.
  StarPackButton::Build(root, root, "ui/button_purple", {{640, 160}, {0, 115}, {0.5f, 0}}, manager->_gemObj,
                        manager->_starObj);
  return root;
}

// ---- The locked-chapter popup ----

GameObject* BuildLockedPopup(GameObject* parent) {
  GameObject* root = &ui::Fill(parent, "LockedChapter")->gameObject();
  auto* popup = root->AddComponent<LockedChapterPopup>();
  // Made before the panel so that it lies beneath it and darkens the screen behind.
  ui::Fill(root, "Dim")->gameObject().AddComponent<engine::Image>()->SetColor({0.05f, 0.03f, 0.12f, 0.6f});
  GameObject* panel = &ui::Picture(root, "Panel", "ui/panel", {{940, 880}, {0, 0}}, true)->gameObject();
  GameObject* title =
      &ui::Picture(panel, "Title", "ui/ribbon", {{820, 190}, {0, 20}, {0.5f, 1}, {0.5f, 0.5f}}, true)
           ->gameObject();
  // The title, stars and price stay empty until ChapterManager::OpenLockedPopup calls ShowChapter,
  // just before it pushes the popup.
  popup->_txtTitle = ui::Label(title, "Text", "", 66, {{680, 150}, {0, 8}});
  ui::LocalLabel(panel, "Locked", TextIds::UI_CHAPTER_LOCKED, 60, {{820, 100}, {0, 250}}, kChapterInk);
  ui::Picture(panel, "Padlock", "ui/lock", {{130, 152}, {0, 110}});
  popup->_txtStars = ui::Label(panel, "Stars", "", 50, {{840, 90}, {0, -30}}, kChapterInk);
  popup->_txtPrice = ui::Label(panel, "Price", "", 50, {{840, 90}, {0, -120}}, kChapterInk);
  const engine::Ref<LockedChapterPopup> self(popup);
  engine::Button* buy =
      ui::TextButton(panel, "Buy", "ui/button_green", TextIds::UI_UNLOCK, {{380, 150}, {210, -300}}, [self] {
        // onBuy is read at the moment of the tap, because OpenLockedPopup sets it anew at each
        // opening and it is still empty when the popup is built.
        if (self && self->onBuy) self->onBuy();
      });
  popup->_buyImage = buy->gameObject().GetComponent<engine::Image>();
  ui::TextButton(panel, "Cancel", "ui/button_red", TextIds::UI_CANCEL, {{380, 150}, {-210, -300}}, [self] {
    if (self) self->OnCloseButton();
  });
  return root;
}

// ---- The level button and the level screen ----

GameObject* BuildLevelButton(engine::Scene&, GameObject* parent) {
  // The size equals the cell size of the level screen's grid, so the offsets inside hold as laid
  // out there.
  GameObject* root = &ui::Element(parent, "LevelButton", {{200, 250}, {0, 0}})->gameObject();
  auto* item = root->AddComponent<LevelItem>();
  const engine::Ref<LevelItem> self(item);
  engine::Button* open = ui::IconButton(root, "Open", "ui/level_tile", {{200, 200}, {0, 25}}, [self] {
    if (self) self->OnClickLevelItem();
  });
  item->levelButton = &open->gameObject();
  item->levelName = ui::Label(&open->gameObject(), "Number", "", 84, {{180, 150}, {0, 6}});
  item->levelName->SetRaycastTarget(false);
  GameObject* stars = &ui::Element(root, "Stars", {{200, 60}, {0, -95}})->gameObject();
  item->starsObject = stars;
  // Pointers to the item's three star fields, so the loop can fill star1 to star3 by index.
  engine::Ref<engine::GameObject>* filled[] = {&item->star1, &item->star2, &item->star3};
  for (int i = 0; i < 3; ++i) {
    // The stars stand at x = -58, 0 and 58, which leaves 4 units between pictures 54 wide, and the
    // middle one is 4 higher.
    const Place at{{54, 54}, {(i - 1) * 58.0f, i == 1 ? 4.0f : 0.0f}};
    ui::Picture(stars, "Empty" + std::to_string(i + 1), "ui/result_star_empty", at)->SetRaycastTarget(false);
    // The filled star covers the empty one at the same place, so hiding it is enough to show a
    // star not yet earned.
    engine::Image* star = ui::Picture(stars, "Star" + std::to_string(i + 1), "ui/result_star_filled", at);
    star->SetRaycastTarget(false);
    *filled[i] = &star->gameObject();
  }
  // The locked tile has the place and size of the open one, and the item holds both objects so
  // that it can show the one that fits.
  engine::Button* locked =
      ui::IconButton(root, "Locked", "ui/level_tile_locked", {{200, 200}, {0, 25}}, [self] {
        if (self) self->OnClickBlockButton();
      });
  item->unblockLevelObj = &locked->gameObject();
  ui::Picture(&locked->gameObject(), "Padlock", "ui/lock", {{70, 82}, {0, 30}})->SetRaycastTarget(false);
  item->unblockLevelName =
      ui::Label(&locked->gameObject(), "Number", "", 50, {{160, 70}, {0, -50}}, {0.32f, 0.3f, 0.42f, 1});
  item->unblockLevelName->SetRaycastTarget(false);
  return root;
}

GameObject* BuildLevelScreen(engine::World& world, GameObject* parent) {
  GameObject* root = &ui::Fill(parent, "LevelSelect")->gameObject();
  auto* manager = root->AddComponent<LevelSelectManager>();
  BuildBackdrop(root);
  const engine::Ref<LevelSelectManager> self(manager);
  BackButton(root, [self] {
    if (self) self->OnClickBackButton();
  });
  manager->_txtEpisode = Ribbon(root, "");

  // The chapter's progress: its stars out of 60 and the chapters open.
  GameObject* plate = &ui::Picture(root, "Progress", "ui/panel_dark",
                                   {{1000, 150}, {0, -ui::kTopBarMargin - 240}, {0.5f, 1}}, true)
                           ->gameObject();
  ui::Picture(plate, "StarIcon", "icons/star_icon", {{80, 80}, {-420, 0}});
  ui::Picture(plate, "Track", "ui/progress_track", {{420, 50}, {-150, 0}}, true);
  // Has the same box as the track beneath it. As a horizontally filled image it is cut to the
  // share of stars, where a sliced one would be stretched.
  engine::Image* fill = ui::Picture(plate, "Fill", "ui/progress_fill", {{420, 50}, {-150, 0}});
  fill->SetType(engine::ImageType::Filled);
  fill->SetFillMethod(engine::FillMethod::Horizontal);
  manager->_imgStarProgress = fill;
  manager->_txtCurrentStar = ui::Label(plate, "Stars", "", 54, {{180, 90}, {160, 0}});
  ui::Picture(plate, "ChapterIcon", "ui/lock", {{60, 70}, {300, 0}});
  manager->_txtCurrentUnlockChapter = ui::Label(plate, "Chapters", "", 54, {{130, 90}, {400, 0}});
  for (engine::Image* img : plate->GetComponentsInChildren<engine::Image>(true)) img->SetRaycastTarget(false);

  engine::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = ScrollView(root, ui::kTopBarMargin + 360, &scroll);
  auto* grid = content->gameObject().AddComponent<engine::GridLayoutGroup>();
  // Four columns of 200 with three gaps of 40 make 920, the same width as a chapter card.
  grid->SetCellSize({200, 250});
  // Rows close enough that four whole ones stand above the shelf at 9:16 and all five at 9:19.5.
  grid->SetSpacing({40, 30});
  grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(4);
  grid->SetChildAlignment(engine::TextAnchor::UpperCenter);
  grid->SetPadding({0, 0, 10, 0});
  manager->parentTransform = &content->gameObject();
  manager->gridLayout = grid;
  manager->content = content;
  manager->scroll = scroll;
  manager->levelTemplate = world.templates().Get(kLevelTemplate);
  return root;
}

}  // namespace

void ChapterScreens::Register(engine::World& world) {
  UIManager* manager = UIManager::Create(world);
  engine::SpriteDefaults locked;
  // Without a border the locked panel could not be sliced, and its corners would stretch when a
  // card swaps to it.
  locked.border = {40, 44, 40, 44};  // as the other panels
  engine::ArtLibrary::Instance().SetSpriteDefaults(kLockedPanel, locked);
  // The templates come first because the screen builders below fetch them by the same names.
  world.templates().Register(kCardTemplate, BuildCard);
  world.templates().Register(kLevelTemplate, BuildLevelButton);
  // The builder keeps a reference to the world, so the world must live as long as the
  // registration.
  manager->RegisterScreen(
      MenuType::CHAPTER_MENU, "Menus/Chapters",
      [&world](engine::Scene&, GameObject* parent) { return BuildChapterScreen(world, parent); });
  manager->RegisterScreen(
      MenuType::LEVEL_SELECT_MENU, "Menus/LevelSelect",
      [&world](engine::Scene&, GameObject* parent) { return BuildLevelScreen(world, parent); });
  manager->RegisterScreen(MenuType::LOCKED_CHAPTER_POPUP, "Menus/LockedChapterPopup",
                          [](engine::Scene&, GameObject* parent) { return BuildLockedPopup(parent); });
}

void ChapterScreens::Open(engine::World& world, std::function<void()> showPlay) {
  UIManager* manager = UIManager::Create(world);
  auto* chapters = dynamic_cast<ChapterManager*>(manager->GetMenuItem(MenuType::CHAPTER_MENU));
  auto* levels = dynamic_cast<LevelSelectManager*>(manager->GetMenuItem(MenuType::LEVEL_SELECT_MENU));
  // Both screens are needed for the way to play, so if one is absent no callback is changed and
  // nothing is opened.
  if (!chapters || !levels) return;
  // The callbacks are set before the push, so the chapter screen can already lead on when it
  // appears. Calling Open again replaces them, including the way to play.
  chapters->openLevels = [manager] { manager->PushMenu(MenuType::LEVEL_SELECT_MENU); };
  levels->openChapters = [manager] { manager->PushMenu(MenuType::CHAPTER_MENU); };
  // The level number is dropped, as showPlay takes no argument. An empty showPlay is allowed and
  // makes the choice of a level do nothing here.
  levels->onPlayLevel = [showPlay = std::move(showPlay)](int) {
    if (showPlay) showPlay();
  };
  manager->PushMenu(MenuType::CHAPTER_MENU);
}

}  // namespace capshot
