// The toast, the tab button and the inactive button on a real canvas, drawn by the software renderer.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestWorld.h"
#include "game/ui/ButtonAnimationInactive.h"
#include "game/ui/ButtonTap.h"
#include "game/ui/CustomizeButton.h"
#include "game/ui/UIMessageNotify.h"

namespace {

using namespace capshot;
using engine::Color;
using engine::uitest::Near;
using engine::uitest::UiWorld;

// Gives each test a canvas of its own and reads back drawn pixels, so that the checks cover the
// picture and not just the components' fields.
class PresentationTest : public ::testing::Test {
 protected:
  engine::RgbaImage::Pixel PixelAt(engine::Vec2 canvasPoint) {
    // Draws a new frame on each call, so a change made just before the call is already in the
    // pixel.
    engine::RgbaImage frame = ui.Capture();
    engine::Vec2 p = ui.Screen(canvasPoint);
    return frame.At(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  UiWorld ui;
};

TEST_F(PresentationTest, AToastShowsItsMessageAndPlaysShow) {
  engine::RectTransform* toast = ui.Element("Toast", nullptr, {400, 80});
  auto* label = toast->gameObject().AddComponent<engine::Text>();
  auto* animator = toast->gameObject().AddComponent<engine::Animator>();
  auto controller = std::make_shared<engine::AnimatorController>();
  // The animator must rest here until the trigger comes; the first frame below brings it there, so
  // Shown can then only come from the message.
  controller->AddState("Idle", engine::AnimationClip::Builder("Idle").Build());
  controller->AddState("Shown", engine::AnimationClip::Builder("Shown").Length(1).Build());
  controller->AddTransition(engine::AnimatorTransition::kAnyState, "Shown")
      .OnTrigger(UIMessageNotify::kShowTrigger);
  animator->SetController(controller);
  auto* notify = toast->gameObject().AddComponent<UIMessageNotify>();
  notify->label = label;
  ui.Frame();
  ASSERT_TRUE(animator->IsInState("Idle"));

  notify->OnMessageNotify("A gift arrived");
  EXPECT_EQ(label->text(), "A gift arrived");
  // The text changes at once, but the animator takes the trigger in the next frame.
  ui.Frame();
  EXPECT_TRUE(animator->IsInState("Shown"));

  // Without a label or an animator of its own it still does what it can.
  auto* bare = ui.Element("Bare", nullptr, {10, 10})->gameObject().AddComponent<UIMessageNotify>();
  bare->OnMessageNotify("nothing to show it in");
}

TEST_F(PresentationTest, ATabButtonShowsWhetherItIsTheActiveTab) {
  const Color active{0.1f, 0.6f, 0.9f, 1};
  const Color inactive{0.5f, 0.2f, 0.2f, 1};
  engine::Image* background = ui.Box("Tab", nullptr, {200, 100}, {0, 0}, Color::White());
  // Covers x from 40 to 80 inside the tab, so the sample at x = 60 hits the highlight and the one
  // at x = -60 hits the background alone.
  engine::Image* highlight = ui.Box("Highlight", &background->gameObject(), {40, 40}, {60, 0}, {1, 1, 0, 1});
  auto* tab = background->gameObject().AddComponent<ButtonTap>();
  tab->imgActive = &highlight->gameObject();
  tab->imgBackground = background;
  tab->ActiveColor = active;
  tab->InActiveColor = inactive;

  tab->ActiveMe(true);
  // The object in imgActive is hidden on the active tab and shown on an inactive one, the reverse
  // of what the field's name suggests.
  EXPECT_FALSE(highlight->gameObject().activeSelf());
  // The active colour in bytes: 0.1 * 255 = 25.5, 0.6 * 255 = 153 and 0.9 * 255 = 229.5, compared
  // as 26, 153, 230.
  EXPECT_TRUE(Near(PixelAt({-60, 0}), 26, 153, 230));
  EXPECT_TRUE(Near(PixelAt({60, 0}), 26, 153, 230));  // the highlight is gone

  tab->ActiveMe(false);
  EXPECT_TRUE(highlight->gameObject().activeSelf());
  // Inactive colour: 0.5 * 255 = 127.5 and 0.2 * 255 = 51. At x = 60 the yellow highlight is back
  // on top.
  EXPECT_TRUE(Near(PixelAt({-60, 0}), 128, 51, 51));
  EXPECT_TRUE(Near(PixelAt({60, 0}), 255, 255, 0));
}

// The status look: the picture takes its status's colour and the icon its art, back and forth; an
// empty icon name keeps the icon's art.
TEST_F(PresentationTest, ACustomizeButtonShowsItsStatusInColourAndIcon) {
  engine::Image* face = ui.Box("Pack", nullptr, {200, 100}, {0, 0}, Color::White());
  engine::Image* icon = ui.Box("Icon", &face->gameObject(), {40, 40}, {60, 0}, Color::White());
  icon->SetSprite(engine::Sprite::Art("icons/star"));
  auto* look = face->gameObject().AddComponent<CustomizeButton>();
  look->CustomButton = face;
  look->ButtonIcon = icon;
  // In both lists entry 0 is the enabled look and entry 1 the disabled one.
  look->statusColor = {Color{0.1f, 0.6f, 0.9f, 1}, Color{0.5f, 0.2f, 0.2f, 1}};
  look->statusIcon = {"icons/star", "shapes/red_square"};

  // Goes to the disabled look first, because the icon already has the enabled art and would not
  // show a change.
  look->SetEnable(false);
  EXPECT_FALSE(look->enabledShown());
  EXPECT_TRUE(Near(PixelAt({-60, 0}), 128, 51, 51));
  EXPECT_EQ(icon->sprite().name(), "shapes/red_square");
  look->SetEnable(true);
  EXPECT_TRUE(look->enabledShown());
  EXPECT_TRUE(Near(PixelAt({-60, 0}), 26, 153, 230));
  EXPECT_EQ(icon->sprite().name(), "icons/star");
  // With no name for the disabled icon, the star set by the last SetEnable(true) has to stay,
  // while the red square would mean that the old name was still used.
  look->statusIcon[1].clear();
  look->SetEnable(false);
  EXPECT_EQ(icon->sprite().name(), "icons/star");
}

TEST_F(PresentationTest, AnInactiveButtonStopsAnsweringAndTurnsGrey) {
  engine::Image* face = ui.Box("Button", nullptr, {200, 100}, {0, 0}, {0.2f, 0.8f, 0.2f, 1});
  auto* button = face->gameObject().AddComponent<engine::Button>();
  // This component gives the inactive look, so the button's own disabled tint stays neutral.
  engine::ColorBlock colors;
  colors.disabled = Color::White();
  button->SetColors(colors);
  int clicks = 0;
  button->onClick().AddListener([&clicks] { ++clicks; });
  engine::Image* icon = ui.Box("Icon", &face->gameObject(), {40, 40}, {60, 0}, {1, 0, 0, 1});
  // Spans y from 15 to 45, so the samples at y = 0 miss the caption and read the plain face.
  engine::RectTransform* captionRect = ui.Element("Caption", &face->gameObject(), {100, 30}, {-40, 30});
  auto* caption = captionRect->gameObject().AddComponent<engine::Text>();
  caption->SetText("Spin");
  caption->SetColor({0, 0, 1, 1});
  // Spans y from 180 to 220, clear of the face, and is left out of the list on purpose as the
  // control for the colour check at the end.
  engine::Image* other = ui.Box("Other", nullptr, {40, 40}, {0, 200}, {1, 0, 0, 1});
  auto* inactive = face->gameObject().AddComponent<ButtonAnimationInactive>();
  // The list names objects, not graphics: two of them carry an image and one a text, and all three
  // must turn grey. They start green, red and blue, so none matches the grey by chance.
  inactive->listColorObject = {&face->gameObject(), &icon->gameObject(), &caption->gameObject()};

  // Proves that this point hits the button, so that the missing click after OnDisableMe can only
  // come from the button being off.
  ui.Tap(ui.Screen({-60, 0}));
  ASSERT_EQ(clicks, 1);

  inactive->OnDisableMe();
  EXPECT_FALSE(button->interactable());
  ui.Tap(ui.Screen({-60, 0}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(face->color(), ButtonAnimationInactive::kInactiveColor);
  EXPECT_EQ(icon->color(), ButtonAnimationInactive::kInactiveColor);
  EXPECT_EQ(caption->color(), ButtonAnimationInactive::kInactiveColor);
  EXPECT_TRUE(Near(PixelAt({-60, 0}), 195, 195, 195));
  EXPECT_TRUE(Near(PixelAt({60, 0}), 195, 195, 195));
  // Objects not on the list keep their colour.
  EXPECT_EQ(other->color(), (Color{1, 0, 0, 1}));
  EXPECT_TRUE(Near(PixelAt({0, 200}), 255, 0, 0));
}

}  // namespace
