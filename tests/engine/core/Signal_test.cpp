/*
 * Checks the order in which a Signal calls its listeners and how connections end: by Disconnect,
 * by a ScopedConnection leaving its scope, by an owner no longer alive, or by the signal's own
 * destruction. Listeners record their calls in local strings, vectors or counters, and several of
 * them change the signal while it is emitting.
 */
#include "engine/core/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Connection;
using engine::ScopedConnection;
using engine::Signal;

TEST(SignalTest, CallsInConnectionOrderOrTheReverse) {
  for (auto order : {Signal<>::Order::FirstConnectedFirst, Signal<>::Order::LastConnectedFirst}) {
    Signal<> signal(order);
    std::string seen;
    for (char c : std::string("abc")) signal.Connect([&seen, c] { seen += c; });
    signal.Emit();
    EXPECT_EQ(seen, order == Signal<>::Order::FirstConnectedFirst ? "abc" : "cba");
  }
}

// Disconnecting during an emission: a listener removing itself, one removing a later listener (which
// must then not be called) and one removing an earlier one; a listener connected meanwhile waits.
TEST(SignalTest, DisconnectingWhileEmitting) {
  Signal<int> signal;
  std::vector<std::string> seen;
  // Declared ahead of the listeners, which capture them by reference: second's listener uses third
  // before it has been assigned, and reads it only when called.
  Connection first, second, third, late;
  first = signal.Connect([&](int v) {
    seen.push_back("first" + std::to_string(v));
    first.Disconnect();
  });
  second = signal.Connect([&](int v) {
    seen.push_back("second" + std::to_string(v));
    third.Disconnect();
    late = signal.Connect([&](int w) { seen.push_back("late" + std::to_string(w)); });
  });
  third = signal.Connect([&](int v) { seen.push_back("third" + std::to_string(v)); });
  signal.Connect([&](int v) {
    seen.push_back("fourth" + std::to_string(v));
    second.Disconnect();
  });
  signal.Emit(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"first1", "second1", "fourth1"}));
  seen.clear();
  signal.Emit(2);
  // The first emission removed first, third and second, in that order, and added late, so only
  // fourth and late remain.
  EXPECT_EQ(seen, (std::vector<std::string>{"fourth2", "late2"}));
  EXPECT_FALSE(first.IsConnected());
  EXPECT_TRUE(late.IsConnected());
  EXPECT_EQ(signal.size(), 2u);
}

TEST(SignalTest, ScopedConnectionsEndWithTheirHolderAndOwnedListenersWithTheirOwner) {
  Signal<> signal;
  int calls = 0;
  {
    ScopedConnection scoped = signal.Connect([&] { ++calls; });
    // The move hands the connection over, so it lasts until the block ends and is cut there.
    ScopedConnection moved = std::move(scoped);
    signal.Emit();
    EXPECT_EQ(calls, 1);
  }
  signal.Emit();
  EXPECT_EQ(calls, 1);

  auto owner = std::make_shared<engine::Life>();
  signal.Connect([&] { ++calls; }, owner);
  // The flag alone silences the listener; the Life object itself is still held here.
  owner->alive = false;
  signal.Emit();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(signal.empty());
}

// A listener may destroy the signal it hears from; connections kept past the signal read disconnected.
TEST(SignalTest, ConnectionsOutliveTheirSignal) {
  auto signal = std::make_unique<Signal<>>();
  int calls = 0;
  Connection kept = signal->Connect([&] {
    ++calls;
    signal.reset();
  });
  ScopedConnection scoped = signal->Connect([&] { ++calls; });
  signal->Emit();
  // The first listener destroyed the signal in mid-emission, so the second was not called.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(kept.IsConnected());
  kept.Disconnect();
  scoped.Disconnect();
}

}  // namespace
