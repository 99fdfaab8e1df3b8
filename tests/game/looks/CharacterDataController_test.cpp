/*
 * Tests how the player's saved looks are combined with the item catalogue and kept in the
 * preferences. The first group calls Merge directly on built catalogues and saves; the rest start
 * a controller in a game world, which reads the catalogue from a streaming folder and the save
 * from the preferences store. The derived fixtures differ in the folder they hand to the base, so
 * one start path meets missing, malformed and small catalogues. A test that prepares a save must
 * store it before StartController, because loading happens during that call.
 */
#include "game/looks/CharacterDataController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/json/RecordText.h"
#include "engine/store/Storage.h"
#include "game/core/OfflineData.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

namespace {

using namespace capshot;
using Controller = CharacterDataController;

// Written as a literal, so the tests that seed or read this key fail if the controller stores its
// record under another name.
const std::string kSaveKey = "CHARACTER_SAVE_DATA";
// Takes the first unreadable save; the next one goes to the same name with "2" added, so the first
// copy survives.
const std::string kBackupKey = "CHARACTER_SAVE_DATA_backup";

// The store beneath OfflineData, for tests that need a value that is not text or that ask whether
// a key exists.
engine::PreferencesStore& Prefs() { return engine::Storage::Instance().prefs; }

// A catalogue whose entry i costs 100 * (i + 1) and has tier i % 4.
ItemConfigData Catalogue(int faces, int colors, int themes) {
  ItemConfigData c;
  for (int i = 0; i < faces; ++i) {
    FaceData f;
    f.itemID = i;
    f.price = 100 * (i + 1);
    f.type = i % 4;
    c.faces.push_back(f);
  }
  for (int i = 0; i < colors; ++i) {
    ColorData col;
    col.itemID = i;
    col.price = 100 * (i + 1);
    col.type = i % 4;
    col.color = "#0000" + std::string(i < 16 ? "0" : "") + std::to_string(i);
    col.color1 = i % 2 ? "#ffffff" : "";
    c.colors.push_back(col);
  }
  for (int i = 0; i < themes; ++i) {
    ThemeDataSaving t;
    t.themeID = i;
    // Themes have a price rule of their own: theme 0 costs 0, theme 2 costs 100 and theme 10 costs
    // 500.
    t.price = 50 * i;
    c.themes.push_back(t);
  }
  return c;
}

// A save made by an older release: owned flags set on some entries, prices and tiers of its time.
CharacterData OldSave(int faces, int colors, int themes, int bottles) {
  // Merging without a save gives a complete first-run record, so the loops below need to change
  // just the members that should look old.
  CharacterData saved = Controller::Merge(std::nullopt, Catalogue(faces, colors, themes));
  for (FaceData& f : saved.listFace) {
    // Catalogue prices are multiples of 100, so a 7 after a merge proves that the saved price was
    // kept, and anything else that it was replaced.
    f.price = 7;
    f.type = 0;
    // Faces 0, 3, 6 and so on are owned and face 3 alone is in use, a pattern the tests can
    // recompute from the index.
    f.unlock = f.itemID % 3 == 0;
    f.isUse = f.itemID == 3;
  }
  for (ColorData& c : saved.listColor) {
    c.price = 7;
    // A colour Catalogue cannot produce, which marks an entry the merge left alone.
    c.color = "#abcdef";
    c.unlock = c.itemID % 2 == 0;
  }
  // A first-run record has 14 bottles, so 12 cuts off the last two and 16 adds two default-built
  // records.
  saved.listBottleData.resize(static_cast<size_t>(bottles));
  return saved;
}

TEST(CharacterDataMergeTest, FirstRunDressesFourteenBottles) {
  CharacterData d = Controller::Merge(std::nullopt, Catalogue(20, 15, 11));
  EXPECT_EQ(d.listFace.size(), 20u);
  EXPECT_EQ(d.listColor.size(), 15u);
  EXPECT_EQ(d.listTheme.size(), 11u);
  ASSERT_EQ(d.listBottleData.size(), 14u);
  // The type follows a fixed order, not the position plus one: position 3 holds 8, position 4
  // holds 7, and positions 7 to 9 hold 1 to 3. From position 10 on it is the position plus one.
  const int expectedTypes[] = {4, 5, 6, 8, 7, 9, 10, 1, 2, 3, 11, 12, 13, 14};
  for (int i = 0; i < 14; ++i) {
    const BottleSaveData& b = d.listBottleData[static_cast<size_t>(i)];
    EXPECT_EQ(b.bottleID, i);
    EXPECT_EQ(b.faceData.itemID, 0);
    EXPECT_EQ(b.colorData.itemID, i);
    EXPECT_EQ(b.bottleType, expectedTypes[i]);
  }
  EXPECT_EQ(d.listBottleData[3].bottleType, 8);
  EXPECT_EQ(d.listBottleData[7].bottleType, 1);
}

TEST(CharacterDataMergeTest, FirstRunWithAShortPaletteUsesTheDefaultColour) {
  // Three colours serve bottles 0 to 2. Bottle 3 has no colour at its position and gets a
  // default-built one, white with a price of 200, instead of reading past the list.
  CharacterData d = Controller::Merge(std::nullopt, Catalogue(2, 3, 0));
  EXPECT_EQ(d.listBottleData[2].colorData.itemID, 2);
  EXPECT_EQ(d.listBottleData[3].colorData.color, "#ffffff");
  EXPECT_EQ(d.listBottleData[3].colorData.price, 200);
}

TEST(CharacterDataMergeTest, MoreFacesInTheCatalogueRefreshAndAppend) {
  // The save has 18 faces against 20, so the first 18 are refreshed and two are appended. Both
  // sides have 15 colours, and the saved colours are still refreshed, so a refresh does not need
  // new entries.
  CharacterData d = Controller::Merge(OldSave(18, 15, 11, 14), Catalogue(20, 15, 11));
  ASSERT_EQ(d.listFace.size(), 20u);
  for (int j = 0; j < 18; ++j) {
    const FaceData& f = d.listFace[static_cast<size_t>(j)];
    EXPECT_EQ(f.unlock, j % 3 == 0) << j;  // ownership stays
    EXPECT_EQ(f.isUse, j == 3) << j;
    EXPECT_EQ(f.price, 100 * (j + 1)) << j;  // price and tier from the catalogue
    EXPECT_EQ(f.type, j % 4) << j;
  }
  EXPECT_EQ(d.listFace[18].itemID, 18);
  // Entry 19 costs 100 * (19 + 1) = 2000, and being new it is not owned.
  EXPECT_EQ(d.listFace[19].price, 2000);
  EXPECT_FALSE(d.listFace[19].unlock);
  // Colours are refreshed under the same rule, colours included.
  for (int j = 0; j < 15; ++j) {
    const ColorData& c = d.listColor[static_cast<size_t>(j)];
    EXPECT_EQ(c.unlock, j % 2 == 0);
    EXPECT_EQ(c.price, 100 * (j + 1));
    EXPECT_NE(c.color, "#abcdef");
    EXPECT_EQ(c.color1, j % 2 ? "#ffffff" : "");
  }
}

TEST(CharacterDataMergeTest, FewerFacesInTheCatalogueChangeNothing) {
  // The catalogue is shorter than the save, 18 faces against 20 and 12 colours against 15. Nothing
  // is removed, and even the entries present on both sides keep their saved price and colour.
  CharacterData d = Controller::Merge(OldSave(20, 15, 11, 14), Catalogue(18, 12, 11));
  ASSERT_EQ(d.listFace.size(), 20u);
  for (const FaceData& f : d.listFace) EXPECT_EQ(f.price, 7);
  ASSERT_EQ(d.listColor.size(), 15u);
  for (const ColorData& c : d.listColor) EXPECT_EQ(c.color, "#abcdef");
}

TEST(CharacterDataMergeTest, MissingBottleRecordsAreAppended) {
  CharacterData saved = OldSave(20, 15, 11, 12);
  CharacterData d = Controller::Merge(saved, Catalogue(20, 15, 11));
  ASSERT_EQ(d.listBottleData.size(), 14u);
  // An appended record keeps the default id of -1, while its type and colour are filled in from
  // its position.
  EXPECT_EQ(d.listBottleData[12].bottleID, -1);
  EXPECT_EQ(d.listBottleData[13].bottleID, -1);
  EXPECT_EQ(d.listBottleData[12].bottleType, 13);
  EXPECT_EQ(d.listBottleData[13].bottleType, 14);
  EXPECT_EQ(d.listBottleData[12].colorData.itemID, 12);  // the colour at its position
  EXPECT_EQ(d.listBottleData[13].faceData.price, 200);   // a default face
}

TEST(CharacterDataMergeTest, BottleTypesComeFromThePosition) {
  CharacterData saved = OldSave(3, 3, 0, 16);
  // No position yields 99, so any type that is right afterwards was rewritten by the merge and not
  // taken from the save.
  for (BottleSaveData& b : saved.listBottleData) b.bottleType = 99;
  CharacterData d = Controller::Merge(saved, Catalogue(3, 3, 0));
  EXPECT_EQ(d.listBottleData[0].bottleType, 4);
  EXPECT_EQ(d.listBottleData[9].bottleType, 3);
  // Past the 14 bottles of a first run the type is still the position plus one, so 14 gives 15 and
  // 15 gives 16.
  EXPECT_EQ(d.listBottleData[14].bottleType, 15);
  EXPECT_EQ(d.listBottleData[15].bottleType, 16);
}

TEST(CharacterDataMergeTest, NewThemesArriveAndOwnedOnesStay) {
  CharacterData saved = OldSave(3, 3, 5, 14);
  saved.listTheme[2].unlock = true;
  // The catalogue price of theme 2 is 100, so a 1 after the merge shows that saved themes are not
  // refreshed the way faces and colours are.
  saved.listTheme[2].price = 1;
  CharacterData d = Controller::Merge(saved, Catalogue(3, 3, 11));
  ASSERT_EQ(d.listTheme.size(), 11u);
  EXPECT_TRUE(d.listTheme[2].unlock);
  EXPECT_EQ(d.listTheme[2].price, 1);  // themes are kept as saved
  EXPECT_EQ(d.listTheme[10].themeID, 10);
}

// Owns the game world and the log capture. Members are built in the order they are declared, so
// the capture covers what is logged once the world exists.
class CharacterDataControllerTest : public ::testing::Test {
 protected:
  // The default argument is needed because TEST_F builds the fixture without arguments; derived
  // fixtures pass their own folder.
  explicit CharacterDataControllerTest(std::string streaming = std::string(CAPSHOT_SOURCE_DIR) +
                                                               "/assets/streaming")
      : game(std::move(streaming)) {}

  // Starts a controller, or restarts it: an existing instance is destroyed and a frame is run
  // before the new one is created. Pointers from an earlier call must not be used afterwards.
  Controller* StartController() {
    if (Controller* old = Controller::Instance()) {
      game->scene().Destroy(&old->gameObject());
      game->RunFrame(1.0 / 60);
    }
    Controller* c = game->scene().CreateObject("CharacterDataController")->AddComponent<Controller>();
    // A fatal ASSERT cannot be used in a function that returns a value, so a load that never
    // finishes is recorded as a failure after 5 seconds and the controller is still returned.
    EXPECT_TRUE(game->RunUntil([c] { return c->loadingComplete; }, 5.0));
    return c;
  }
  // Writes to the store without going through a controller, so a running one sees the record when
  // LoadData is called or a new controller starts.
  void Save(const CharacterData& data) {
    OfflineData::SetString(kSaveKey, engine::json::Write(data, "CharacterData"));
  }

  test::GameWorld game;
  test::LogCapture log;
};

TEST_F(CharacterDataControllerTest, FirstRunLoadsTheShippedCatalogueAndSaves) {
  Controller* c = StartController();
  EXPECT_TRUE(c->CatalogueRead());
  EXPECT_EQ(c->GetFaces().size(), 24u);
  EXPECT_EQ(c->GetThemes().size(), 11u);
  const std::string saved = OfflineData::GetString(kSaveKey);
  // Searching backwards from position 0 can match at the very start alone, which makes this a
  // prefix test. It pins the member order and number format of the saved text through the first
  // bottle.
  EXPECT_EQ(
      saved.rfind(
          "{\"currentThemeId\":0,\"listBottleData\":[{\"bottleColor\":{\"r\":0.0,\"g\":1.0,\"b\":0.0,"
          "\"a\":1.0},\"faceData\":{\"itemID\":0,\"unlock\":true,\"price\":0,\"isUse\":true,\"type\":0},"
          "\"colorData\":{\"itemID\":0,\"unlock\":true,\"price\":0,\"isUse\":true,\"type\":0,"
          "\"color\":\"#ffffff\",\"color1\":\"\"},\"faceID\":0,\"bottleID\":0,\"bottleType\":4},",
          0),
      0u)
      << saved;
  EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST_F(CharacterDataControllerTest, ChoicesSurviveARestartAsSeparateCopies) {
  Controller* c = StartController();
  FaceData face = c->GetFaces()[5];
  face.unlock = face.isUse = true;
  // The lists are returned by reference, so this assignment changes the controller's own entry;
  // the bottle is given its face separately on the next line.
  c->GetFaces()[5] = face;
  c->SetFaceForBottleID(face, 2);
  c->SetColorForBottleID(c->GetColors()[20], 2);
  ASSERT_TRUE(c->UnlockTheme(3));
  c->SetCurrentThemeID(3);
  c->SaveData();

  game.ReopenPreferences();
  // The restart destroys the first controller, so c has to be assigned again before it is used.
  c = StartController();
  EXPECT_TRUE(c->GetFaces()[5].unlock);
  EXPECT_EQ(c->GetBottleById(2).faceData.itemID, 5);
  EXPECT_EQ(c->GetBottleById(2).colorData.itemID, 20);
  EXPECT_EQ(c->CurrentThemeID(), 3);
  EXPECT_TRUE(c->GetCurrentTheme()->unlock);
  c->GetFaces()[5].price = 1;  // the bottle holds its own copy
  EXPECT_NE(c->GetBottleById(2).faceData.price, 1);
}

TEST_F(CharacterDataControllerTest, LookUps) {
  Controller* c = StartController();
  // Type 3 sits at position 9 of the fixed order, hence bottle 9.
  EXPECT_EQ(c->GetBottleByType(3).bottleID, 9);
  // Comparing addresses shows that the result refers to the stored record, so a caller's edits
  // reach the data that is saved.
  EXPECT_EQ(&c->GetBottleByType(3), &c->characterData->listBottleData[9]);
  EXPECT_EQ(c->GetBottleByType().bottleID, 7);  // kind 1 by default
  EXPECT_EQ(c->GetBottleByType(42).bottleID, -1);
  EXPECT_EQ(c->GetBottleById(14).bottleID, -1);
  EXPECT_EQ(c->GetBottleById(-1).bottleID, -1);
  // A fallback record shared between calls without a reset would keep this 5, and the next failed
  // look-up would pass for bottle 5.
  c->GetBottleById(99).bottleID = 5;  // a default record is not stored
  EXPECT_EQ(c->GetBottleById(99).bottleID, -1);
  EXPECT_EQ(c->characterData->listBottleData.size(), 14u);

  EXPECT_EQ(c->GetTheme(-1), nullptr);
  EXPECT_EQ(c->GetTheme(static_cast<int>(c->GetThemes().size())), nullptr);
  EXPECT_EQ(c->GetTheme(0), &c->GetThemes()[0]);
  // There are 11 themes with ids 0 to 10, so 11 is the first one past the end.
  EXPECT_FALSE(c->UnlockTheme(11));

  // The stored text is compared as a whole, so neither a changed bottle nor a save in another form
  // would go unnoticed.
  const std::string before = OfflineData::GetString(kSaveKey);
  c->SetFaceForBottleID(c->GetFaces()[1], 14);  // past the end: nothing
  c->SetColorForBottleID(c->GetColors()[1], -1);
  EXPECT_EQ(OfflineData::GetString(kSaveKey), before);
}

TEST_F(CharacterDataControllerTest, LowPriceToBuyAndUnlockAll) {
  Controller* c = StartController();
  // Owning everything first leaves the prices set below as the sole candidates for the lowest
  // price.
  for (FaceData& f : c->GetFaces()) f.unlock = true;
  for (ColorData& col : c->GetColors()) col.unlock = true;
  EXPECT_TRUE(c->IsUnlockAll());
  EXPECT_EQ(c->GetLowPriceToBuy(), 1000);  // nothing left
  c->GetFaces()[3].unlock = false;
  c->GetFaces()[3].price = 1500;
  c->GetColors()[4].unlock = false;
  c->GetColors()[4].price = 2500;
  EXPECT_FALSE(c->IsUnlockAll());
  // The cheapest locked item costs 1500, but the result is capped at 1000. Once colour 6 is locked
  // at 300, the price falls below the cap and is returned as it is.
  EXPECT_EQ(c->GetLowPriceToBuy(), 1000);  // never above 1000
  c->GetColors()[6].unlock = false;
  c->GetColors()[6].price = 300;
  EXPECT_EQ(c->GetLowPriceToBuy(), 300);
  for (ThemeDataSaving& t : c->GetThemes()) t.unlock = false;
  // Faces and colours are all owned again while the themes have just been locked, so a true result
  // shows that themes are left out.
  c->GetColors()[4].unlock = c->GetColors()[6].unlock = c->GetFaces()[3].unlock = true;
  EXPECT_TRUE(c->IsUnlockAll());  // themes do not count
}

TEST_F(CharacterDataControllerTest, LoadsThroughTheUrlFormOfTheFolder) {
  // Must be set before StartController, which reads the folder. The content is the same as with
  // the plain path, so the same 24 faces are expected.
  engine::Storage::Instance().folders.SetStreamingAssetsPath(
      engine::DataFolders::ToFileUrl(std::string(CAPSHOT_SOURCE_DIR) + "/assets/streaming"));
  Controller* c = StartController();
  EXPECT_TRUE(c->CatalogueRead());
  EXPECT_EQ(c->GetFaces().size(), 24u);
}

TEST_F(CharacterDataControllerTest, CorruptSaveIsKeptAsideAndTheGameGoesOn) {
  // Cut off inside the first face, so the text as a whole is not valid JSON.
  const std::string corrupt = "{\"currentThemeId\":2,\"listFace\":[{\"itemID\":0,";
  OfflineData::SetString(kSaveKey, corrupt);
  Controller* c = StartController();
  EXPECT_TRUE(log.ContainsError("saved looks are unreadable"));
  EXPECT_EQ(OfflineData::GetString(kBackupKey), corrupt);
  EXPECT_EQ(c->GetFaces().size(), 24u);  // as on a first run
  EXPECT_EQ(c->characterData->listBottleData.size(), 14u);
  // The stored record is readable again after the start, so the next start does not meet the same
  // damage.
  EXPECT_TRUE(engine::json::Parse<CharacterData>(OfflineData::GetString(kSaveKey), "save").has_value());

  // Another corruption later does not replace the first copy.
  OfflineData::SetString(kSaveKey, "not json at all");
  StartController();
  EXPECT_EQ(OfflineData::GetString(kBackupKey), corrupt);
  EXPECT_EQ(OfflineData::GetString(kBackupKey + "2"), "not json at all");
}

TEST_F(CharacterDataControllerTest, PartlyUnreadableSaveKeepsTheRestAndACopy) {
  CharacterData saved = Controller::Merge(std::nullopt, Catalogue(24, 26, 11));
  // The owned face lies behind the damaged spot, so it would be lost if reading stopped at the
  // first bad entry.
  saved.listFace[4].unlock = true;
  std::string text = engine::json::Write(saved, "save");
  // One bad face entry in the middle of an otherwise good record.
  const std::string from = "{\"itemID\":2,";
  // The search begins at the face list because bottle records hold items too: the colour of bottle
  // 2 also begins with itemID 2 and comes earlier in the text.
  const size_t at = text.find(from, text.find("\"listFace\""));
  ASSERT_NE(at, std::string::npos);
  // Puts a string where a face object is expected. The text stays valid JSON, so this is a single
  // bad entry and not an unreadable save.
  text.replace(at, from.size(), "\"broken\",{\"itemID\":2,");
  OfflineData::SetString(kSaveKey, text);
  Controller* c = StartController();
  EXPECT_EQ(OfflineData::GetString(kBackupKey), text);
  EXPECT_EQ(c->GetFaces().size(), 24u);
  bool fourOwned = false;
  // Looks for the id and not the index, as dropping the bad entry could shift positions.
  for (const FaceData& f : c->GetFaces()) fourOwned |= f.itemID == 4 && f.unlock;
  EXPECT_TRUE(fourOwned);
}

TEST_F(CharacterDataControllerTest, SaveOfAnotherTypeIsKeptAside) {
  // Stores a number where text is expected; it must reach the backup as the text "7" and not be
  // lost.
  Prefs().SetInt(kSaveKey, 7);
  Controller* c = StartController();
  EXPECT_EQ(OfflineData::GetString(kBackupKey), "7");
  EXPECT_EQ(c->GetFaces().size(), 24u);
}

TEST_F(CharacterDataControllerTest, LoadDataRunsTheMergeAgain) {
  Controller* c = StartController();
  CharacterData other = Controller::Merge(std::nullopt, Catalogue(2, 2, 2));
  other.currentThemeId = 1;
  Save(other);
  // No frame runs between this call and the checks, so the merge has to be complete when LoadData
  // returns.
  c->LoadData();
  EXPECT_EQ(c->CurrentThemeID(), 1);
  EXPECT_EQ(c->GetFaces().size(), 24u);  // the catalogue's faces were appended
  EXPECT_TRUE(c->loadingComplete);
}

class MissingCatalogueTest : public CharacterDataControllerTest {
 protected:
  MissingCatalogueTest() : CharacterDataControllerTest(std::string(CAPSHOT_FIXTURES_DIR) + "/looks/none") {}
};

TEST_F(MissingCatalogueTest, FinishesWithAnEmptyCatalogue) {
  Controller* c = StartController();
  EXPECT_TRUE(c->loadingComplete);
  EXPECT_FALSE(c->CatalogueRead());
  EXPECT_TRUE(log.Contains("File not exists --------"));
  EXPECT_TRUE(log.ContainsError("itemdata.txt is missing"));
  EXPECT_TRUE(c->GetFaces().empty());
  EXPECT_EQ(c->characterData->listBottleData.size(), 14u);
  // Bottle types come from the position, so this look-up works without any catalogue.
  EXPECT_EQ(c->GetBottleByType(3).bottleID, 9);
  // A record made of nothing is never written, so the next start begins afresh.
  c->SetCurrentThemeID(1);
  c->SaveData();
  EXPECT_FALSE(Prefs().HasKey(kSaveKey));
}

TEST_F(MissingCatalogueTest, NeverOverwritesTheSavedLooks) {
  CharacterData saved = Controller::Merge(std::nullopt, Catalogue(24, 26, 11));
  saved.listFace[7].unlock = true;
  Save(saved);
  const std::string before = OfflineData::GetString(kSaveKey);
  Controller* c = StartController();
  // The start alone must leave the stored text identical, since a record rebuilt from an empty
  // catalogue could drop what the player owns.
  EXPECT_EQ(OfflineData::GetString(kSaveKey), before);
  ASSERT_EQ(c->GetFaces().size(), 24u);
  EXPECT_TRUE(c->GetFaces()[7].unlock);
  EXPECT_EQ(c->GetFaces()[7].price, saved.listFace[7].price);
  // A choice made in this run saves everything the player held.
  c->SetFaceForBottleID(c->GetFaces()[7], 0);
  // Read back from the store and not from the controller, which shows that the setter saves by
  // itself; SaveData is not called here.
  CharacterData after = *engine::json::Parse<CharacterData>(OfflineData::GetString(kSaveKey), "save");
  EXPECT_EQ(after.listFace.size(), 24u);
  EXPECT_EQ(after.listColor.size(), 26u);
  EXPECT_EQ(after.listTheme.size(), 11u);
  EXPECT_EQ(after.listBottleData[0].faceData.itemID, 7);
}

TEST_F(MissingCatalogueTest, MissingBehindAUrlAlsoFinishes) {
  // The same empty folder given as a URL is reported with a different error, but loading must
  // still complete or the game would wait forever.
  engine::Storage::Instance().folders.SetStreamingAssetsPath(
      engine::DataFolders::ToFileUrl(std::string(CAPSHOT_FIXTURES_DIR) + "/looks/none"));
  Controller* c = StartController();
  EXPECT_TRUE(c->loadingComplete);
  EXPECT_TRUE(log.ContainsError("Cannot fetch the item catalogue"));
  EXPECT_TRUE(c->GetFaces().empty());
}

class MalformedCatalogueTest : public CharacterDataControllerTest {
 protected:
  MalformedCatalogueTest()
      : CharacterDataControllerTest(std::string(CAPSHOT_FIXTURES_DIR) + "/looks/malformed") {}
};

TEST_F(MalformedCatalogueTest, IsLoggedAndTheSaveIsKept) {
  CharacterData saved = Controller::Merge(std::nullopt, Catalogue(3, 3, 2));
  Save(saved);
  const std::string before = OfflineData::GetString(kSaveKey);
  Controller* c = StartController();
  EXPECT_TRUE(log.ContainsError("not a JSON object"));
  EXPECT_TRUE(c->loadingComplete);
  EXPECT_EQ(c->GetFaces().size(), 3u);
  // A catalogue that cannot be read must not cause a rewrite of the save, just as with a missing
  // one.
  EXPECT_EQ(OfflineData::GetString(kSaveKey), before);
}

class SmallCatalogueTest : public CharacterDataControllerTest {
 protected:
  SmallCatalogueTest() : CharacterDataControllerTest(std::string(CAPSHOT_FIXTURES_DIR) + "/looks/small") {}
};

TEST_F(SmallCatalogueTest, MissingMembersKeepTheirDefaults) {
  Controller* c = StartController();
  ASSERT_EQ(c->GetColors().size(), 3u);
  EXPECT_EQ(c->GetColors()[2].color, "#ffffff");
  EXPECT_FALSE(c->GetColors()[2].unlock);
  // Bottle 1 takes the colour at position 1, whose second colour is set in this catalogue.
  EXPECT_EQ(c->GetBottleById(1).colorData.color1, "#0000ff");
  EXPECT_EQ(c->GetBottleById(5).colorData.price, 200);  // past the palette: the default colour
  // The cheapest item not yet owned costs 250, below the cap of 1000, so it is returned unchanged.
  EXPECT_EQ(c->GetLowPriceToBuy(), 250);
  EXPECT_EQ(log.ErrorCount(), 0u);
}

}  // namespace
