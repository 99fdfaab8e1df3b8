/*
 * Tests how event channels deliver to listener components and how dispatchers raise them. A
 * listener joins its channel when it is enabled or, for the int kind, when it starts, and Raise
 * then runs its responses. Assigning Event to a listener that is already enabled registers
 * nothing, so several tests switch it off and on again. The fixture shares the channels, a world
 * to hold the components and a list of calls that records the order of delivery.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/RgbaImage.h"
#include "game/events/EventChannels.h"

namespace {

using namespace capshot;

class EventChannelTest : public ::testing::Test {
 protected:
  // Channels outlive the listeners, as the project's channel objects do.
  BasicEvent channel;
  BasicEvent basic;
  BoolEvent boolChannel;
  IntEvent ints;
  // Declared after the channels, so it is destroyed before them and its listeners can still leave
  // a live channel.
  engine::World world;
  std::vector<std::string> calls;

  // The construction bracket lets Event be set before the new component is enabled, so the
  // listener is registered on return without being toggled. The response records the name, which
  // makes the order of delivery visible in calls.
  BasicEventListener* Listen(BasicEvent& channel, const std::string& name) {
    engine::GameObject* o = world.scene().CreateObject(name);
    world.scene().BeginConstruction();
    auto* l = o->AddComponent<BasicEventListener>();
    l->Event = &channel;
    l->Response.push_back([this, name] { calls.push_back(name); });
    world.scene().EndConstruction();
    return l;
  }
};

// Going backwards lets a listener remove itself during a raise without shifting the ones still to
// be visited.
TEST_F(EventChannelTest, RaisesFromTheLastRegisteredToTheFirst) {
  channel.Raise();  // no listeners: nothing happens
  Listen(channel, "A");
  Listen(channel, "B");
  Listen(channel, "C");
  channel.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(EventChannelTest, RegisteringTwiceLeavesOneEntry) {
  auto* a = Listen(channel, "A");
  // Listen has already registered it, so this is the duplicate; it must add neither an entry nor a
  // second call.
  channel.RegisterListener(a);
  EXPECT_EQ(channel.ListenerCount(), 1u);
  channel.Raise();
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(EventChannelTest, AListenerThatDisablesItsObjectInsideItsResponseSkipsNobody) {
  Listen(channel, "A");
  auto* b = Listen(channel, "B");
  Listen(channel, "C");
  // Added after the response that records the name, so B is still heard in the round in which it
  // switches itself off. A comes after B in that round and must not be lost; only the next raise
  // goes without B.
  b->Response.push_back([b] { b->gameObject().SetActive(false); });
  channel.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"C", "B", "A"}));
  calls.clear();
  channel.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"C", "A"}));
}

TEST_F(EventChannelTest, ListenersOnInactiveObjectsHearNothingExceptIntListeners) {
  auto* a = Listen(basic, "A");
  a->gameObject().SetActive(false);
  basic.Raise();
  EXPECT_TRUE(calls.empty());

  engine::GameObject* o = world.scene().CreateObject("int");
  auto* il = o->AddComponent<IntEventListener>();
  il->Event = &ints;
  int heard = 0;
  il->Response.push_back([&heard](int v) { heard = v; });
  // Event has to be set before this frame, because the start is when this listener joins.
  world.RunFrame(1.0 / 60);  // registers when it starts
  o->SetActive(false);
  ints.Raise(4);
  EXPECT_EQ(heard, 4);
  // No frame runs before the count is checked, so destroying the object must remove the listener
  // at once, even though it is inactive.
  world.scene().Destroy(o);
  EXPECT_EQ(ints.ListenerCount(), 0u);
}

TEST_F(EventChannelTest, DispatcherRaisesItsChannelOrNothing) {
  BoolEvent& channel = boolChannel;
  engine::GameObject* o = world.scene().CreateObject("d");
  auto* d = o->AddComponent<BoolEventDispatcher>();
  d->FireEvent(true);  // no channel: nothing, no failure
  auto* l = world.scene().CreateObject("l")->AddComponent<BoolEventListener>();
  l->Event = &channel;
  // AddComponent enabled the listener before it had a channel, so it has to be cycled to join.
  l->SetEnabled(false);
  l->SetEnabled(true);  // registers now that the channel is set
  bool got = false;
  l->Response.push_back([&got](bool v) { got = v; });
  d->RaiseEvent = &channel;
  d->FireEvent(true);
  EXPECT_TRUE(got);
}

TEST_F(EventChannelTest, MenuListenerWithoutChannelNeitherRegistersNorFails) {
  MenuTypeEvent push;
  engine::GameObject* o = world.scene().CreateObject("m");
  auto* l = o->AddComponent<MenuTypeEventListener>();
  std::vector<MenuType> heard;
  l->Response.push_back([&heard](MenuType m) { heard.push_back(m); });
  // Activation and enabling cycles with no channel: nothing registers, nothing fails.
  o->SetActive(false);
  o->SetActive(true);
  l->SetEnabled(false);
  l->SetEnabled(true);
  push.Raise(MenuType::LOGO_SCREEN);
  EXPECT_EQ(push.ListenerCount(), 0u);
  EXPECT_TRUE(heard.empty());
  // A channel set while enabled is taken up at the next enabling, and left again on disabling.
  l->Event = &push;
  // The listener is enabled and now has a channel, but it hasn't been through an enabling since,
  // so it still hears nothing.
  push.Raise(MenuType::LOGO_SCREEN);
  EXPECT_TRUE(heard.empty());
  l->SetEnabled(false);  // leaves a channel it never joined: no failure
  l->SetEnabled(true);
  EXPECT_EQ(push.ListenerCount(), 1u);
  push.Raise(MenuType::LOGO_SCREEN);
  EXPECT_EQ(heard, std::vector<MenuType>{MenuType::LOGO_SCREEN});
  // Deactivating the object must take the listener off the channel, just as disabling the
  // component does.
  o->SetActive(false);
  EXPECT_EQ(push.ListenerCount(), 0u);
}

TEST_F(EventChannelTest, TextureAndSoundClipChannelsCarryTheirValueWhileTheListenerIsEnabled) {
  TextureEvent textures;
  engine::GameObject* o = world.scene().CreateObject("t");
  auto* tl = o->AddComponent<TextureEventListener>();
  tl->Event = &textures;
  tl->SetEnabled(false);
  tl->SetEnabled(true);
  Texture2D got;
  tl->Response.push_back([&got](const Texture2D& t) { got = t; });
  auto picture = std::make_shared<const engine::RgbaImage>(3, 2, engine::Color::White());
  textures.Raise(picture);
  EXPECT_EQ(got, picture);
  tl->SetEnabled(false);
  // A different picture, so a delivery to the disabled listener would replace got and fail the
  // next check.
  textures.Raise(std::make_shared<const engine::RgbaImage>(1, 1));
  EXPECT_EQ(got, picture);

  AudioClipEvent clips;
  engine::GameObject* s = world.scene().CreateObject("s");
  auto* cl = s->AddComponent<AudioClipEventListener>();
  cl->Event = &clips;
  cl->SetEnabled(false);
  cl->SetEnabled(true);
  std::vector<std::string> played;
  cl->Response.push_back(
      [&played](const std::shared_ptr<engine::AudioClip>& c) { played.push_back(c->name()); });
  auto* dispatcher = world.scene().CreateObject("button")->AddComponent<AudioClipEventDispatcher>();
  // A generated silent clip needs no sound file; only its name matters to the response.
  auto pop = engine::AudioClip::MakeSilent("pop", 0.1);
  dispatcher->FireEvent(pop);  // no channel yet: nothing
  dispatcher->RaiseEvent = &clips;
  dispatcher->FireEvent(pop);
  EXPECT_EQ(played, std::vector<std::string>{"pop"});
  // Switches off the whole object this time, where the texture part disabled only the component.
  // The count of played clips must stay at one.
  s->SetActive(false);
  dispatcher->FireEvent(pop);
  EXPECT_EQ(played.size(), 1u);
}

}  // namespace
