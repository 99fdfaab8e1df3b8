/*
 * Checks how a face is built in two stages. Building the template creates a controller with 24
 * bare entries in id order; the eight drawings of an entry are added only when EntryWithParts or
 * UpdateFace first asks for it. The art list read from disk supplies the tags and is filled up to
 * 24 entries when the file is missing or malformed. The sorting order is kept for later drawings,
 * so it applies to entries drawn before and after it is set.
 */
#include "game/templates/FaceTemplates.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "game/looks/FaceController.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace capshot {
namespace {

class FaceTemplatesTest : public ::testing::Test {
 protected:
  // The art library is one shared instance, so its root is set for each test here instead of
  // relying on what an earlier test left.
  FaceTemplatesTest() {
    engine::ArtLibrary::Instance().SetRoot(std::string(CAPSHOT_SOURCE_DIR) + "/assets/art");
  }
  engine::World world;
};

TEST_F(FaceTemplatesTest, OneFacePerCatalogueFaceWithEveryPart) {
  FaceTemplates::Register(world);
  ASSERT_TRUE(world.templates().Has("face"));
  engine::GameObject* holder = world.scene().CreateObject("eye");
  engine::GameObject* root = world.Instantiate("face", holder);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->parent(), holder);
  auto* controller = root->GetComponent<FaceController>();
  ASSERT_NE(controller, nullptr);
  ASSERT_EQ(controller->_listFaceAnimation.size(), 24u);

  // The names serve twice: as the expected child order under the face object and as the key
  // PartArt turns into an art name.
  const std::vector<std::string> order = {"eye_open",   "eye_sad",    "iris",        "eye_happy",
                                          "eye_closed", "mouth_idle", "mouth_happy", "mouth_sad"};
  // This loop has to run before the next one, because EntryWithParts adds children to the entries
  // and they could no longer be seen bare.
  for (int id = 0; id < 24; ++id) {
    ASSERT_NE(controller->_listFaceAnimation[id].get(), nullptr);
    EXPECT_TRUE(controller->_listFaceAnimation[id]->gameObject().children().empty()) << id;
  }
  for (int id = 0; id < 24; ++id) {
    FaceAnimation* a = controller->EntryWithParts(id);
    ASSERT_EQ(a, controller->_listFaceAnimation[id].get());
    // Making the drawings must not show the entry: it stays inactive until a face is chosen.
    EXPECT_FALSE(a->gameObject().activeSelf()) << id;
    ASSERT_TRUE(a->face);
    ASSERT_TRUE(a->iris);
    EXPECT_EQ(a->eyeIris.get(), a->iris.get());
    const auto& parts = a->face->children();
    ASSERT_EQ(parts.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
      engine::GameObject* part = parts[i];
      EXPECT_EQ(part->name(), order[i]) << id;
      auto* sprite = part->GetComponent<engine::SpriteRenderer>();
      ASSERT_NE(sprite, nullptr);
      EXPECT_EQ(sprite->sprite().name(), FaceTemplates::PartArt(id, order[i]));
      EXPECT_TRUE(engine::ArtLibrary::Instance().Exists(sprite->sprite().name())) << sprite->sprite().name();
      EXPECT_FLOAT_EQ(sprite->size().x, FaceTemplates::kFaceWidth);
      EXPECT_FLOAT_EQ(sprite->size().y, FaceTemplates::kFaceHeight);
      EXPECT_EQ(sprite->sortingOrder(), FaceTemplates::kDefaultSortingOrder);
    }
    // Wired to the right drawings, starting on the idle look.
    EXPECT_EQ(a->eyeOpen->name(), "eye_open");
    EXPECT_EQ(a->eyeClose->name(), "eye_closed");
    EXPECT_EQ(a->eyeHappy->name(), "eye_happy");
    EXPECT_EQ(a->eyeSad->name(), "eye_sad");
    EXPECT_EQ(a->mouthIdle->name(), "mouth_idle");
    EXPECT_EQ(a->mouthHappy->name(), "mouth_happy");
    EXPECT_EQ(a->mouthSad->name(), "mouth_sad");
    EXPECT_TRUE(a->eyeOpen->activeSelf());
    EXPECT_TRUE(a->mouthIdle->activeSelf());
    EXPECT_FALSE(a->eyeClose->activeSelf());
    EXPECT_FALSE(a->mouthSad->activeSelf());
  }
}

TEST_F(FaceTemplatesTest, InstantiateHangsTheFaceOnItsHolder) {
  engine::GameObject* bottle = world.scene().CreateObject("wine");
  // The bottle and holder stand away from the origin, so a face that kept a world position of zero
  // would show a non-zero local position below.
  bottle->transform().SetPosition({3, -2, 0});
  engine::GameObject* holder = world.scene().CreateObject("eye", bottle);
  holder->transform().SetLocalPosition({0, -0.5f, 0});
  // Nothing is registered at this point; Instantiate has to register the template itself on first
  // use.
  EXPECT_FALSE(world.templates().Has(FaceTemplates::kTemplateName));
  engine::GameObject* face = FaceTemplates::Instantiate(world, holder);
  ASSERT_NE(face, nullptr);
  EXPECT_TRUE(world.templates().Has(FaceTemplates::kTemplateName));
  EXPECT_EQ(face->parent(), holder);
  EXPECT_EQ(face->transform().localPosition(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(FaceTemplates::Instantiate(world, nullptr), nullptr);
}

TEST_F(FaceTemplatesTest, SpecialFacesCarryTheirTags) {
  engine::GameObject* root = FaceTemplates::Build(world.scene(), nullptr, FaceTemplates::ReadFaceArt());
  auto* c = root->GetComponent<FaceController>();
  const std::pair<int, const char*> tags[] = {
      {11, "eyepatch"}, {12, "thickbeard"}, {13, "reindeer"}, {14, "unicorn"}, {0, ""}, {23, ""}};
  // The tags are read without EntryWithParts, so they must be set on the bare entries at build
  // time.
  for (const auto& [id, tag] : tags) EXPECT_EQ(c->_listFaceAnimation[id]->gameObject().tag(), tag) << id;
  EXPECT_EQ(c->_listFaceAnimation[3]->gameObject().name(), "face_03");
}

TEST_F(FaceTemplatesTest, MissingOrBrokenFaceListStillBuildsEveryFace) {
  test::TempDir dir;
  // The text lacks its closing brace, so it does not parse. The unnamed stream is destroyed at the
  // end of the statement, which closes the file before it is read.
  std::ofstream(dir.File("broken.json"))
      << "{\"faces\": [{\"id\": 99, \"tag\": \"x\"}, {\"id\": 2, \"tag\": 5}]";
  std::ofstream(dir.File("odd.json")) << R"({"faces": [{"id": 99, "tag": "x"}, {"id": 2, "tag": "cat"}, 7]})";
  {
    // The capture lives only in this block, so the error looked for must come from this read.
    test::LogCapture log;
    const auto faces = FaceTemplates::ReadFaceArt(dir.File("none.json"));
    EXPECT_EQ(faces.size(), 24u);
    EXPECT_TRUE(log.ContainsError("none.json"));
  }
  {
    test::LogCapture log;
    const auto faces = FaceTemplates::ReadFaceArt(dir.File("broken.json"));
    EXPECT_EQ(faces.size(), 24u);
    EXPECT_TRUE(log.ContainsError("broken.json"));
  }
  const auto faces = FaceTemplates::ReadFaceArt(dir.File("odd.json"));
  ASSERT_EQ(faces.size(), 24u);
  // Id 99 is outside 0 to 23 and the last item is no object, yet the valid entry between them is
  // still used: bad items are dropped, not the whole file.
  EXPECT_EQ(faces[2].tag, "cat");
  for (int i = 0; i < 24; ++i) EXPECT_EQ(faces[i].id, i);

  engine::GameObject* root = FaceTemplates::Build(world.scene(), nullptr, {});
  EXPECT_EQ(root->GetComponent<FaceController>()->_listFaceAnimation.size(), 24u);
}

// A bottle shows one face: only the entry shown (or asked for) gets its drawings, once, and the other
// entries stay bare until they are shown.
TEST_F(FaceTemplatesTest, AnEntryIsDrawnOnceWhenFirstShown) {
  FaceTemplates::Register(world);
  engine::GameObject* root = world.Instantiate("face", world.scene().CreateObject("eye"));
  auto* c = root->GetComponent<FaceController>();
  // Counts sprites including those on inactive entries, so the total reads as drawings made: 0,
  // then 8 for entry 6, 16 after entry 9, and still 16 when 6 returns.
  auto parts = [&] { return root->GetComponentsInChildren<engine::SpriteRenderer>(true).size(); };
  EXPECT_EQ(parts(), 0u);
  FaceData face;
  face.itemID = 6;
  c->UpdateFace(face);
  EXPECT_EQ(parts(), 8u);
  EXPECT_TRUE(c->HasParts(6));
  EXPECT_FALSE(c->HasParts(5));
  engine::GameObject* drift = c->_listFaceAnimation[6]->face.get();
  face.itemID = 9;
  c->UpdateFace(face);
  face.itemID = 6;
  c->UpdateFace(face);
  EXPECT_EQ(parts(), 16u);
  EXPECT_EQ(c->_listFaceAnimation[6]->face.get(), drift);
  EXPECT_EQ(c->_listFaceAnimation[6]->gameObject().children().size(), 1u);
  EXPECT_TRUE(c->_listFaceAnimation[6]->gameObject().activeSelf());
  EXPECT_FALSE(c->_listFaceAnimation[9]->gameObject().activeSelf());
  // An itemID with no drawing shows entry 0, drawn then.
  face.itemID = 40;
  {
    test::LogCapture log;
    c->UpdateFace(face);
    EXPECT_TRUE(log.ContainsError("itemID 40"));
  }
  EXPECT_TRUE(c->HasParts(0));
  EXPECT_EQ(c->faceAnimation.get(), c->_listFaceAnimation[0].get());
  // Ids run from 0 to 23, so 24 is the first one past the end and gives null, while UpdateFace
  // above falls back to entry 0.
  EXPECT_EQ(c->EntryWithParts(24), nullptr);
  EXPECT_FALSE(c->HasParts(-1));
}

TEST_F(FaceTemplatesTest, SortingOrderAndHolderScale) {
  engine::GameObject* root = FaceTemplates::Build(world.scene(), nullptr, {}, 7);
  auto* c = root->GetComponent<FaceController>();
  c->EntryWithParts(0);
  c->EntryWithParts(1);
  EXPECT_EQ(root->GetComponentsInChildren<engine::SpriteRenderer>(true).size(), 16u);
  for (auto* r : root->GetComponentsInChildren<engine::SpriteRenderer>(true)) EXPECT_EQ(r->sortingOrder(), 7);
  // The new order has to reach the 16 sprites already drawn and be remembered for the 22 entries
  // drawn next, 176 sprites more, for a total of 192.
  FaceTemplates::SetSortingOrder(*root, 31);
  // The entries drawn afterwards come at the new order too.
  for (int id = 0; id < FaceTemplates::kFaceCount; ++id) c->EntryWithParts(id);
  EXPECT_EQ(root->GetComponentsInChildren<engine::SpriteRenderer>(true).size(), 24u * 8u);
  for (auto* r : root->GetComponentsInChildren<engine::SpriteRenderer>(true))
    EXPECT_EQ(r->sortingOrder(), 31);
  // wine_0's face rectangle is 84 body units wide at 100 units a scene unit.
  EXPECT_FLOAT_EQ(FaceTemplates::HolderScale(0.84f) * FaceTemplates::kFaceWidth, 0.84f);
}

}  // namespace
}  // namespace capshot
