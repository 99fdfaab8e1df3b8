/*
 * Checks that event channels call their listeners in the right order and that listeners join and
 * leave a channel as their objects are switched on, off or destroyed. Listeners are components in
 * a real scene, so registration runs through the engine's own enable, start and destroy steps.
 * Most tests raise a channel and read the order of the calls from the names that the responses
 * push into a shared vector. A listener needs its channel set before it registers, which is why
 * the setup order differs between the tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/EventChannels.h"
#include "game/ui/GameChannels.h"

namespace {

using namespace capshot;

class EventChannelTest : public ::testing::Test {
 protected:
  // Channels outlive the listeners, as the project's channel objects do.
  BasicEvent channel;
  BasicEvent basic;
  BoolEvent boolChannel;
  IntEvent ints;
  // Declared after the channels, so it is destroyed before them.
  engine::World world;
  std::vector<std::string> calls;

  BasicEventListener* Listen(BasicEvent& channel, const std::string& name) {
    engine::GameObject* o = world.scene().CreateObject(name);
    // Between Begin and EndConstruction the channel and the response are set, so the listener has
    // its channel when it registers.
    world.scene().BeginConstruction();
    auto* l = o->AddComponent<BasicEventListener>();
    l->Event = &channel;
    l->Response.push_back([this, name] { calls.push_back(name); });
    world.scene().EndConstruction();
    return l;
  }
};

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
  channel.RegisterListener(a);
  EXPECT_EQ(channel.ListenerCount(), 1u);
  channel.Raise();
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(EventChannelTest, AListenerThatDisablesItsObjectInsideItsResponseSkipsNobody) {
  Listen(channel, "A");
  auto* b = Listen(channel, "B");
  Listen(channel, "C");
  // Runs after the response that records the name, and while A is still to be called: B leaves the
  // channel in the middle of the raise.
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
  world.RunFrame(1.0 / 60);  // registers when it starts
  // An int listener stays registered while its object is inactive; destroying the object below is
  // what removes it.
  o->SetActive(false);
  ints.Raise(4);
  EXPECT_EQ(heard, 4);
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
  l->SetEnabled(false);
  l->SetEnabled(true);  // registers now that the channel is set
  bool got = false;
  l->Response.push_back([&got](bool v) { got = v; });
  d->RaiseEvent = &channel;
  d->FireEvent(true);
  EXPECT_TRUE(got);
}

TEST_F(EventChannelTest, MenuListenerWithoutChannelNeitherRegistersNorFails) {
  engine::GameObject* o = world.scene().CreateObject("m");
  o->AddComponent<MenuTypeEventListener>();
  // Takes the listener through disable and enable with its Event still unset.
  o->SetActive(false);
  o->SetActive(true);
  GameChannels::Instance().PushMenuEvent.Raise(MenuType::LOGO_SCREEN);
  SUCCEED();
}

}  // namespace
