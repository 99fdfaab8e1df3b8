/*
 * Runs the level loader in a small game world against a temporary folder or a loopback HTTP
 * server. Tests that read files set the streaming assets path first, then ask for
 * LoadLevelManager::Instance and run frames until the index or the level coroutine is done. The
 * count stays at 80 until an index has been read. A missing level file leaves no record, whereas
 * malformed JSON leaves an empty one.
 */
#include "game/levels/LoadLevelManager.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <fstream>

#include "engine/store/Storage.h"
#include "game/levels/LevelFile.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"

namespace {

using namespace capshot;

// The log is declared after the game, so it is constructed once the world stands and destroyed
// before it.
class LoaderTest : public ::testing::Test {
 protected:
  void UseFolder(const std::string& pathOrUrl) {
    engine::Storage::Instance().folders.SetStreamingAssetsPath(pathOrUrl);
  }
  void Write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed before Write returns and the
    // loader can read the full text at once.
    std::ofstream(game.dir().path() / name) << text;
  }
  test::GameWorld game;
  test::LogCapture log;
};

TEST_F(LoaderTest, ThePlainIndexReplacesTheCount) {
  Write("leveldata.txt", "{\"levels\":20}");
  UseFolder(game.dir().path().string());
  LoadLevelManager* loader = LoadLevelManager::Instance();
  game->RunFrames(3);
  EXPECT_EQ(loader->GetCountLevel(), 20);
  EXPECT_TRUE(loader->IsIndexLoaded());
}

TEST(LoaderIndex, ACountOutsideWhatAGameHoldsIsCappedWithALoggedError) {
  struct Case {
    const char* text;
    int count;
    bool logged;
  };
  // 10000 is taken as given, the two larger counts become kMaxLevelCount and -5 becomes 0. Two
  // billion still fits a 32-bit int, so that case tests the cap and not an overflow while parsing.
  const Case cases[] = {
      {"{\"levels\":10000}", 10000, false},
      {"{\"levels\":10000000}", LoadLevelManager::kMaxLevelCount, true},
      {"{\"levels\":2000000000}", LoadLevelManager::kMaxLevelCount, true},
      {"{\"levels\":-5}", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A world, folder and log for this case alone, so that a count or an error from the case
    // before cannot satisfy the checks.
    test::GameWorld fresh;
    test::LogCapture capture;
    std::ofstream(fresh.dir().path() / "leveldata.txt") << c.text;
    engine::Storage::Instance().folders.SetStreamingAssetsPath(fresh.dir().path().string());
    LoadLevelManager* loader = LoadLevelManager::Instance();
    fresh->RunFrames(3);
    EXPECT_EQ(loader->GetCountLevel(), c.count);
    EXPECT_EQ(capture.ContainsError("levels; at most"), c.logged);
  }
}

TEST_F(LoaderTest, AnUnreadableIndexKeepsEighty) {
  Write("leveldata.txt", "{\"levels\":");
  UseFolder(game.dir().path().string());
  LoadLevelManager* loader = LoadLevelManager::Instance();
  game->RunFrames(3);
  EXPECT_EQ(loader->GetCountLevel(), 80);
  // The flag tells the built-in 80 apart from an index that really states 80.
  EXPECT_FALSE(loader->IsIndexLoaded());
}

TEST_F(LoaderTest, AMissingLevelFileGivesNoRecordAndTheLogLine) {
  UseFolder(game.dir().path().string());
  LoadLevelManager* loader = LoadLevelManager::Instance();
  bool done = false;
  // The lambda takes pointers as parameters instead of capturing. Parameters are copied into the
  // coroutine frame, while captures stay in the lambda object and would dangle if the coroutine
  // outlived it. What the pointers refer to must still live until the task ends.
  auto run = [](LoadLevelManager* l, bool* d) -> engine::Task {
    co_await l->LoadLevelNumber(7);
    *d = true;
  };
  game->tasks().Start(run(loader, &done));
  ASSERT_TRUE(game->RunUntil([&] { return done; }, 2));
  EXPECT_FALSE(loader->level.has_value());
  EXPECT_TRUE(log.ContainsError("File not exists --------"));
  // The direct lookup gives no record for the missing file either, and its log text carries the
  // level number.
  EXPECT_FALSE(loader->GetLevelData(7).has_value());
  EXPECT_TRUE(log.ContainsError("File not exists --------7"));
}

TEST_F(LoaderTest, AMalformedLevelKeepsTheEmptyRecord) {
  Write("level3.txt", "{\"levelName\":\"level3\",");
  UseFolder(game.dir().path().string());
  LoadLevelManager* loader = LoadLevelManager::Instance();
  bool done = false;
  auto run = [](LoadLevelManager* l, bool* d) -> engine::Task {
    co_await l->LoadLevelNumber(3);
    *d = true;
  };
  game->tasks().Start(run(loader, &done));
  ASSERT_TRUE(game->RunUntil([&] { return done; }, 2));
  // Unlike a missing file, a broken one does leave a record, so has_value alone does not show that
  // a level was read well.
  ASSERT_TRUE(loader->level.has_value());
  EXPECT_TRUE(loader->level->star.empty());
}

// Playing a level again reads its file again: a file changed in between gives the new record, and a
// file with something to report reports it on every load.
TEST_F(LoaderTest, EveryLoadReadsTheFileAsItIsNow) {
  UseFolder(game.dir().path().string());
  LoadLevelManager* loader = LoadLevelManager::Instance();
  // Starts one load and runs the world until it has finished, so the checks after a call see a
  // settled record. The coroutine writes to the local done through a pointer, which is one more
  // reason to wait here.
  auto load = [&](int number) {
    bool done = false;
    auto run = [](LoadLevelManager* l, int n, bool* d) -> engine::Task {
      co_await l->LoadLevelNumber(n);
      *d = true;
    };
    game->tasks().Start(run(loader, number, &done));
    EXPECT_TRUE(game->RunUntil([&] { return done; }, 2));
  };
  auto name = [&] { return loader->level ? loader->level->levelName : std::string("(none)"); };

  Write("level3.txt", "{\"levelName\":\"first\"}");
  load(3);
  EXPECT_EQ(name(), "first");
  load(3);
  EXPECT_EQ(name(), "first");
  loader->level->levelName = "changed by the game";  // a later change to the record is not kept
  load(3);
  EXPECT_EQ(name(), "first");
  Write("level3.txt", "{\"levelName\":\"second\"}");
  load(3);
  EXPECT_EQ(name(), "second");
  // An empty file counts as missing: the record is dropped, not left at "second" from the load
  // before.
  Write("level3.txt", "");
  load(3);
  EXPECT_EQ(name(), "(none)");

  Write("level4.txt", "{\"levelName\":\"odd\",\"mysteryBottles\":[{\"bottleBody\":{}}]}");
  // Errors are counted from here because earlier loads, such as that of the empty file, may have
  // logged some. Whatever the first load adds, the second must add again, hence 2 * once.
  const size_t before = log.ErrorCount();
  load(4);
  const size_t once = log.ErrorCount() - before;
  EXPECT_GE(once, 1u);
  EXPECT_TRUE(log.ContainsError("mysteryBottles"));
  load(4);
  EXPECT_EQ(log.ErrorCount() - before, 2 * once);
  EXPECT_EQ(name(), "odd");
}

TEST_F(LoaderTest, AUrlFolderGoesThroughTheHttpClient) {
  test::LoopbackServer http;
  // Atomic because the handler runs on a server thread while the test thread reads the count.
  std::atomic<int> hits{0};
  http.server.Get(R"(/assets/(.*))", [&](const httplib::Request& req, httplib::Response& res) {
    ++hits;
    if (req.matches[1] == "leveldata.txt")
      res.set_content("{\"levels\":4}", "text/plain");
    else if (req.matches[1] == "level2.txt")
      res.set_content("{\"levelName\":\"level2\",\"star\":[{}]}", "text/plain");
    else
      res.status = 404;
  });
  http.Start();
  UseFolder(http.Url("/assets"));
  LoadLevelManager* loader = LoadLevelManager::Instance();
  EXPECT_EQ(loader->GetCountLevel(), 80);  // before the index arrives
  ASSERT_TRUE(test::PumpUntil(game.world(), [&] { return loader->IsIndexLoaded(); }));
  EXPECT_EQ(loader->GetCountLevel(), 4);
  bool done = false;
  auto run = [](LoadLevelManager* l, bool* d) -> engine::Task {
    co_await l->LoadLevelNumber(2);
    *d = true;
  };
  game->tasks().Start(run(loader, &done));
  ASSERT_TRUE(test::PumpUntil(game.world(), [&] { return done; }));
  ASSERT_TRUE(loader->level.has_value());
  EXPECT_EQ(loader->level->star.size(), 1u);
  // One request for the index and one for level 2, so neither was fetched twice.
  EXPECT_EQ(hits.load(), 2);
}

TEST_F(LoaderTest, TheTuningTableFillsItselfOnceAndStays) {
  LoadLevelManager* loader = LoadLevelManager::Instance();
  DataPhysicPtr first = loader->DataPhysic();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->data.size(), 8u);
  // Compares pointers, not contents: the second call must hand out the same table, not an equal
  // new one.
  EXPECT_EQ(loader->DataPhysic(), first);
}

}  // namespace

namespace {

// A folder served over HTTP whose answers are error pages: a page is not a level, nor an index.
TEST_F(LoaderTest, AnErrorPageFromAUrlFolderIsAMissingFile) {
  test::LoopbackServer http;
  // Both bodies are valid JSON that would load, so the status code alone must make the loader
  // refuse them.
  http.server.Get(R"(/assets/(.*))", [&](const httplib::Request& req, httplib::Response& res) {
    if (req.matches[1] == "leveldata.txt") {
      res.status = 404;
      res.set_content("{\"levels\":3}", "text/plain");  // looks like an index, but is an error page
    } else {
      res.status = 503;
      res.set_content("{\"levelName\":\"level2\",\"star\":[{}]}", "text/plain");
    }
  });
  http.Start();
  UseFolder(http.Url("/assets"));
  LoadLevelManager* loader = LoadLevelManager::Instance();
  // Waits for the logged error, since IsIndexLoaded stays false here and could not show that the
  // answer has arrived.
  ASSERT_TRUE(
      test::PumpUntil(game.world(), [&] { return log.ContainsError("level index could not be read"); }));
  EXPECT_EQ(loader->GetCountLevel(), 80);
  EXPECT_FALSE(loader->IsIndexLoaded());
  bool done = false;
  auto run = [](LoadLevelManager* l, bool* d) -> engine::Task {
    co_await l->LoadLevelNumber(2);
    *d = true;
  };
  game->tasks().Start(run(loader, &done));
  ASSERT_TRUE(test::PumpUntil(game.world(), [&] { return done; }));
  EXPECT_FALSE(loader->level.has_value());
  EXPECT_TRUE(log.ContainsError("File not exists --------"));
}

}  // namespace
