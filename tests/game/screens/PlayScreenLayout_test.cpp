// The play screen as a player sees it, laid out by the real game scene over the shipped levels.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/objects/BaseBottle.h"
#include "game/objects/ForceController.h"
#include "game/objects/StarObject.h"
#include "game/play/InGameManager.h"
#include "game/screens/TutorialOverlay.h"
#include "game/ui/UiKit.h"
#include "levelcheck/LevelSession.h"

namespace {

using namespace capshot;
using engine::Rect;
using levelcheck::LevelSession;

// Loads shipped levels on two phone sizes and compares the rectangles of banners, buttons, hands,
// pickups and bottles. The fixture sets the screen before a test starts a level, and Live then
// plays it untouched and brings the canvas layout up to date. Sprites live in world units and
// panels in canvas units, so a sprite is converted through the main camera before it is compared
// with a panel. The milk hint is the exception, as its hand and bottle are both in the world.
// Rectangles have their origin at the lower left, with y growing upwards.
struct ScreenSize {
  int width, height;
};

class PlayScreenLayoutTest : public ::testing::TestWithParam<ScreenSize> {
 protected:
  // The session is a member and already exists when this runs. The size has to be in place before
  // the first Attempt, so that the level is laid out for this screen.
  void SetUp() override { session.world().screen() = {GetParam().width, GetParam().height}; }
  LevelSession session{CAPSHOT_SOURCE_DIR "/assets/streaming",
                       CAPSHOT_SOURCE_DIR "/assets/config/settings.json"};
  InGameManager* manager() { return InGameManager::Instance(); }
  engine::Canvas* canvas() { return engine::Canvas::RootCanvases(session.world()).at(0); }

  // A missing object is recorded as a failure and gives an empty rectangle, so the test carries on
  // to its other checks instead of dereferencing null.
  Rect CanvasRectOf(const std::string& name) {
    engine::GameObject* o = session.world().scene().Find(name);
    EXPECT_NE(o, nullptr) << name;
    if (!o) return {};
    return ui::CanvasRect(*o->GetComponent<engine::RectTransform>());
  }
  Rect CanvasRectOf(engine::GameObject* o) {
    return ui::CanvasRect(*o->GetComponent<engine::RectTransform>());
  }
  Rect BodyOnCanvas(const ForceController& force) {
    return ui::WorldToCanvasRect(force.gameObject().GetComponent<engine::SpriteRenderer>()->bounds(),
                                 *engine::Camera::Main(), *canvas());
  }
  // Plays the level up to a moment after it went live, no taps.
  void Live(int level, double seconds = 0.6) {
    session.Attempt(level, {}, false, seconds);
    // Layout is brought up to date here because the tests read rectangles straight after this
    // call, without running another frame.
    engine::Canvas::ForceUpdateCanvases();
  }
  // Returns the first active tutorial of the HUD's list, or null when none is active. The
  // end-screen test relies on that null.
  TutorialOverlay* ShownTutorial() {
    for (engine::GameObject* t : manager()->hud._listTutorials)
      if (t->activeSelf()) return t->GetComponent<TutorialOverlay>();
    return nullptr;
  }
};

// Shared edges count as inside and there is no tolerance: an inner rectangle equal to the outer
// one passes, one that sticks out by any amount fails.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

TEST_P(PlayScreenLayoutTest, TheCaptionAndCountersShareTheTopBarWithoutTouching) {
  Live(1);
  const Rect plate = CanvasRectOf("Plate");
  for (const char* other : {"Home", "Replay", "Gem_Amount"})
    EXPECT_FALSE(ui::Overlaps(plate, CanvasRectOf(other))) << other;
  EXPECT_FALSE(ui::Overlaps(CanvasRectOf("Replay"), CanvasRectOf("Gem_Amount")));
  // The caption and the star counter sit on their plate, which is there while they are.
  EXPECT_TRUE(Inside(CanvasRectOf("LevelText"), plate));
  EXPECT_TRUE(Inside(CanvasRectOf("Score"), plate));
  EXPECT_TRUE(session.world().scene().Find("Plate")->activeInHierarchy());
  // Everything of the top bar is on the screen.
  const engine::Vec2 half = canvas()->size() * 0.5f;
  for (const char* name : {"Plate", "Home", "Replay", "Gem_Amount"}) {
    const Rect r = CanvasRectOf(name);
    EXPECT_GE(r.x, -half.x) << name;
    EXPECT_LE(r.x + r.width, half.x) << name;
    EXPECT_LE(r.y + r.height, half.y) << name;
  }
}

TEST_P(PlayScreenLayoutTest, TheGemCounterShowsOneIconAndTheCountAlone) {
  Live(1);
  engine::GameObject* pill = session.world().scene().Find("Gem_Amount");
  ASSERT_NE(pill, nullptr);
  auto* amount = pill->Find("Amount")->GetComponent<engine::Text>();
  // "<sprite" opens an inline picture tag in rich text. The icon is an object of its own, so a tag
  // in the count would show a second one.
  EXPECT_EQ(amount->text().find("<sprite"), std::string::npos) << amount->text();
  EXPECT_FALSE(amount->text().empty());
  EXPECT_FALSE(ui::Overlaps(CanvasRectOf(pill->Find("GemIcon")), CanvasRectOf(pill->Find("Amount"))));
}

// The tutorial levels: the banner crosses no pickup and stays above the bottles and under the top bar;
// the hand's fingertip is on the body of the bottle to tap.
TEST_P(PlayScreenLayoutTest, TutorialBannersLeaveThePickupsInSightAndTheHandPointsAtABottle) {
  for (int level : {1, 2}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Live(level);
    TutorialOverlay* tutorial = ShownTutorial();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(tutorial->placed());
    const Rect banner = ui::CanvasRect(*tutorial->banner);
    for (const auto& star : manager()->Built().stars()) {
      StarObject* s = star.get();
      // Entries can be null, and those have no pickup to keep in sight.
      if (!s) continue;
      const Rect pickup =
          ui::WorldToCanvasRect(s->gameObject().GetComponentInChildren<engine::SpriteRenderer>()->bounds(),
                                *engine::Camera::Main(), *canvas());
      EXPECT_FALSE(ui::Overlaps(banner, pickup))
          << s->gameObject().name() << " at " << s->transform().position().x << ", "
          << s->transform().position().y;
    }
    EXPECT_FALSE(ui::Overlaps(banner, CanvasRectOf("Plate")));
    ASSERT_FALSE(manager()->listForce().empty());
    ForceController* first = manager()->listForce().front().get();
    ASSERT_NE(first, nullptr);
    const Rect body = BodyOnCanvas(*first);
    // The banner's lower edge must be above the upper edge of the first bottle's body.
    EXPECT_GT(banner.y, body.y + body.height);
    ASSERT_TRUE(tutorial->hand->gameObject().activeSelf());
    const Rect hand = ui::CanvasRect(*tutorial->hand);
    // The fingertip is an offset from the picture's centre, given as a fraction of its size. For a
    // 100 x 200 hand centred on (0, 0), a fingertip of (-0.25, 0.5) would land on (-25, 100).
    const engine::Vec2 tip{hand.Center().x + tutorial->fingertip.x * hand.width,
                           hand.Center().y + tutorial->fingertip.y * hand.height};
    EXPECT_TRUE(body.Contains(tip)) << "fingertip " << tip.x << ", " << tip.y << " body " << body.x << ", "
                                    << body.y << " " << body.width << " x " << body.height;
  }
}

TEST_P(PlayScreenLayoutTest, TheMilkHintHandTouchesTheMilkBottle) {
  Live(4, 1.2);  // long enough for the hand to bob
  engine::GameObject* hand = manager()->hud.objHandHelper;
  ASSERT_TRUE(hand->activeSelf());
  ASSERT_FALSE(manager()->Bottles(BottleKind::Milk).empty());
  auto* milk = manager()->Bottles(BottleKind::Milk).front().get();
  ASSERT_NE(milk, nullptr);
  const Rect body = milk->gameObject().GetComponent<engine::SpriteRenderer>()->bounds();
  // The hand object's own position is the fingertip, so that point is tested against the bottle.
  // Both are in world units and need no conversion.
  EXPECT_TRUE(body.Contains(hand->transform().position().xy()));
  // The picture hangs below the fingertip and bobs without lifting it off the bottle.
  const Rect picture = hand->GetComponentInChildren<engine::SpriteRenderer>()->bounds();
  EXPECT_TRUE(ui::Overlaps(picture, body));
}

TEST_P(PlayScreenLayoutTest, TheResultReplacesTheTutorial) {
  // Level 2 keeps its banner through lid flights; the end screen must still take its place.
  session.Attempt(2, {{0, 0.6}, {1, 0.7}});
  session.world().RunSeconds(1.5);
  // Either ending will do: the result panel stands for a passed level and the retry button for a
  // failed one. The checks below therefore do not depend on how these taps turn out.
  const bool passedShown = manager()->endScreen.resultPanel->activeSelf();
  const bool failedShown = manager()->endScreen.buttonRetry->activeSelf();
  ASSERT_TRUE(passedShown || failedShown);
  EXPECT_EQ(ShownTutorial(), nullptr);
  EXPECT_FALSE(manager()->hud.objHandHelper->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayScreenLayoutTest,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{540, 1170}),
                         [](const auto& info) {
                           // The name becomes part of the test's name, where only letters, digits
                           // and underscores are allowed, giving for example "540x1170".
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
