/*
 * Tests that the controller shows one face entry at a time, hands talking and happy moments to it,
 * and fits the whole face and single entries to the kind of bottle. The kind is read from the tag
 * of the body above the face, so FaceUnder tags the body before creating the face and then runs a
 * frame. The art root must be set and the template registered before a face can be instantiated,
 * which the fixture's constructor does.
 */
#include "game/looks/FaceController.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/ArtLibrary.h"
#include "game/templates/FaceTemplates.h"
#include "support/LogCapture.h"

namespace capshot {
namespace {

class FaceControllerTest : public ::testing::Test {
 protected:
  FaceControllerTest() {
    engine::ArtLibrary::Instance().SetRoot(std::string(CAPSHOT_SOURCE_DIR) + "/assets/art");
    FaceTemplates::Register(world);
  }

  // A face made from the registered template under a holder below a tagged body.
  FaceController* FaceUnder(const std::string& bodyTag) {
    engine::GameObject* body = world.scene().CreateObject("body");
    body->SetTag(bodyTag);
    engine::GameObject* holder = world.scene().CreateObject("eye", body);
    engine::GameObject* face = world.Instantiate(FaceTemplates::kTemplateName, holder);
    world.RunFrames(1);
    return face->GetComponent<FaceController>();
  }

  static FaceData Face(int itemID) {
    FaceData f;
    f.itemID = itemID;
    return f;
  }

  // Lists the active entries in rising order, so comparing with a list of one index also proves
  // that the others are hidden.
  std::vector<int> Shown(const FaceController& c) const {
    std::vector<int> shown;
    for (size_t i = 0; i < c._listFaceAnimation.size(); ++i)
      if (c._listFaceAnimation[i]->gameObject().activeSelf()) shown.push_back(static_cast<int>(i));
    return shown;
  }

  engine::World world;
};

TEST_F(FaceControllerTest, UpdateFaceShowsThatEntryOnly) {
  FaceController* c = FaceUnder("");
  ASSERT_EQ(c->_listFaceAnimation.size(), 24u);
  EXPECT_TRUE(Shown(*c).empty());
  EXPECT_FALSE(c->faceAnimation);

  c->UpdateFace(Face(3));
  EXPECT_EQ(Shown(*c), std::vector<int>{3});
  // The shown animation is the list's own entry and not a copy, so changes to it are seen through
  // both.
  EXPECT_EQ(c->faceAnimation.get(), c->_listFaceAnimation[3].get());

  // Switches without hiding first; UpdateFace itself has to turn entry 3 off.
  c->UpdateFace(Face(23));
  EXPECT_EQ(Shown(*c), std::vector<int>{23});

  c->HideAllFace();
  EXPECT_TRUE(Shown(*c).empty());
  EXPECT_FALSE(c->faceAnimation);
  c->OnTalking();  // nothing shown: nothing to do
  c->OnHappy();
}

TEST_F(FaceControllerTest, AFaceWithoutADrawingFallsBackToTheFirst) {
  FaceController* c = FaceUnder("");
  // With 24 entries the valid ids are 0 to 23, so 24 is the first past the end and -1 the first
  // before the start.
  for (int id : {24, -1, 1000}) {
    // A new capture for each id, so the error of an earlier id cannot satisfy the check.
    test::LogCapture log;
    c->UpdateFace(Face(id));
    EXPECT_TRUE(log.ContainsError("itemID " + std::to_string(id))) << id;
    EXPECT_EQ(Shown(*c), std::vector<int>{0}) << id;
  }
}

TEST_F(FaceControllerTest, TalkingAndHappyGoToTheShownFace) {
  FaceController* c = FaceUnder("");
  c->UpdateFace(Face(6));
  FaceAnimation* a = c->faceAnimation.get();
  c->OnTalking();
  EXPECT_GE(a->timeHappy, 0.5f);
  EXPECT_LE(a->timeHappy, 1.0f);
  c->OnHappy();
  // Above the 1.0 s limit of a talking smile, so the happy moment must have set a new length.
  EXPECT_GE(a->timeHappy, 1.5f);
  EXPECT_LE(a->timeHappy, 3.0f);
  EXPECT_EQ(c->_listFaceAnimation[5]->timeHappy, 0);
}

// The kind adjustments: (whole face y, scale) and per-entry (index, scale, y).
TEST_F(FaceControllerTest, FaceFitsTheBottleKind) {
  struct Entry {
    int index;
    float scale, y;
  };
  struct Case {
    const char* tag;
    float wholeY, wholeScale;
    std::vector<Entry> entries;
  };
  // Entries listed with scale 1 and y 0 must stay unadjusted for that kind: a soda body shrinks
  // entry 14 to 0.925 but leaves entry 5 alone. The plain "bottle" tag is the case without any
  // adjustment.
  const Case cases[] = {
      {"sodabody", 0, 1, {{14, 0.925f, 0}, {5, 1, 0}}},
      {"energybody", 0, 1, {{14, 0.925f, 0}}},
      {"spraybody", 0, 1, {{14, 0.925f, 0}, {8, 1, 0}}},
      {"winebody", 0, 1.3f, {{5, 1, 0}, {14, 1, 0}}},
      {"milkbody",
       0.4f,
       1.25f,
       {{5, 1.15f, 0.05f}, {8, 1.124f, 0.38f}, {11, 1, -0.15f}, {14, 0.975f, -0.1f}}},
      {"cokebody", 0.7f, 1.15f, {{5, 1.25f, 0}, {8, 1.23f, 0.6f}, {14, 1.074f, 0}, {11, 1, 0}}},
      {"bottle", 0, 1, {{5, 1, 0}, {8, 1, 0}, {11, 1, 0}, {14, 1, 0}}},
  };
  for (const Case& c : cases) {
    FaceController* f = FaceUnder(c.tag);
    const engine::Transform& whole = f->transform();
    EXPECT_FLOAT_EQ(whole.localPosition().y, c.wholeY) << c.tag;
    EXPECT_FLOAT_EQ(whole.localPosition().x, 0) << c.tag;
    EXPECT_FLOAT_EQ(whole.localScale().x, c.wholeScale) << c.tag;
    EXPECT_FLOAT_EQ(whole.localScale().y, c.wholeScale) << c.tag;
    EXPECT_FLOAT_EQ(whole.localScale().z, 1) << c.tag;
    for (const Entry& e : c.entries) {
      const engine::Transform& t = f->_listFaceAnimation[e.index]->transform();
      EXPECT_FLOAT_EQ(t.localScale().x, e.scale) << c.tag << " entry " << e.index;
      EXPECT_FLOAT_EQ(t.localScale().y, e.scale) << c.tag << " entry " << e.index;
      EXPECT_FLOAT_EQ(t.localPosition().y, e.y) << c.tag << " entry " << e.index;
    }
    // The tag becomes a std::string first because comparing two char pointers would compare
    // addresses. A kind without adjustments reports an empty fitted tag.
    EXPECT_EQ(f->fittedTag(), std::string(c.tag) == "bottle" ? "" : c.tag);
  }
}

}  // namespace
}  // namespace capshot
