/*
 * Tests the saved progress record over a real preferences file: first-run defaults, filling up
 * short records, keeping unreadable text aside, and the star, chapter and level pointer rules
 * built on it. A test first stores a text or leaves none, then calls Progress(), which creates the
 * level pointer and the manager and runs one frame so that the manager loads. Stored texts and the
 * level count must therefore be in place before the first Progress() call. In the records -1 stars
 * means locked, and 0 to 3 means open with that best result.
 */
#include "game/progress/GameDataManager.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/RecordText.h"
#include "engine/store/Storage.h"
#include "game/core/OfflineData.h"
#include "game/levels/LoadLevelManager.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/Define.h"
#include "game/progress/GamePopTopManager.h"
#include "game/progress/SaveGameData.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

namespace {

using namespace capshot;

// A progress world over a streaming folder whose index holds `levels` levels.
class ProgressTest : public ::testing::Test {
 protected:
  // The streaming folder has to be set first, since SetLevelCount loads the level index from it.
  void SetUp() override {
    engine::Storage::Instance().folders.SetStreamingAssetsPath(game.dir().path().string());
    SetLevelCount(3);
    CurrencySettings();
  }
  // Writes a new index and gives the load three frames to finish. The ASSERT leaves only this
  // helper, not the calling test.
  void SetLevelCount(int levels) {
    std::ofstream(game.dir().path() / "leveldata.txt") << "{\"levels\":" << levels << "}";
    LoadLevelManager::Instance()->LoadLevelData();
    game->RunFrames(3);
    ASSERT_EQ(LoadLevelManager::Instance()->GetCountLevel(), levels);
  }
  void CurrencySettings() { CurrencyManager::Instance()->privateKey = "abcdefghij01234567"; }
  // Creates the pointer only when there is none and runs no frame, so a value stored under
  // LEVEL_CURRENT_KEY before the first call is what it starts from.
  GamePopTopManager* Pointer() {
    if (!GamePopTopManager::Instance())
      game->scene().CreateObject("pointer")->AddComponent<GamePopTopManager>();
    return GamePopTopManager::Instance();
  }
  GameDataManager* Progress() {
    Pointer();
    if (!GameDataManager::Instance()) {
      game->scene().CreateObject("progress")->AddComponent<GameDataManager>();
      game->RunFrame(1.0 / 60);  // loads when it starts
    }
    return GameDataManager::Instance();
  }
  // Ends this manager, as the end of a run does, so the next Progress() loads afresh.
  void DropProgress() {
    if (GameDataManager* p = GameDataManager::Instance()) game->scene().Destroy(&p->gameObject());
    // Progress() builds a new manager only while Instance() is null, so the destruction is given a
    // frame to finish.
    game->RunFrames(1);
  }
  test::GameWorld game;
};

TEST_F(ProgressTest, FirstRunStoresDefaultRecordsAndTheStartingGems) {
  GameDataManager* p = Progress();
  // This flag marks a first run: it is true here and stays false when a stored record was found,
  // even an unreadable one.
  EXPECT_TRUE(p->moveToNextLevel);
  std::string stored = OfflineData::GetString(Define::DEFINE_SAVE_GAME_DATA);
  const std::string head =
      "{\"currentLevel\":0,\"currentLastUnlockEpisode\":0,\"currentThemeId\":0,\"listLevel\":[{\"levelID\":0,"
      "\"stars\":0},{\"levelID\":1,\"stars\":-1},{\"levelID\":2,\"stars\":-1}],\"listTheme\":[{\"themeID\":0,"
      "\"unlock\":true,\"price\":0,\"type\":0,\"color\":\"#ffffff\"},{\"themeID\":1,\"unlock\":false,"
      "\"price\":100,";
  // With start position 0, rfind can match only at index 0, which makes this a prefix check. The
  // text covers three levels, the first open with 0 stars and the others locked with -1.
  EXPECT_EQ(stored.rfind(head, 0), 0u) << stored;
  auto data = engine::json::Parse<GameData>(stored, "GameData");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->listTheme.size(), 11u);
  EXPECT_EQ(data->listTheme[3].price, 300);
  EXPECT_EQ(CurrencyManager::Instance()->GetCurrencyValue(CurrencyManager::Type::Gems), 100);
}

TEST_F(ProgressTest, UpgradeAppendsLockedRecordsAndKeepsTheStoredOnes) {
  // Five levels against two stored records: entries 0 and 1 must survive and entries 2 to 4 are
  // appended.
  SetLevelCount(5);
  OfflineData::SetString(Define::DEFINE_SAVE_GAME_DATA,
                         "{\"listLevel\":[{\"levelID\":0,\"stars\":3},{\"levelID\":1,\"stars\":1}]}");
  GameDataManager* p = Progress();
  ASSERT_EQ(p->gameData.listLevel.size(), 5u);
  EXPECT_EQ(p->gameData.listLevel[1].stars, 1);
  // An appended record carries the id -1 and not its position, unlike the numbered records of a
  // first run.
  EXPECT_EQ(p->gameData.listLevel[4].levelID, -1);
  EXPECT_EQ(p->gameData.listLevel[4].stars, -1);
  // The stored text has no theme list at all, so the whole default list of 11 is filled in.
  EXPECT_EQ(p->gameData.listTheme.size(), 11u);
  EXPECT_FALSE(p->moveToNextLevel);
}

TEST_F(ProgressTest, AnUnreadableRecordIsKeptAsideAndIsNotAFirstRun) {
  test::LogCapture log;
  // The text breaks off inside the list, as a half-written record would.
  OfflineData::SetString(Define::DEFINE_SAVE_GAME_DATA, "{\"listLevel\":[{\"levelID\":0,");
  GameDataManager* p = Progress();
  EXPECT_EQ(OfflineData::GetString(GameDataManager::BACKUP_KEY), "{\"listLevel\":[{\"levelID\":0,");
  EXPECT_TRUE(log.ContainsError("the saved progress could not be read"));
  EXPECT_FALSE(p->moveToNextLevel);
  // A first run would have given 100 gems; 0 shows that the damaged record did not count as one.
  EXPECT_EQ(CurrencyManager::Instance()->GetCurrencyValue(CurrencyManager::Type::Gems), 0);
  EXPECT_EQ(p->gameData.listLevel.size(), 3u);
  EXPECT_TRUE(p->IsLevelUnlocked(0));
}

// A stored record is read whole or not at all: any part that cannot be read keeps the original text
// aside and the run goes on as after an unreadable text, without a second starting gift.
TEST_F(ProgressTest, ARecordWithAnyUnreadablePartIsKeptAsideWhole) {
  const std::string themes =
      ",\"listTheme\":[{\"themeID\":0,\"unlock\":true,\"price\":0,\"type\":0,\"color\":\"#ffffff\"}]";
  struct Case {
    const char* why;
    std::string text;
  };
  // Several texts put the damage beside good entries. In the first case levels 0 and 2 are
  // readable with 3 and 1 stars, yet neither result may be taken over.
  const std::vector<Case> cases{
      {"an entry of the wrong type",
       "{\"listLevel\":[{\"levelID\":0,\"stars\":3},\"junk\",{\"levelID\":2,\"stars\":1}]}"},
      {"an entry without its stars",
       "{\"listLevel\":[{\"levelID\":0,\"stars\":3},{\"levelID\":1},{\"levelID\":2,\"stars\":1}]}"},
      {"an entry without its id", "{\"listLevel\":[{\"levelID\":0,\"stars\":3},{\"stars\":2}]}"},
      {"null stars", "{\"listLevel\":[{\"levelID\":0,\"stars\":null}]}"},
      {"negative stars", "{\"listLevel\":[{\"levelID\":0,\"stars\":3},{\"levelID\":1,\"stars\":-2}]}"},
      {"more than three stars", "{\"listLevel\":[{\"levelID\":0,\"stars\":4}]}"},
      {"stars of the wrong type", "{\"listLevel\":[{\"levelID\":0,\"stars\":\"three\"}]}"},
      {"a list that is not an array", "{\"listLevel\":{\"levelID\":0,\"stars\":3}}"},
      {"a theme entry of the wrong type", "{\"listLevel\":[{\"levelID\":0,\"stars\":3}],\"listTheme\":[7]}"},
      {"a theme entry without its colour",
       "{\"listLevel\":[{\"levelID\":0,\"stars\":3}],\"listTheme\":[{\"themeID\":0,\"unlock\":true,\"price\":"
       "0,\"type\":0}]}"},
      {"a chapter of the wrong type",
       "{\"currentLastUnlockEpisode\":\"two\",\"listLevel\":[{\"levelID\":0,\"stars\":3}]" + themes + "}"},
      {"bytes that are not UTF-8",
       "{\"listLevel\":[{\"levelID\":0,\"stars\":3}],\"listTheme\":[{\"color\":\"\xff\"}]}"},
      {"an object that is not a record", "[1,2,3]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The world is shared by all cases, so the backup of the previous one has to go before this
    // one can be checked under the same key.
    OfflineData::DeleteKey(GameDataManager::BACKUP_KEY);
    OfflineData::SetString(Define::DEFINE_SAVE_GAME_DATA, c.text);
    // 37 differs from both an empty purse and the starting gift of 100, so a reset or a second
    // gift would show.
    CurrencyManager::Instance()->SetValue(CurrencyManager::Type::Gems, 37);
    CurrencyManager::Instance()->Save();
    game.ReopenPreferences();  // what the next start finds in the file

    test::LogCapture log;
    GameDataManager* p = Progress();
    EXPECT_TRUE(log.ContainsError("the saved progress could not be read"));
    // Nothing of the damaged record was taken: a fresh record, only the first level open.
    ASSERT_EQ(p->gameData.listLevel.size(), 3u);
    EXPECT_EQ(p->GetLevelSavingDataById(0).stars, 0);
    EXPECT_FALSE(p->IsLevelUnlocked(1));
    EXPECT_FALSE(p->IsLevelUnlocked(2));
    // The locked records hold -1 but do not lower the sum, which is 0 here and not negative.
    EXPECT_EQ(p->TotalStars(), 0);
    EXPECT_EQ(p->CurrentLastEpisode(), 0);
    EXPECT_FALSE(p->moveToNextLevel);
    EXPECT_EQ(CurrencyManager::Instance()->GetCurrencyValue(CurrencyManager::Type::Gems), 37);

    game.ReopenPreferences();
    EXPECT_EQ(OfflineData::GetString(GameDataManager::BACKUP_KEY), c.text);  // byte for byte
    // The fresh record must also have replaced the damaged text in the file, so that the next
    // start reads it without trouble.
    std::optional<GameData> saved =
        engine::json::Parse<GameData>(OfflineData::GetString(Define::DEFINE_SAVE_GAME_DATA), "GameData");
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->listLevel.size(), 3u);
    EXPECT_EQ(saved->listLevel[0].stars, 0);
    EXPECT_EQ(saved->listLevel[1].stars, -1);
    DropProgress();
  }
}

TEST_F(ProgressTest, AWholeRecordIsTakenAsItStandsAndNothingIsKeptAside) {
  struct Case {
    const char* why;
    std::string text;
    std::vector<int> stars;
  };
  // Lists shorter than three are filled up with locked records, so {2, 0} becomes {2, 0, -1}. With
  // no list at all even level 0 comes out as -1, since only missing or unreadable progress gets
  // the fresh record that opens it.
  const std::vector<Case> cases{
      {"every entry readable",
       "{\"listLevel\":[{\"levelID\":0,\"stars\":3},{\"levelID\":1,\"stars\":-1},{\"levelID\":2,\"stars\":1}]"
       "}",
       {3, -1, 1}},
      {"names in another letter case and numbers as texts",
       "{\"ListLevel\":[{\"LEVELID\":\"0\",\"stars\":\"2\"},{\"levelID\":1,\"Stars\":0}]}",
       {2, 0, -1}},
      {"members the record does not know",
       "{\"listLevel\":[{\"levelID\":0,\"stars\":1,\"extra\":[1]}],\"later\":true}",
       {1, -1, -1}},
      {"no lists at all", "{\"currentLastUnlockEpisode\":1}", {-1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    OfflineData::DeleteKey(GameDataManager::BACKUP_KEY);
    OfflineData::SetString(Define::DEFINE_SAVE_GAME_DATA, c.text);
    game.ReopenPreferences();
    test::LogCapture log;
    GameDataManager* p = Progress();
    // Odd letter case, numbers given as texts, unknown members and missing lists are all tolerated
    // without an error in the log.
    EXPECT_EQ(log.ErrorCount(), 0u);
    EXPECT_FALSE(OfflineData::ContainsKey(GameDataManager::BACKUP_KEY));
    ASSERT_EQ(p->gameData.listLevel.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(p->gameData.listLevel[i].stars, c.stars[i]) << i;
    DropProgress();
  }
}

TEST_F(ProgressTest, ARecordThatCannotBeKeptAsideIsNeverWrittenOver) {
  const std::string text = "{\"listLevel\":[{\"levelID\":0,\"stars\":3},\"junk\"]}";
  OfflineData::SetString(Define::DEFINE_SAVE_GAME_DATA, text);
  // Every backup key already holds something else.
  OfflineData::SetInt(GameDataManager::BACKUP_KEY, 1);
  {
    // The store is closed before the test opens the same file through SQLite, and reopened once
    // the rows are in.
    engine::Storage::Instance().prefs.Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(engine::Storage::Instance().folders.PersistentFile("prefs.db").c_str(), &db),
              SQLITE_OK);
    std::string sql = "BEGIN;";
    // Fills the numbered backup keys 2 to 1000, after the plain key was taken above. One
    // transaction around the 999 inserts avoids a commit for each.
    for (int n = 2; n <= 1000; ++n)
      sql += "INSERT INTO preferences (key, type, value) VALUES ('" +
             std::string(GameDataManager::BACKUP_KEY) + std::to_string(n) + "', 'int', 1);";
    sql += "COMMIT;";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    game.ReopenPreferences();
  }
  test::LogCapture log;
  GameDataManager* p = Progress();
  EXPECT_TRUE(log.ContainsError("could not be kept aside"));
  EXPECT_TRUE(p->IsLevelUnlocked(0));
  // The game stays playable in memory, but neither this change nor the explicit save may replace
  // the only copy of the old text.
  p->SetPassLevelById(1, 0);
  p->SaveData();
  game.ReopenPreferences();
  EXPECT_EQ(OfflineData::GetString(Define::DEFINE_SAVE_GAME_DATA), text);
}

TEST_F(ProgressTest, SetPassLevelRecordsTheBestStarsAndOpensTheNextLevel) {
  GameDataManager* p = Progress();
  // The pointer counts levels from 1 and the records count from 0, so passing level 1 writes
  // record 0 and opens record 1.
  Pointer()->UpdateCurrentLevel(1);
  p->SetPassLevel(2);
  EXPECT_EQ(p->GetLevelSavingDataById(0).stars, 2);
  // Opening raises the next record from -1 to 0, which is unlocked but without stars.
  EXPECT_EQ(p->GetLevelSavingDataById(1).stars, 0);
  p->SetPassLevel(1);  // a worse attempt keeps the best
  EXPECT_EQ(p->GetLevelSavingDataById(0).stars, 2);
  p->SetPassLevel(7);  // more pickups than stars still count as three
  EXPECT_EQ(p->GetLevelSavingDataById(0).stars, 3);
  EXPECT_EQ(p->TotalStars(), 3);
}

TEST_F(ProgressTest, SetPassLevelByIdIsABestOf) {
  GameDataManager* p = Progress();
  p->gameData.listLevel[2].stars = 3;
  // Here the id is the position in the list, counted from 0. Two stars do not replace the three
  // already there.
  p->SetPassLevelById(2, 2);
  EXPECT_EQ(p->gameData.listLevel[2].stars, 3);
  // The record was locked at -1, so any result from 0 up counts as better.
  p->SetPassLevelById(1, 2);
  EXPECT_EQ(p->gameData.listLevel[1].stars, 2);
  p->SetPassLevelById(9, 0);  // past the records: nothing changes
  EXPECT_EQ(p->gameData.listLevel.size(), 3u);
  // Asking for an id past the list gives a locked record back instead of failing.
  EXPECT_EQ(p->GetLevelSavingDataById(9).stars, -1);
}

TEST_F(ProgressTest, ChapterArithmetic) {
  SetLevelCount(59);
  GameDataManager* p = Progress();
  // Chapters span twenty levels, as the jump to level 21 for chapter 1 shows further down; 59 is
  // one short of three full chapters and gives 2.
  EXPECT_EQ(p->TotalChapter(), 2);
  struct Case {
    int totalStars, plusStars, lastEpisode, chapter;
    bool unlocked;
    int prize;
  };
  // Earned and bought stars count together: 30 + 5 = 35 opens chapter 1 and 34 does not, 230 opens
  // chapter 5 and 224 does not. Chapter 3 opens without any star once the last episode is 3, but
  // not at 2.
  for (Case c : {Case{30, 5, 0, 1, true, 500}, Case{30, 4, 0, 1, false, 500}, Case{0, 0, 0, 0, true, 0},
                 Case{0, 0, 3, 3, true, 10500}, Case{0, 0, 2, 3, false, 10500},
                 Case{170, 60, 0, 5, true, 5500}, Case{170, 54, 0, 5, false, 5500}}) {
    // Clears the stars of the previous case while leaving locked records at -1.
    for (auto& level : p->gameData.listLevel) level.stars = level.stars > 0 ? 0 : level.stars;
    // Fills the records three stars at a time: for 170 stars, records 0 to 55 get 3 and record 56
    // ends at 2, because i = 169 gives 169 % 3 + 1. The 59 levels can hold up to 177.
    for (int i = 0; i < c.totalStars; ++i)
      p->gameData.listLevel[static_cast<size_t>(i / 3)].stars = i % 3 + 1;
    CurrencyManager::Instance()->SetValue(CurrencyManager::Type::BuyingStar, c.plusStars);
    p->gameData.currentLastUnlockEpisode = c.lastEpisode;
    // Bought stars are left out of TotalStars; they are added only when a chapter is tested.
    EXPECT_EQ(p->TotalStars(), c.totalStars);
    EXPECT_EQ(p->IsUnlockChapterId(c.chapter), c.unlocked) << c.chapter << " with " << c.totalStars;
    EXPECT_EQ(p->GetPrizeForChapter(c.chapter), c.prize) << c.chapter;
  }
  // An id above the chapters and a negative one both get a chapter that needs 300 stars.
  EXPECT_EQ(p->GetChapterById(7).requireStars, 300);
  EXPECT_EQ(p->GetChapterById(-1).requireStars, 300);
}

TEST_F(ProgressTest, EpisodeRaisesButUnlockChapterSetsOutright) {
  GameDataManager* p = Progress();
  p->SetCurrentLastEpisode(2);
  // Setting the last episode only ever raises it, so 2 stays. UnlockChapter below takes its value
  // as given and brings it back down to 1.
  p->SetCurrentLastEpisode(1);
  EXPECT_EQ(p->CurrentLastEpisode(), 2);
  p->UnlockChapter(1);
  EXPECT_EQ(p->CurrentLastEpisode(), 1);
  // Adding no stars is refused, so the balance below is exactly the 3 stars bought next.
  EXPECT_FALSE(p->AddMoreStars(0));
  EXPECT_TRUE(p->UnLockChapterByBuyingMoreStar(0, 3));
  EXPECT_EQ(p->PlusStars(), 3);
}

TEST_F(ProgressTest, LevelPointerAndStarConfig) {
  // A stored level below 1 is corrected to 1 when the pointer is created.
  OfflineData::SetInt(GamePopTopManager::LEVEL_CURRENT_KEY, -4);
  GamePopTopManager* pointer = Pointer();
  EXPECT_EQ(pointer->currentLevel, 1);
  EXPECT_TRUE(pointer->isReady);
  std::vector<StarConfig> list(5);
  for (int i = 0; i < 5; ++i) list[static_cast<size_t>(i)] = StarConfig{i, i + 1, 2};
  pointer->SetStarsConfigList(list);
  // An empty list is ignored and the five entries set before it stay.
  pointer->SetStarsConfigList({});
  ASSERT_EQ(pointer->starsConfig.size(), 5u);
  pointer->UpdateCurrentLevel(4);
  // Level 4 reads the entry at index 3, whose position is 3.
  EXPECT_EQ(pointer->GetCurrentStarConfig().position, 3);
  pointer->UpdateCurrentLevel(5);
  // Level 5 gets an entry made up from the level number, recognisable by its 3 stars where the
  // list has 2.
  StarConfig fallback = pointer->GetCurrentStarConfig();
  EXPECT_EQ(fallback.position, 5);
  EXPECT_EQ(fallback.LevelName, 5);
  EXPECT_EQ(fallback.Stars, 3);
  EXPECT_EQ(OfflineData::GetInt(GamePopTopManager::LEVEL_CURRENT_KEY), 5);
  Progress()->SetCurrentChapter(1);
  // Choosing a chapter moves the pointer to its first level: 1 * 20 + 1 = 21.
  EXPECT_EQ(pointer->currentLevel, 21);
  EXPECT_EQ(Progress()->CurrentChapter(), 1);
}

// A pointer of another type was not written by the game: logged, kept aside, and play starts at level 1.
TEST_F(ProgressTest, APointerStoredAsAnotherTypeIsKeptAsideAndPlayStartsAtLevelOne) {
  engine::PreferencesStore& prefs = engine::Storage::Instance().prefs;
  struct Case {
    // A function and not a value, because each case has to write with a different preference type.
    const char* name;
    std::function<void()> store;
    const char* kept;
  };
  const Case cases[] = {
      {"text", [&] { prefs.SetString(GamePopTopManager::LEVEL_CURRENT_KEY, "twelve"); }, "twelve"},
      {"fraction", [&] { prefs.SetFloat(GamePopTopManager::LEVEL_CURRENT_KEY, 7.5f); }, "7.500000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stored value is read when a pointer is created, so one left from the previous case has
    // to be gone before Pointer() is called.
    if (GamePopTopManager* old = GamePopTopManager::Instance()) game->scene().Destroy(&old->gameObject());
    game->RunFrames(1);
    OfflineData::DeleteKey(std::string(GamePopTopManager::LEVEL_CURRENT_KEY) + "_backup");
    c.store();
    test::LogCapture log;
    EXPECT_EQ(Pointer()->currentLevel, 1);
    EXPECT_TRUE(log.ContainsError("is not a whole number"));
    EXPECT_EQ(OfflineData::GetString(std::string(GamePopTopManager::LEVEL_CURRENT_KEY) + "_backup"), c.kept);
    // The bad value is moved and not copied: its key is gone, so the next start does not meet it
    // again.
    EXPECT_FALSE(OfflineData::ContainsKey(GamePopTopManager::LEVEL_CURRENT_KEY));
  }
}

TEST_F(ProgressTest, CloudRecordRoundTrip) {
  SaveGameData save;
  // Nothing is stored yet, which reads as a currency of 0.
  save.LoadLocal();
  EXPECT_EQ(save.Currency(), 0);
  save.AddCurrency(4);
  save.SaveLocal();
  EXPECT_EQ(OfflineData::GetString("SAVE_GAME_DATA"), "{\"Currency\":4}");
  SaveGameData other;
  other.LoadLocal();
  EXPECT_FALSE(save.IsConflictWith(other));
  other.AddCurrency(1);
  EXPECT_TRUE(save.IsConflictWith(other));
  // Taking over the other record replaces the amount: 4 against 5 ends at 5, not at the sum 9.
  save.SyncWithData(other);
  EXPECT_EQ(save.Currency(), 5);
}

}  // namespace
