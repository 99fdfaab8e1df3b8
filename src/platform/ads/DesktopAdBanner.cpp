/*
 * Builds a banner strip on a canvas of its own, along the top or bottom edge. Create makes the
 * whole tree once and leaves it hidden; afterwards SetShown switches the root, SetPosition moves
 * the strip and SetTextSource rewrites the badge. The strip is a single button whose press goes to
 * onClicked. Strip and badge are held as references and looked up before use, so these calls do
 * nothing to a part that is gone.
 */
#include "platform/ads/DesktopAdBanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ads/DesktopAdStyle.h"

namespace platform {

namespace {
using engine::Vec2;
using Style = DesktopAdStyle;
}  // namespace

DesktopAdBanner* DesktopAdBanner::Create(engine::World& world, BannerPosition position, int sortingOrder) {
  Style::RegisterArt();
  engine::GameObject* root = world.scene().CreateObject("DesktopAdBanner");
  root->MarkPersistent();
  auto* banner = root->AddComponent<DesktopAdBanner>();
  banner->Build(sortingOrder);
  // Has to follow Build, which sets strip_; without a strip SetPosition returns at once.
  banner->SetPosition(position);
  root->SetActive(false);
  return banner;
}

void DesktopAdBanner::Build(int sortingOrder) {
  engine::GameObject& root = gameObject();
  root.AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
  const engine::Color white = engine::Color::White();

  engine::GameObject* stripObject = root.scene().CreateObject("Strip", &root);
  auto* strip = stripObject->AddComponent<engine::RectTransform>();
  strip_ = strip;
  auto* background = stripObject->AddComponent<engine::Image>();
  background->SetSprite(engine::Sprite::Art("ui/panel_dark"));
  background->SetType(engine::ImageType::Sliced);
  background->SetPixelsPerUnitMultiplier(0.6f);
  auto* button = stripObject->AddComponent<engine::Button>();
  button->SetTargetGraphic(background);
  button->SetPressedScale(1);  // a banner does not squash under the finger
  button_ = button;
  // A press counts only while the banner is shown and a handler is set. The handler is read at the
  // press, so it can be assigned or replaced after the banner is built.
  button->onClick().AddListener(
      [this] {
        if (IsShown() && onClicked) onClicked();
      },
      life());

  // Anchored to the strip's left edge, the icon covers 36 to 148 before its tilt, which leaves 22
  // units before the texts start at 170.
  engine::Image* icon = Style::Picture("Icon", *stripObject, "pickups/star", {112, 112}, {36, 0}, false);
  icon->rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
  icon->rectTransform()->SetPivot({0, 0.5f});
  icon->transform().SetLocalRotationZ(-10);

  // Title and tagline share the left edge at 170, with their centres 22 above and 30 below the
  // strip's middle line.
  engine::Text* title = Style::Label("Title", *stripObject, "Capshot", 52, white, {420, 64}, {170, 22}, true,
                                     engine::TextAnchor::MiddleLeft);
  title->rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
  title->rectTransform()->SetPivot({0, 0.5f});
  engine::Text* tagline =
      Style::Label("Tagline", *stripObject, "Pop lids, catch stars. Play free!", 34, Style::Hex("#d9c2ff"),
                   {560, 48}, {170, -30}, false, engine::TextAnchor::MiddleLeft);
  tagline->rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
  tagline->rectTransform()->SetPivot({0, 0.5f});

  // Hangs from the top left corner: 12 to 88 from the left edge and 10 to 58 below the top one.
  engine::Image* badge =
      Style::Picture("AdBadge", *stripObject, "ui/button_orange", {76, 48}, {12, -10}, true);
  badge->SetPixelsPerUnitMultiplier(0.5f);
  badge->rectTransform()->SetAnchors({0, 1}, {0, 1});
  badge->rectTransform()->SetPivot({0, 1});
  // Starts with the default text, as no source is set yet; the reference is kept so SetTextSource
  // can change it.
  badge_ = Style::Label("Label", badge->gameObject(), DefaultDesktopAdText(DesktopAdText::AdLabel, 0), 26,
                        white, {64, 36}, {0, 2}, true);

  // Part of the strip's one press area: the picture takes no presses of its own.
  engine::Image* play = Style::Picture("Play", *stripObject, "ui/button_green", {230, 104}, {-30, 0}, true);
  play->SetPixelsPerUnitMultiplier(0.8f);
  // Measured from the right edge, so the picture keeps its 30 unit margin at any width. On a strip
  // 1080 wide it covers 820 to 1050, clear of the tagline box that ends at 730.
  play->rectTransform()->SetAnchors({1, 0.5f}, {1, 0.5f});
  play->rectTransform()->SetPivot({1, 0.5f});
  Style::Label("Label", play->gameObject(), "PLAY", 46, white, {200, 70}, {0, 4}, true);
}

// An absent source and a source that answers with an empty text both fall back to the default
// label, so passing an empty source restores it.
void DesktopAdBanner::SetTextSource(DesktopAdTextSource source) {
  texts_ = std::move(source);
  if (engine::Text* badge = badge_.get()) {
    std::string text = texts_ ? texts_(DesktopAdText::AdLabel, 0) : std::string();
    badge->SetText(text.empty() ? DefaultDesktopAdText(DesktopAdText::AdLabel, 0) : text);
  }
}

void DesktopAdBanner::SetPosition(BannerPosition position) {
  engine::RectTransform* strip = strip_.get();
  if (!strip) return;
  // Anchors and pivot share this edge, so the strip lies flush with it and extends inward: at the
  // top it hangs down from 1, at the bottom it rises from 0.
  const float edge = position == BannerPosition::Top ? 1.0f : 0.0f;
  strip->SetAnchors({0, edge}, {1, edge});
  strip->SetPivot({0.5f, edge});
  strip->SetAnchoredPosition({0, 0});
  // The anchors span the parent's width, so a width delta of 0 means exactly as wide as the
  // parent; the height is fixed because both anchors share one y.
  strip->SetSizeDelta({0, kHeight});
}

void DesktopAdBanner::SetShown(bool shown) {
  // Switches the root, so canvas, strip and press area come and go together; after destruction the
  // call does nothing.
  if (IsAlive()) gameObject().SetActive(shown);
}

bool DesktopAdBanner::IsShown() const { return IsAlive() && gameObject().activeSelf(); }

}  // namespace platform
