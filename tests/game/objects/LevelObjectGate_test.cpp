/*
 * Checks a gate whose button flips a laser barrier once: on becomes off, off becomes on, and later
 * presses change nothing. SetData places the parts from a record and sets the starting state; a
 * lid that hits the button then drives the button, the gate flag, the laser object and the
 * animator together, so the tests compare several of them. Physical tests throw bodies at the
 * button or the beam, while a few call OnButtonClick directly. The last test follows the spark
 * noise, which runs on the world's clock.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/ui/Animator.h"
#include "game/levels/LevelFile.h"
#include "game/objects/GateButton.h"
#include "game/objects/GateObject.h"
#include "game/objects/LaserNoiseParticle.h"
#include "support/LevelObjectTestWorld.h"

namespace capshot {
namespace {

using engine::Vec2;

TransformData Place(Vec2 at, Vec2 scale = {1, 1}, float rotation = 0) {
  TransformData d;
  d.position = {at.x, at.y};
  d.scale = {scale.x, scale.y};
  d.rotate = {0, 0, rotation};
  return d;
}

class GateTest : public ::testing::Test {
 protected:
  test::LevelObjectTestWorld t;

  // A vertical barrier at x = 0 (1.6 tall, scaled to 3.2) and the button at (-3, 3), clear of it.
  GateObject* Make(bool doorOn) {
    auto* gate = t.Build(LevelObjectTemplates::kGate)->GetComponent<GateObject>();
    GateData data;
    data.gateTransform = Place({0, 0});
    data.doorTransform = Place({0, 0}, {1, 2});
    data.buttonTransform = Place({-3, 3});
    data.isDoorOn = doorOn;
    gate->SetData(data);
    return gate;
  }
  GateButton* Button(GateObject* gate) {
    return gate->buttonTransform->gameObject().GetComponent<GateButton>();
  }
  // Looks at the whole hierarchy, so a laser under a switched-off parent also counts as off.
  bool LaserOn(GateObject* gate) { return gate->laserObject->activeInHierarchy(); }
  // A lid thrown at the button from the left.
  engine::GameObject* HitButton(const std::string& name) {
    // The button is 2 units away, which takes at most 0.2 s at this speed, so the run below leaves
    // time for the hit to be handled.
    engine::GameObject* lid = t.Lid(name, {-5, 3}, {10, 0});
    t.Run(0.4);
    return lid;
  }
};

TEST_F(GateTest, PlacesItsPartsAndStartsWithTheRecordedBarrier) {
  GateObject* on = Make(true);
  EXPECT_TRUE(on->isDoorOn);
  EXPECT_TRUE(LaserOn(on));
  EXPECT_NEAR(on->buttonTransform->position().x, -3, 1e-5);
  EXPECT_NEAR(on->doorTransform->localScale().y, 2, 1e-5);
  t.Frames(1);
  EXPECT_EQ(on->animator->currentState(), "On");

  GateObject* off = Make(false);
  EXPECT_FALSE(LaserOn(off));
  t.Frames(1);
  EXPECT_EQ(off->animator->currentState(), "Off");
}

TEST_F(GateTest, TheFirstLidOnTheButtonSwitchesTheBarrierOffAndLaterOnesDoNothing) {
  GateObject* gate = Make(true);
  HitButton("Lid");
  EXPECT_TRUE(gate->isActive);
  EXPECT_FALSE(gate->isDoorOn);
  EXPECT_FALSE(LaserOn(gate));
  EXPECT_TRUE(Button(gate)->isActive);
  EXPECT_EQ(Button(gate)->anim->currentState(), "Pressed");
  // The closing animation may or may not have finished by now, so both states are accepted.
  EXPECT_TRUE(gate->animator->IsInState("Closing") || gate->animator->IsInState("Off"));

  HitButton("Lid2");
  EXPECT_FALSE(gate->isDoorOn);
  EXPECT_FALSE(LaserOn(gate));
  // A second flip would turn the barrier on again, so the flag staying false shows that the call
  // was ignored.
  gate->OnButtonClick();  // once per gate, whoever asks
  EXPECT_FALSE(gate->isDoorOn);
}

TEST_F(GateTest, AGateWithoutItsBarrierGainsItWhenTheButtonIsHit) {
  GateObject* gate = Make(false);
  HitButton("wine_lid");
  // The press inverts the recorded state; it does not simply switch the barrier off.
  EXPECT_TRUE(gate->isDoorOn);
  EXPECT_TRUE(LaserOn(gate));
  t.Run(0.5);
  EXPECT_EQ(gate->animator->currentState(), "On");
}

// Across these tests Lid, wine_lid and LID all press the button and Ball does not, so neither
// letter case nor the place of the word may matter.
TEST_F(GateTest, OnlyObjectsNamedAsLidsPressTheButton) {
  GateObject* gate = Make(true);
  engine::GameObject* ball = t.Ball("Ball", {-5, 3}, 0.15f, 0);
  t.Body(ball).SetVelocity({10, 0});
  t.Run(0.4);
  EXPECT_FALSE(Button(gate)->isActive);
  EXPECT_TRUE(gate->isDoorOn);
  // Still usable by the first lid.
  HitButton("LID");
  EXPECT_FALSE(gate->isDoorOn);
}

TEST_F(GateTest, TheBarrierStopsALidUntilTheButtonSwitchesItOff) {
  GateObject* gate = Make(true);
  engine::GameObject* lid = t.Lid("Lid", {-2, 0}, {8, 0});
  t.Run(0.6);
  // Unhindered it would have flown from -2 to 2.8 in this time.
  EXPECT_LT(t.Pos(lid).x, 0);  // bounced off the beam

  HitButton("Lid2");
  // With the beam still on, the throw below would prove nothing, so the test stops here.
  ASSERT_FALSE(gate->isDoorOn);
  t.Frames(1);
  engine::GameObject* through = t.Lid("Lid3", {-2, -0.5f}, {8, 0});
  t.Run(0.6);
  EXPECT_GT(t.Pos(through).x, 2);
}

TEST_F(GateTest, ReadsBackItsRecordWithAnEmptyButtonHolder) {
  auto* gate = t.Build(LevelObjectTemplates::kGate)->GetComponent<GateObject>();
  GateData data;
  data.gateTransform = Place({2.1f, -2}, {1, 1});
  data.buttonTransform = Place({3, 3.6f}, {0.8f, 0.8f}, 180);
  data.doorTransform = Place({0, 0}, {1, 1.75f}, 90);
  data.parentButtonTransform = Place({5, 5}, {2, 2}, 45);  // ignored
  data.isDoorOn = false;
  gate->SetData(data);
  EXPECT_NEAR(gate->parentButton->localPosition().x, 0, 1e-6);
  GateData expected = data;
  // The holder's transform is dropped on the way in and comes back as a default one, so it is the
  // one field that does not survive the round trip.
  expected.parentButtonTransform = TransformData{};
  EXPECT_EQ(gate->GetData(), expected);
}

TEST_F(GateTest, ARecordWithoutTheSwitchStartsWithTheBarrierOn) {
  // The record names no isDoorOn, so the value that SetData sees has to come from a default of
  // true.
  auto data = ReadLevel(R"({"gates":[{"gateTransform":{"position":{"x":1,"y":2}}}]})");
  ASSERT_TRUE(data.has_value());
  ASSERT_EQ(data->gates.size(), 1u);
  auto* gate = t.Build(LevelObjectTemplates::kGate)->GetComponent<GateObject>();
  gate->SetData(data->gates[0]);
  EXPECT_TRUE(LaserOn(gate));
}

TEST_F(GateTest, LaserSparksFollowTheClockFromZeroToThreeAndBack) {
  GateObject* gate = Make(true);
  auto* noise = gate->laserObject->GetComponentInChildren<LaserNoiseParticle>();
  ASSERT_NE(noise, nullptr);
  ASSERT_NE(noise->system, nullptr);
  EXPECT_EQ(noise->quality, ParticleSystemNoiseQuality::High);
  // The value climbs by 1 a second to 3 and falls back to 0, a cycle of 6 s: 4 s gives 6 - 4 = 2,
  // and 7 s is 1 s into the next cycle.
  const std::vector<std::pair<double, float>> expected = {{1, 1}, {2.5, 2.5}, {4, 2}, {5.5, 0.5}, {7, 1}};
  double now = 0;
  for (const auto& [time, value] : expected) {
    t.Run(time - now);
    now = time;
    EXPECT_NEAR(noise->noisevar, value, 1e-3) << "at " << time << " s";
    EXPECT_NEAR(noise->system->noise.strength, value, 1e-3);
    EXPECT_TRUE(noise->system->noise.enabled);
  }
  // Switched off with the laser, and back on with it.
  gate->OnButtonClick();
  t.Run(1);
  EXPECT_FALSE(noise->gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace capshot
