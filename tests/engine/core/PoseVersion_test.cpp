/*
 * Checks when a transform's poseVersion changes, using a small tree of objects whose leaf is the
 * one observed. The first test runs a table of moves, each on a new Tree, and compares the leaf's
 * version before and after with what the table expects. The second reparents the leaf away and
 * back and requires three different versions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace {

using namespace engine;

// A transform's pose version tells a reader (a body kept in line with its transform) that nothing
// moved it or any ancestor: it must change with every such move, and only then.
struct Tree {
  // Must stay the first member: the initializers below create their objects in it, and members are
  // initialized in declaration order.
  World world;
  GameObject* root = world.scene().CreateObject("root");
  GameObject* mid = world.scene().CreateObject("mid", root);
  GameObject* leaf = world.scene().CreateObject("leaf", mid);
  GameObject* sibling = world.scene().CreateObject("sibling", root);
  GameObject* other = world.scene().CreateObject("other");
};

struct Move {
  std::string what;
  std::function<void(Tree&)> apply;
  // Whether the leaf's version is expected to change; false marks moves elsewhere in the tree and
  // plain reads.
  bool movesLeaf;
};

TEST(PoseVersionTest, ChangesWithEveryMoveOfTheObjectOrAnAncestorAndOnlyThen) {
  const Move moves[] = {
      {"its own position",
       [](Tree& t) {
         t.leaf->transform().SetLocalPosition({1, 2, 0});
       },
       true},
      {"its own rotation", [](Tree& t) { t.leaf->transform().SetRotationZ(30); }, true},
      {"its own scale",
       [](Tree& t) {
         t.leaf->transform().SetLocalScale({2, 2, 1});
       },
       true},
      {"its parent's position",
       [](Tree& t) {
         t.mid->transform().SetPosition({3, 0, 0});
       },
       true},
      {"the root's rotation",
       [](Tree& t) {
         t.root->transform().SetLocalEulerAngles({0, 0, 45});
       },
       true},
      {"the root's scale",
       [](Tree& t) {
         t.root->transform().SetLocalScale({1, 3, 1});
       },
       true},
      {"a new parent", [](Tree& t) { t.leaf->transform().SetParent(&t.other->transform()); }, true},
      {"a parent moved to another root", [](Tree& t) { t.mid->transform().SetParent(&t.other->transform()); },
       true},
      {"a driven pose",
       [](Tree& t) {
         // The switch to driven comes before the pose, and the version is compared only after
         // both, so this case does not tell which of them changed it.
         t.leaf->transform().SetWorldDriven(true);
         t.leaf->transform().SetDrivenPose({4, 4}, 10);
       },
       true},
      {"a sibling's move",
       [](Tree& t) {
         t.sibling->transform().SetPosition({5, 5, 0});
       },
       false},
      {"an unrelated object's move", [](Tree& t) { t.other->transform().SetRotationZ(90); }, false},
      {"a read of every pose",
       [](Tree& t) {
         (void)t.leaf->transform().position();
         (void)t.mid->transform().rotationZ();
         (void)t.root->transform().lossyScale();
       },
       false},
  };
  for (const Move& move : moves) {
    Tree tree;
    const auto before = tree.leaf->transform().poseVersion();
    EXPECT_EQ(tree.leaf->transform().poseVersion(), before) << move.what;  // reading changes nothing
    move.apply(tree);
    // Comparing two booleans catches both failures: a move that leaves the version alone and a
    // change without a move.
    EXPECT_EQ(tree.leaf->transform().poseVersion() != before, move.movesLeaf) << move.what;
  }
}

TEST(PoseVersionTest, NeverComesBackToAValueAReaderSawBefore) {
  // A reader keeps the last version it saw; a parent moved away and back must not look untouched.
  Tree tree;
  const auto first = tree.leaf->transform().poseVersion();
  tree.leaf->transform().SetParent(&tree.other->transform());
  const auto second = tree.leaf->transform().poseVersion();
  // The leaf is back under the parent it started with, so a version worked out from the current
  // arrangement alone could repeat the first value.
  tree.leaf->transform().SetParent(&tree.mid->transform());
  const auto third = tree.leaf->transform().poseVersion();
  EXPECT_NE(second, first);
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
}

}  // namespace
