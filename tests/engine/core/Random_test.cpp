#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/World.h"

namespace {

using engine::Random;
using engine::RandomStream;

std::vector<uint64_t> Draw(RandomStream& s, int n) {
  std::vector<uint64_t> out;
  for (int i = 0; i < n; ++i) out.push_back(s.NextU64());
  return out;
}

TEST(RandomTest, TheSameSeedGivesTheSameSequenceAndAnotherSeedAnother) {
  Random a, b, c;
  a.Reseed(7);
  b.Reseed(7);
  c.Reseed(8);
  const auto first = Draw(a.Stream("particles"), 1000);
  EXPECT_EQ(first, Draw(b.Stream("particles"), 1000));
  EXPECT_NE(first, Draw(c.Stream("particles"), 1000));
  // Streams of one seed differ from each other.
  Random d;
  d.Reseed(7);
  EXPECT_NE(first, Draw(d.Stream("sound"), 1000));
}

TEST(RandomTest, DrawsFromOneStreamLeaveTheOthersAlone) {
  Random quiet, busy;
  quiet.Reseed(42);
  busy.Reseed(42);
  std::vector<uint64_t> alone, mixed;
  for (int i = 0; i < 200; ++i) {
    alone.push_back(quiet.Stream("particles").NextU64());
    // A consumer that draws a varying amount in between, and one that appears halfway.
    for (int k = 0; k < i % 4; ++k) busy.Stream("sound").NextU64();
    if (i > 100) busy.Stream("glass").RangeInt(1, 9);
    mixed.push_back(busy.Stream("particles").NextU64());
  }
  EXPECT_EQ(alone, mixed);
}

TEST(RandomTest, RestartReplaysFromSeedAndKeyWhateverWasDrawnBefore) {
  Random used, fresh;
  used.Reseed(5);
  fresh.Reseed(5);
  RandomStream& stream = used.Stream("faces");  // the reference stays good across restarts
  Draw(stream, 37);
  used.Stream("glass").NextU64();
  const uint64_t generation = used.generation();
  used.Restart(20);
  EXPECT_NE(used.generation(), generation);  // generators seeded from a stream know to take a new seed
  fresh.Restart(20);
  EXPECT_EQ(Draw(stream, 100), Draw(fresh.Stream("faces"), 100));
  EXPECT_EQ(used.Stream("glass").NextU64(), fresh.Stream("glass").NextU64());

  // Another level, other numbers; the same level again, the same numbers.
  used.Restart(19);
  const auto level19 = Draw(stream, 100);
  used.Restart(20);
  const auto level20 = Draw(stream, 100);
  EXPECT_NE(level19, level20);
  fresh.Restart(20);
  EXPECT_EQ(level20, Draw(fresh.Stream("faces"), 100));
}

TEST(RandomTest, RangesStayInsideTheirBoundsAndReachEveryValue) {
  RandomStream s(3);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = s.RangeInt(1, 9);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 9);
    seen.insert(v);
    const float f = s.Range(-2.5f, 0.5f);
    ASSERT_GE(f, -2.5f);
    ASSERT_LT(f, 0.5f);
    const float u = s.Unit();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
  }
  EXPECT_EQ(seen.size(), 9u);
  EXPECT_EQ(s.RangeInt(4, 4), 4);
  EXPECT_EQ(s.RangeInt(4, 2), 4);
  EXPECT_EQ(s.Range(1.0f, 1.0f), 1.0f);
  // The full int range neither overflows nor sticks to one end.
  std::set<bool> negative;
  for (int i = 0; i < 64; ++i) negative.insert(s.RangeInt(INT32_MIN, INT32_MAX) < 0);
  EXPECT_EQ(negative.size(), 2u);
}

TEST(RandomTest, EachWorldStartsFromTheDefaultSeed) {
  std::vector<uint64_t> first;
  {
    engine::World world;
    EXPECT_EQ(world.random().seed(), Random::kDefaultSeed);
    first = Draw(world.random().Stream("particles"), 10);
  }
  engine::World world;
  EXPECT_EQ(first, Draw(world.random().Stream("particles"), 10));
}

}  // namespace
