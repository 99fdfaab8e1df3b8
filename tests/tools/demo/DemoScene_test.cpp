#include "demo/DemoScene.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "support/AppTestRun.h"
#include "support/TempDir.h"

namespace capshot {
namespace {

using engine::Vec2;
using test::AppRun;
using test::HeadlessCommandLine;
using test::TempDir;

// Pixels of the 540 x 960 reference screen: the centre of the drop button, and where the first box
// and the first ball are placed (the script acts on them before they have fallen far).
constexpr Vec2 kButtonPixel{270, 862};

// Hop the first ball, drag the first box up and to the right, then drop three bodies.
constexpr const char* kScript =
    "# the demo scene, replayed\n"
    "0.0 tap 156 180\n"
    "0.1 drag 102 230 300 150 0.4\n"
    "1.0 tap 270 862\n"
    "1.4 tap 270 862\n"
    "1.8 tap 270 862\n";

struct BodyState {
  std::string name;
  uint32_t x, y, rotation, vx, vy, spin;  // the floats' bits
  bool operator==(const BodyState&) const = default;
};

struct RunState {
  std::vector<BodyState> bodies;
  int entries = 0;
  int dropped = 0;
  std::string label;
  std::vector<std::string> touches;  // name: presses/clicks/drags of every touched body
  bool operator==(const RunState&) const = default;
};

std::string Describe(const BodyState& b) {
  std::ostringstream out;
  out << b.name << " (" << std::bit_cast<float>(b.x) << ", " << std::bit_cast<float>(b.y) << ") "
      << std::bit_cast<float>(b.rotation) << " deg";
  return out.str();
}

RunState Capture(DemoScene& demo) {
  RunState state;
  for (engine::GameObject* o : demo.bodies()) {
    auto* rb = o->GetComponent<engine::Rigidbody2D>();
    const Vec2 p = rb->position(), v = rb->velocity();
    state.bodies.push_back({o->name(), std::bit_cast<uint32_t>(p.x), std::bit_cast<uint32_t>(p.y),
                            std::bit_cast<uint32_t>(rb->rotation()), std::bit_cast<uint32_t>(v.x),
                            std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(rb->angularVelocity())});
    auto* body = o->GetComponent<DemoBody>();
    if (body->presses() || body->clicks() || body->drags())
      state.touches.push_back(o->name() + ": " + std::to_string(body->presses()) + "/" +
                              std::to_string(body->clicks()) + "/" + std::to_string(body->drags()));
  }
  state.entries = demo.zone()->entries();
  state.dropped = demo.dropped();
  state.label = demo.countLabel()->text();
  return state;
}

// One whole headless run of the app with the script, on a world of its own.
RunState RunScripted(int frames) {
  TempDir dir;
  engine::CommandLine cl = HeadlessCommandLine(dir);
  cl.scriptFile = test::WriteText(dir, "demo.txt", kScript);
  cl.frames = frames;
  AppRun run;
  // Drawing changes nothing the physics sees; leaving it out keeps the two runs quick.
  EXPECT_EQ(run.Run(cl,
                    [](engine::World& world, engine::AppContext& context) {
                      test::SetUpDemo(world, context);
                      world.GetSystem<engine::Renderer>()->SetRenderingEnabled(false);
                    }),
            0);
  EXPECT_EQ(run.frames, frames);
  DemoScene* demo = run.world->scene().FindObjectOfType<DemoScene>();
  if (!demo) {
    ADD_FAILURE() << "no demo scene";
    return {};
  }
  return Capture(*demo);
}

TEST(DemoSceneRun, TheSameScriptGivesTheSameFinalStateBitForBit) {
  const RunState first = RunScripted(300);
  const RunState second = RunScripted(300);

  // The script did what it says: three drops, a hop on the ball and a drag on the box.
  EXPECT_EQ(first.dropped, 3);
  EXPECT_EQ(first.bodies.size(), 8u);
  EXPECT_EQ(first.touches, (std::vector<std::string>{"Box 0: 1/0/1", "Ball 1: 1/1/0"}));
  EXPECT_GT(first.entries, 0);
  EXPECT_EQ(first.label, DemoTriggerZone::LabelText(first.entries));

  ASSERT_EQ(first.bodies.size(), second.bodies.size());
  for (size_t i = 0; i < first.bodies.size(); ++i)
    EXPECT_EQ(first.bodies[i], second.bodies[i])
        << Describe(first.bodies[i]) << " against " << Describe(second.bodies[i]);
  EXPECT_TRUE(first == second);
}

TEST(DemoSceneRun, AHeadlessScreenshotShowsTheBodiesWhereTheCameraProjectsThem) {
  TempDir dir;
  engine::CommandLine cl = HeadlessCommandLine(dir);
  cl.frames = 240;
  cl.screenshot = dir.File("demo.png");
  AppRun run;
  ASSERT_EQ(run.Run(cl), 0);
  const std::optional<engine::RgbaImage> shot = engine::RgbaImage::LoadFile(cl.screenshot);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), 540);
  ASSERT_EQ(shot->height(), 960);

  DemoScene* demo = run.world->scene().FindObjectOfType<DemoScene>();
  ASSERT_NE(demo, nullptr);
  int boxes = 0, balls = 0;
  for (engine::GameObject* o : demo->bodies()) {
    SCOPED_TRACE(o->name());
    const Vec2 at = demo->camera()->WorldToScreenPoint(o->GetComponent<engine::Rigidbody2D>()->position());
    ASSERT_TRUE(at.x >= 0 && at.x < 540 && at.y >= 0 && at.y < 960) << at.x << ", " << at.y;
    const auto px = shot->At(static_cast<int>(at.x), static_cast<int>(at.y));
    if (o->GetComponent<engine::CircleCollider2D>()) {
      // The coin's gold face.
      EXPECT_GT(px.r, 200);
      EXPECT_GT(px.g, 130);
      EXPECT_LT(px.b, 110);
      ++balls;
    } else {
      // The white slab under the box's own tint.
      const engine::Color tint = o->GetComponent<engine::SpriteRenderer>()->color();
      EXPECT_NEAR(px.r, tint.r * 255, 40);
      EXPECT_NEAR(px.g, tint.g * 255, 40);
      EXPECT_NEAR(px.b, tint.b * 255, 40);
      ++boxes;
    }
  }
  EXPECT_EQ(boxes, 3);
  EXPECT_EQ(balls, 2);
  // The sky in the top corner between the walls: light blue.
  const auto sky = shot->At(60, 160);
  EXPECT_GT(sky.b, 200);
  EXPECT_LT(sky.r, sky.b);
}

// The demo built on a world the test drives frame by frame.
class DemoSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world_.screen() = {540, 960};
    context_.commandLine = HeadlessCommandLine(dir_);
    context_.headless = true;
    context_.gameArea = {0, 0, 540, 960};
    test::SetUpDemo(world_, context_);
    demo_ = world_.scene().FindObjectOfType<DemoScene>();
    ASSERT_NE(demo_, nullptr);
    // Nothing here looks at pixels; input and physics run the same without drawing.
    world_.GetSystem<engine::Renderer>()->SetRenderingEnabled(false);
  }
  void Frames(int n) { world_.RunFrames(n); }
  void Push(engine::RawPointerEvent::Type type, Vec2 at) { world_.input().PushPointer({type, 0, at}); }
  void Tap(Vec2 at) {
    Push(engine::RawPointerEvent::Type::Down, at);
    Frames(1);
    Push(engine::RawPointerEvent::Type::Up, at);
    Frames(1);
  }
  Vec2 ScreenOf(engine::GameObject* o) const {
    return demo_->camera()->WorldToScreenPoint(o->GetComponent<engine::Rigidbody2D>()->position());
  }

  TempDir dir_;
  engine::World world_;
  engine::AppContext context_;
  DemoScene* demo_ = nullptr;
};

TEST_F(DemoSceneTest, APressOnABodyReachesThatBodyAlone) {
  Frames(240);  // everything has come down
  const std::vector<engine::GameObject*> bodies = demo_->bodies();
  ASSERT_EQ(bodies.size(), 5u);
  for (engine::GameObject* target : bodies) {
    SCOPED_TRACE(target->name());
    std::vector<int> before;
    for (engine::GameObject* o : bodies) before.push_back(o->GetComponent<DemoBody>()->presses());
    const Vec2 at = ScreenOf(target);
    Push(engine::RawPointerEvent::Type::Down, at);
    Frames(1);
    Push(engine::RawPointerEvent::Type::Up, at);
    Frames(30);  // let a hop settle before the next press
    for (size_t i = 0; i < bodies.size(); ++i)
      EXPECT_EQ(bodies[i]->GetComponent<DemoBody>()->presses(), before[i] + (bodies[i] == target ? 1 : 0))
          << bodies[i]->name();
  }
}

TEST_F(DemoSceneTest, ATapMakesABodyHopAndADragPullsItAlong) {
  Frames(240);
  engine::GameObject* box = world_.scene().Find("Box 0");
  ASSERT_NE(box, nullptr);
  auto* rb = box->GetComponent<engine::Rigidbody2D>();
  auto* body = box->GetComponent<DemoBody>();
  Tap(ScreenOf(box));
  EXPECT_EQ(body->clicks(), 1);
  EXPECT_GT(rb->velocity().y, 1.0f);
  Frames(120);

  // Up and to the left in ten steps, held at the end.
  const Vec2 start = rb->position();
  const Vec2 from = ScreenOf(box), to = from + Vec2{-150, -200};
  Push(engine::RawPointerEvent::Type::Down, from);
  Frames(1);
  for (int i = 1; i <= 10; ++i) {
    Push(engine::RawPointerEvent::Type::Move, Vec2::Lerp(from, to, i / 10.0f));
    Frames(1);
  }
  EXPECT_TRUE(body->dragging());
  Frames(20);
  Push(engine::RawPointerEvent::Type::Move, to);  // still held: the box keeps up with the finger
  Frames(1);
  const Vec2 target = demo_->camera()->ScreenToWorldPoint(to);
  EXPECT_LT(Vec2::Distance(rb->position(), target), 0.5f);
  EXPECT_GT(rb->position().y, start.y + 2);
  Push(engine::RawPointerEvent::Type::Up, to);
  Frames(1);
  EXPECT_FALSE(body->dragging());
  EXPECT_EQ(body->drags(), 1);
  EXPECT_EQ(body->clicks(), 1);  // a drag is no click
}

TEST_F(DemoSceneTest, TheButtonTakesThePressAndDropsABody) {
  int clicks = 0;
  demo_->dropButton()->onClick().AddListener([&clicks] { ++clicks; });
  Frames(2);
  Tap(kButtonPixel);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(demo_->dropped(), 1);
  ASSERT_EQ(demo_->bodies().size(), 6u);
  EXPECT_EQ(demo_->bodies().back()->name(), "Box 5");
  // A press beside the button is not a click.
  Tap({40, 862});
  EXPECT_EQ(clicks, 1);
}

TEST_F(DemoSceneTest, TheZoneCountsEachBodyEnteringAndShowsTheCount) {
  Frames(420);  // all five have slid off the slope and fallen through the zone
  EXPECT_EQ(demo_->zone()->entries(), 5);
  EXPECT_EQ(demo_->countLabel()->text(), "Entries: 5");
  // Resting bodies inside the zone, if any, are not counted again.
  Frames(120);
  EXPECT_EQ(demo_->zone()->entries(), 5);

  // Only the demo's bodies count, not any body that crosses it.
  engine::GameObject* stray = world_.scene().CreateObject("stray");
  stray->transform().SetPosition({DemoScene::kZoneCentre.x, DemoScene::kZoneCentre.y + 1.5f, 0});
  stray->AddComponent<engine::Rigidbody2D>();
  stray->AddComponent<engine::CircleCollider2D>()->SetRadius(0.2f);
  Frames(60);
  EXPECT_EQ(demo_->zone()->entries(), 5);
}

TEST_F(DemoSceneTest, DroppingPastTheLimitRemovesTheOldestBodies) {
  engine::GameObject* first = demo_->bodies().front();
  for (int i = 0; i < DemoScene::kMaxBodies; ++i) demo_->DropBody();
  EXPECT_EQ(static_cast<int>(demo_->bodies().size()), DemoScene::kMaxBodies);
  EXPECT_FALSE(first->IsAlive());
  Frames(2);
  EXPECT_EQ(static_cast<int>(world_.scene().FindObjectsOfType<DemoBody>().size()), DemoScene::kMaxBodies);
}

}  // namespace
}  // namespace capshot
