/*
 * Builds the store's face, colour and theme tiles and its "new" badge, and registers a builder for
 * each under the names in StoreTileTemplates. The face and colour builders share TileRoot, which
 * makes the common parts and leaves pointers to them in the tile component; each builder then adds
 * its own picture layers inside the art object. Theme tiles have a different layout and component,
 * so their builder makes its own root. The three tile builders return an inactive root filled with
 * placeholder prices and pictures. Registration has to come before a tile is looked up by name,
 * while Badge() sees to that itself.
 */
#include "game/screens/StoreTileTemplates.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "game/i18n/TextIds.h"
#include "game/play/ColorItem.h"
#include "game/play/FaceItem.h"
#include "game/play/ThemeItem.h"
#include "game/play/TierItemController.h"
#include "game/templates/FaceTemplates.h"
#include "game/ui/UiKit.h"

namespace capshot {

namespace {

using engine::GameObject;

// Theme ids run from 0 to 10, and each needs a "backgrounds/theme_NN_thumb" picture.
// ThemeDecor::kThemeCount holds the same number, so a new theme means changing both.
constexpr int kThemeCount = 11;

// Rank colours by tier: common, rare, epic, legendary.
const std::vector<engine::Color>& RankColors() {
  static const std::vector<engine::Color> colors{
      {0.62f, 0.66f, 0.72f, 1}, {0.30f, 0.62f, 1.0f, 1}, {0.66f, 0.40f, 1.0f, 1}, {1.0f, 0.78f, 0.18f, 1}};
  return colors;
}

// The face picture of the shop: its open eyes, pupils and resting mouth, drawn over each other.
std::vector<std::vector<engine::Sprite>> FacePictures() {
  // The outer index is the face id and the inner order is eyes, pupils, mouth; BuildFace adds its
  // image layers in that same order. Face 3, for example, starts with "faces/face_03/eye_open".
  std::vector<std::vector<engine::Sprite>> all;
  for (int id = 0; id < FaceTemplates::kFaceCount; ++id) {
    const std::string folder = fmt::format("faces/face_{:02d}/", id);
    all.push_back({engine::Sprite::Art(folder + "eye_open"), engine::Sprite::Art(folder + "iris"),
                   engine::Sprite::Art(folder + "mouth_idle")});
  }
  return all;
}

// The frame, background, price, marks and badges every face and colour tile has.
GameObject* TileRoot(engine::Scene& scene, GameObject* parent, const char* name, StoreTile*& tile,
                     GameObject*& art, bool face) {
  (void)scene;
  // The frame is the tile's only graphic that takes taps: the pictures and texts put on it switch
  // their raycast target off, since one that kept it could catch a tap meant for the button. New
  // children should do the same.
  engine::Image* frame =
      ui::Picture(parent, name, "ui/button_blue", {{TierItemController::kTileWidth, 370}, {0, 0}}, true);
  auto* button = frame->gameObject().AddComponent<engine::Button>();
  button->SetTargetGraphic(frame);
  GameObject* root = &frame->gameObject();
  // The flag fixes the component's real type, and the callers rely on it: BuildFace passes true
  // and casts the tile to FaceItem, BuildColor passes false and casts to ColorItem. A wrong flag
  // would make those static casts undefined behaviour.
  if (face)
    tile = root->AddComponent<FaceItem>();
  else
    tile = root->AddComponent<ColorItem>();
  tile->btnClick = button;
  tile->imgBoder = frame;
  tile->spBoderNormal = engine::Sprite::Art("ui/button_blue");
  tile->spBoderLegend = engine::Sprite::Art("ui/button_orange");
  engine::Image* inner = ui::Picture(root, "Inner", "ui/panel", {{272, 300}, {0, 18}}, true);
  inner->SetRaycastTarget(false);
  tile->imgTile = inner;
  tile->spNormalIn = engine::Sprite::Art("ui/panel");
  tile->spLegendIn = engine::Sprite::Art("ui/panel_dark");
  // An empty holder, handed back through the reference so that the caller can put its own layers
  // inside.
  art = &ui::Element(root, "Art", {{250, 200}, {0, 40}})->gameObject();

  // The price pill and the two check marks below overlap at the tile's foot (y -118 and -116). All
  // are left active here, and the tile gets a pointer to each so they can be switched separately.
  engine::Image* pill = ui::Picture(root, "Price", "ui/panel_dark", {{240, 84}, {0, -118}}, true);
  pill->SetRaycastTarget(false);
  tile->_buyObj = &pill->gameObject();
  engine::Text* price = ui::Label(&pill->gameObject(), "Amount", "0", 48, {{230, 80}, {0, 0}});
  price->SetRaycastTarget(false);
  tile->_txtPrice = price;
  engine::Image* check = ui::Picture(root, "Checked", "ui/check", {{96, 96}, {0, -116}});
  check->SetRaycastTarget(false);
  tile->_checkedObj = &check->gameObject();
  // Tint makes a plain coloured rectangle; the next two calls give it the check sprite and replace
  // the white with a faint dark blue, so the colour passed here does not last.
  engine::Image* uncheck = ui::Tint(root, "Unchecked", {1, 1, 1, 0.35f}, {{70, 70}, {0, -116}});
  uncheck->SetSprite(engine::Sprite::Art("ui/check"));
  uncheck->SetColor({0.2f, 0.2f, 0.3f, 0.3f});
  uncheck->SetRaycastTarget(false);
  tile->_uncheckObj = &uncheck->gameObject();
  engine::Image* rank = ui::Picture(root, "Rank", "ui/ribbon", {{300, 70}, {0, 168}}, true);
  rank->SetRaycastTarget(false);
  ui::LocalLabel(&rank->gameObject(), "Text", TextIds::UI_TIER_LEGENDARY, 34, {{240, 60}, {0, 4}})
      ->SetRaycastTarget(false);
  tile->imgRank = rank;
  tile->listColorRank = RankColors();
  engine::Image* badge = ui::Picture(root, "New", "ui/badge_new", {{110, 110}, {120, 150}});
  badge->SetRaycastTarget(false);
  tile->objNew = &badge->gameObject();
  badge->gameObject().SetActive(false);
  return root;
}

GameObject* BuildFace(engine::Scene& scene, GameObject* parent) {
  StoreTile* tile = nullptr;
  GameObject* art = nullptr;
  GameObject* root = TileRoot(scene, parent, "FaceItem", tile, art, true);
  auto* face = static_cast<FaceItem*>(tile);
  // Made on the first build and kept for later ones, so the sprite list for all the faces is put
  // together once, not per tile.
  static const std::vector<std::vector<engine::Sprite>> pictures = FacePictures();
  face->listImage = pictures;
  // Each layer starts with face 0's open eye as a placeholder. What counts is the order: index 1
  // is the pupils both here and in each entry of listImage.
  for (const char* layer : {"Eyes", "Iris", "Mouth"}) {
    engine::Image* img = ui::Picture(art, layer, "faces/face_00/eye_open", {{240, 180}, {0, 0}});
    img->SetRaycastTarget(false);
    face->imgFace.push_back(img);
  }
  root->SetActive(false);
  return root;
}

GameObject* BuildColor(engine::Scene& scene, GameObject* parent) {
  StoreTile* tile = nullptr;
  GameObject* art = nullptr;
  GameObject* root = TileRoot(scene, parent, "ColorItem", tile, art, false);
  auto* color = static_cast<ColorItem*>(tile);
  engine::Image* swatch = ui::Tint(art, "Swatch", engine::Color::White(), {{200, 200}, {0, 0}});
  swatch->SetRaycastTarget(false);
  color->imgBg = swatch;
  // The second colour of a gradient on the swatch's upper half.
  engine::Image* second = ui::Tint(&swatch->gameObject(), "Second", engine::Color::White(),
                                   {{200, 100}, {0, 0}, {0.5f, 1}, {0.5f, 1}});
  // The overlay is 100 units high on a swatch of 200, so resizing one means resizing the other.
  second->SetRaycastTarget(false);
  color->imgBg1 = second;
  root->SetActive(false);
  return root;
}

GameObject* BuildTheme(engine::Scene& scene, GameObject* parent) {
  (void)scene;
  engine::Image* frame =
      ui::Picture(parent, "ThemeItem", "ui/button_blue",
                  {{StoreTileTemplates::kThemeWidth, StoreTileTemplates::kThemeHeight}}, true);
  auto* button = frame->gameObject().AddComponent<engine::Button>();
  button->SetTargetGraphic(frame);
  GameObject* root = &frame->gameObject();
  auto* item = root->AddComponent<ThemeItem>();
  item->_btnClick = button;
  // The position in the list is the theme id, so thumbnails must be added in id order; id 7 adds
  // "backgrounds/theme_07_thumb".
  for (int id = 0; id < kThemeCount; ++id)
    item->_imgThumbs.push_back(engine::Sprite::Art(fmt::format("backgrounds/theme_{:02d}_thumb", id)));
  engine::Image* thumb = ui::Picture(root, "Thumb", "backgrounds/theme_00_thumb", {{420, 270}, {0, 50}});
  thumb->SetRaycastTarget(false);
  item->_imgMain = thumb;

  // The buy, use and in-use groups share one place (y -148), and ThemeItem gets a pointer to each
  // so they can be shown one at a time. Despite the names _btnBuy and _btnUse, neither has a
  // Button here: the one on the frame takes the taps.
  engine::Image* buy = ui::Picture(root, "Buy", "ui/panel_dark", {{300, 96}, {0, -148}}, true);
  buy->SetRaycastTarget(false);
  item->_btnBuy = &buy->gameObject();
  engine::Text* price = ui::Label(&buy->gameObject(), "Price", "0", 46, {{280, 90}, {0, 4}});
  price->SetRaycastTarget(false);
  item->_txtPrice = price;
  engine::Image* use = ui::Picture(root, "Use", "ui/button_orange", {{300, 96}, {0, -148}}, true);
  use->SetRaycastTarget(false);
  ui::LocalLabel(&use->gameObject(), "Caption", TextIds::UI_USE, 46, {{280, 90}, {0, 4}})
      ->SetRaycastTarget(false);
  item->_btnUse = &use->gameObject();
  // A holder without a picture of its own, so the check and its caption are switched on and off
  // together.
  GameObject* used = &ui::Element(root, "Used", {{400, 96}, {0, -148}})->gameObject();
  ui::Picture(used, "Check", "ui/check", {{80, 80}, {-130, 0}})->SetRaycastTarget(false);
  ui::LocalLabel(used, "Caption", TextIds::UI_IN_USE, 46, {{300, 90}, {40, 4}}, ui::kInk)
      ->SetRaycastTarget(false);
  item->_objUsed = used;
  root->SetActive(false);
  return root;
}

}  // namespace

void StoreTileTemplates::Register(engine::World& world) {
  world.templates().Register(kFace, BuildFace);
  world.templates().Register(kColor, BuildColor);
  world.templates().Register(kTheme, BuildTheme);
  world.templates().Register(kBadge, [](engine::Scene&, GameObject* parent) {
    engine::Image* badge = ui::Picture(parent, "Badge", "ui/badge_new", {{96, 96}, {-14, -14}, {1, 1}});
    badge->SetRaycastTarget(false);
    return &badge->gameObject();
  });
}

// When the badge is missing this registers all four templates, not the badge alone, so a screen
// can ask for it without caring whether the store's set-up has run.
engine::Template StoreTileTemplates::Badge(engine::World& world) {
  if (!world.templates().Has(kBadge)) Register(world);
  return world.templates().Get(kBadge);
}

}  // namespace capshot
