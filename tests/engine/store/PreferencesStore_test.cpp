/*
 * Exercises a typed key-value store kept in an SQLite file, checking both what its calls return
 * and what is left on disk. Each test works in its own temporary folder, and most reopen the file
 * with a second store so that values must come from disk. Durability is tested by forking a child
 * that writes and is then killed without closing. Raw SQLite connections play older files, foreign
 * tables, competing lock holders and independent readers. Captured log output tells an expected
 * refusal from a silent one.
 */
#include "engine/store/PreferencesStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>

#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using capshot::test::LogCapture;
using engine::PreferencesStore;
using engine::PreferenceType;

// Gives each test an empty folder and a database path inside it; the database file itself does not
// exist until a test creates it.
class PreferencesStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so this has to be a writable array rather than
    // a string literal.
    char pattern[] = "/tmp/capshot-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    path_ = (folder_ / "prefs.db").string();
  }
  // Removing the whole folder also takes the write-ahead log and any set-aside copies lying beside
  // the database.
  void TearDown() override { fs::remove_all(folder_); }

  std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<fs::path> Backups() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      // The rfind from position 0 is a prefix test. A set-aside file may have its own log beside
      // it, which is skipped so that one damaged database counts once.
      if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos)
        found.push_back(entry.path());
    }
    return found;
  }

  fs::path folder_;
  std::string path_;
};

TEST_F(PreferencesStoreTest, TypedValuesSurviveReopen) {
  // The explicit length keeps the byte after the NUL; built from the literal alone, the string
  // would end at "a".
  const std::string withNul("a\0b", 3);
  const std::string big(1 << 20, 'x');
  {
    // This scope destroys the first store before the second one opens the file, so the reads below
    // cannot be served from the first one's memory.
    PreferencesStore store;
    ASSERT_TRUE(store.Open(path_));
    EXPECT_TRUE(store.SetInt("zero", 0));
    EXPECT_TRUE(store.SetInt("max", std::numeric_limits<int>::max()));
    EXPECT_TRUE(store.SetInt("min", std::numeric_limits<int>::min()));
    EXPECT_TRUE(store.SetFloat("pi", 3.25f));
    EXPECT_TRUE(store.SetFloat("inf", std::numeric_limits<float>::infinity()));
    // SQLite turns a NaN bound as a plain double into NULL, which makes this value a case of its
    // own.
    EXPECT_TRUE(store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(store.SetString("empty", ""));
    EXPECT_TRUE(store.SetString("utf8", "Grüße, 你好"));
    EXPECT_TRUE(store.SetString("nul", withNul));
    EXPECT_TRUE(store.SetString("big", big));
    // Keys and values are data, never SQL.
    EXPECT_TRUE(store.SetString("k'); DROP TABLE preferences; --", "v'); DELETE FROM preferences; --"));
    EXPECT_TRUE(store.SetInt("Case", 1));
    EXPECT_TRUE(store.SetInt("case", 2));
    EXPECT_TRUE(store.SetInt("replaced", 1));
    EXPECT_TRUE(store.SetInt("replaced", 5));
  }
  PreferencesStore store;
  ASSERT_TRUE(store.Open(path_));
  // The default of 9 differs from the stored 0, so a lost key could not pass as a stored zero.
  EXPECT_EQ(store.GetInt("zero", 9), 0);
  EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store.GetFloat("pi"), 3.25f);
  EXPECT_EQ(store.GetFloat("inf"), std::numeric_limits<float>::infinity());
  // The default is an ordinary number, so a NaN can only come from the stored entry.
  EXPECT_TRUE(std::isnan(store.GetFloat("nan", 1.0f)));
  // An empty string is a value, not an absence: the key exists and the default is not used.
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_EQ(store.GetString("empty", "default"), "");
  EXPECT_EQ(store.GetString("utf8"), "Grüße, 你好");
  EXPECT_EQ(store.GetString("nul"), withNul);
  EXPECT_EQ(store.GetString("big"), big);
  EXPECT_EQ(store.GetString("k'); DROP TABLE preferences; --"), "v'); DELETE FROM preferences; --");
  EXPECT_EQ(store.GetInt("Case"), 1);
  EXPECT_EQ(store.GetInt("case"), 2);
  EXPECT_FALSE(store.HasKey("CASE"));
  EXPECT_EQ(store.GetInt("replaced"), 5);
  EXPECT_EQ(store.TypeOf("pi"), PreferenceType::Float);
}

TEST_F(PreferencesStoreTest, WrongTypeGivesDefaultWithoutErrors) {
  PreferencesStore store;
  ASSERT_TRUE(store.Open(path_));
  ASSERT_TRUE(store.SetString("text", "12"));
  ASSERT_TRUE(store.SetInt("number", 3));
  ASSERT_TRUE(store.SetFloat("real", 2.5f));
  // Capturing starts after the setup writes, so the count below covers only the mismatched reads.
  LogCapture capture;
  // The text "12" would parse as a number, yet the default 7 comes back: reads do not convert
  // between types.
  EXPECT_EQ(store.GetInt("text", 7), 7);
  EXPECT_EQ(store.GetFloat("text", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("number", "d"), "d");
  // Even an int that a float could hold exactly is not widened; the stored 3 yields -1.
  EXPECT_EQ(store.GetFloat("number", -1.0f), -1.0f);
  EXPECT_EQ(store.GetInt("real", -1), -1);
  EXPECT_EQ(capture.ErrorCount(), 0u);

  // A set of another type takes the key over.
  ASSERT_TRUE(store.SetInt("text", 12));
  EXPECT_EQ(store.TypeOf("text"), PreferenceType::Int);
  EXPECT_EQ(store.GetInt("text"), 12);
  EXPECT_EQ(store.GetString("text", "gone"), "gone");
}

TEST_F(PreferencesStoreTest, EmptyAndAbsentKeys) {
  PreferencesStore store;
  ASSERT_TRUE(store.Open(path_));
  EXPECT_FALSE(store.HasKey("missing"));
  EXPECT_EQ(store.TypeOf("missing"), std::nullopt);
  EXPECT_EQ(store.GetInt("missing", 4), 4);
  EXPECT_EQ(store.GetFloat("missing", 0.5f), 0.5f);
  EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
  // Deleting a key that is not there counts as success, so callers need not check first.
  EXPECT_TRUE(store.DeleteKey("missing"));

  LogCapture capture;
  EXPECT_FALSE(store.SetInt("", 1));
  EXPECT_FALSE(store.SetFloat("", 1));
  EXPECT_FALSE(store.SetString("", "x"));
  // One error for each of the three refused sets. The reads of the empty key come after this count
  // and simply act as if it were absent.
  EXPECT_EQ(capture.ErrorCount(), 3u);
  EXPECT_FALSE(store.HasKey(""));
  EXPECT_EQ(store.GetString("", "d"), "d");

  ASSERT_TRUE(store.SetInt("a", 1));
  ASSERT_TRUE(store.SetString("b", "2"));
  EXPECT_TRUE(store.DeleteKey("a"));
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_TRUE(store.HasKey("b"));
  EXPECT_TRUE(store.DeleteAll());
  EXPECT_FALSE(store.HasKey("b"));
}

TEST_F(PreferencesStoreTest, ClosedStoreRefusesWithoutCrashing) {
  // This store is never opened, so writes must fail and reads must fall back to their defaults.
  PreferencesStore store;
  LogCapture capture;
  EXPECT_FALSE(store.SetInt("a", 1));
  EXPECT_EQ(store.GetInt("a", 3), 3);
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_TRUE(capture.ContainsError("no database is open"));
}

// Runs `work` in a child process that never closes its database, SIGKILLs the child once `work` has
// answered, and gives that answer (false when the child died first).
bool AnswerThenKilled(const std::function<bool()>& work) {
  // The child answers through ready[1] and the parent listens on ready[0]. Apart from the files it
  // writes, that single byte is all that comes back, since changes to the child's memory are
  // invisible to the parent.
  int ready[2];
  if (pipe(ready) != 0) return false;
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close(ready[0]);
    const char answer = work() ? 'y' : 'n';
    // _exit skips destructors and exit handlers, so even this failure path does not close the
    // database in an orderly way.
    if (write(ready[1], &answer, 1) != 1) _exit(3);
    for (;;) pause();  // only SIGKILL ends this process
  }
  // The parent must drop its own write end. Otherwise a child that died early would leave the pipe
  // open and the read below would wait forever instead of seeing end of file.
  close(ready[1]);
  char answer = 0;
  // Blocks until the byte arrives, which means `work` has returned before the kill is sent.
  const bool heard = read(ready[0], &answer, 1) == 1;
  close(ready[0]);
  kill(child, SIGKILL);
  int status = 0;
  // Waiting until the child is gone also means its file locks are released before the caller opens
  // the same database.
  waitpid(child, &status, 0);
  return heard && WIFSIGNALED(status) && answer == 'y';
}

TEST_F(PreferencesStoreTest, SetIsDurableWhenTheProcessIsKilledRightAfter) {
  ASSERT_TRUE(AnswerThenKilled([this] {
    // Opened inside the child, because an SQLite connection must not be carried across a fork.
    PreferencesStore& store = *new PreferencesStore;  // never closed: only the kill ends it
    return store.Open(path_) && store.SetInt("level", 42) && store.SetString("name", "saved");
  }));
  PreferencesStore store;
  // The killed process left its commits in the write-ahead log, and SQLite recovers them when the
  // file is next opened. This covers the death of the process, not a power loss.
  ASSERT_TRUE(store.Open(path_));
  EXPECT_EQ(store.GetInt("level"), 42);
  EXPECT_EQ(store.GetString("name"), "saved");
}

// A file an older build kept in the rollback journal opens with its values, moves to the write-ahead log,
// and a write made there survives a kill right after it returned.
TEST_F(PreferencesStoreTest, RollbackJournalFileIsKeptAndMovesToTheWriteAheadLog) {
  // Builds the file through SQLite directly, so its journal mode and contents do not depend on the
  // store.
  sqlite3* old = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &old), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(old,
                   "PRAGMA journal_mode = DELETE;"
                   "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL,"
                   " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')), value) WITHOUT ROWID;"
                   "INSERT INTO preferences VALUES ('coins', 'int', 10), ('name', 'string', 'kept');",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(old);

  ASSERT_TRUE(AnswerThenKilled([this] {
    PreferencesStore& store = *new PreferencesStore;  // never closed: only the kill ends it
    // The write happens only if the old value was read as 10, so finding 25 later proves that both
    // steps worked.
    return store.Open(path_) && store.GetInt("coins") == 10 && store.SetInt("coins", 25);
  }));
  // An older file must be upgraded in place, not set aside as damaged.
  EXPECT_TRUE(Backups().empty());

  PreferencesStore store;
  ASSERT_TRUE(store.Open(path_));
  EXPECT_EQ(store.GetInt("coins"), 25);
  EXPECT_EQ(store.GetString("name"), "kept");
  store.Close();
  // The journal mode is recorded in the database file, so a fresh connection reports what the
  // store left there.
  ASSERT_EQ(sqlite3_open(path_.c_str(), &old), SQLITE_OK);
  char** rows = nullptr;
  int count = 0;
  int columns = 0;
  ASSERT_EQ(sqlite3_get_table(old, "PRAGMA journal_mode", &rows, &count, &columns, nullptr), SQLITE_OK);
  ASSERT_EQ(count, 1);
  // sqlite3_get_table puts the column names first and leaves them out of the count: rows[0] is the
  // heading and rows[1] the only value.
  EXPECT_STREQ(rows[1], "wal");
  sqlite3_free_table(rows);
  // Another reader of the closed file sees the last write too.
  ASSERT_EQ(sqlite3_get_table(old, "SELECT value FROM preferences WHERE key = 'coins'", &rows, &count,
                              &columns, nullptr),
            SQLITE_OK);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(rows[1], "25");
  sqlite3_free_table(rows);
  sqlite3_close(old);
}

// Flush writes every commit into the database file itself: a copy of that file alone, without its
// write-ahead log, holds them. Inside a batch, or with nothing open, there is nothing it may write.
TEST_F(PreferencesStoreTest, FlushWritesEveryCommitIntoTheDatabaseFile) {
  PreferencesStore store;
  EXPECT_FALSE(store.Flush());
  ASSERT_TRUE(store.Open(path_));
  ASSERT_TRUE(store.SetInt("coins", 7));
  ASSERT_TRUE(store.SetString("name", "flushed"));
  ASSERT_TRUE(store.BeginBatch());
  // The batch is empty, yet an open batch alone is enough to refuse the flush.
  EXPECT_FALSE(store.Flush());
  ASSERT_TRUE(store.EndBatch());
  ASSERT_TRUE(store.Flush());
  // The log must exist and be empty, since file_size throws for a missing file. A zero length
  // shows it was truncated, not merely copied into the database.
  EXPECT_EQ(fs::file_size(path_ + "-wal"), 0u);
  // Under a new name and with no log beside it, the copy can only show what the main file holds.
  const fs::path alone = folder_ / "alone.db";
  fs::copy_file(path_, alone);
  sqlite3* copy = nullptr;
  ASSERT_EQ(sqlite3_open_v2(alone.c_str(), &copy, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  char** rows = nullptr;
  int count = 0;
  int columns = 0;
  ASSERT_EQ(sqlite3_get_table(copy, "SELECT key, value FROM preferences ORDER BY key", &rows, &count,
                              &columns, nullptr),
            SQLITE_OK);
  ASSERT_EQ(count, 2);
  // With two columns, rows[0] and rows[1] are headings. The first record fills 2 and 3, and the
  // second fills 4 and 5.
  EXPECT_STREQ(rows[2], "coins");
  EXPECT_STREQ(rows[3], "7");
  EXPECT_STREQ(rows[4], "name");
  EXPECT_STREQ(rows[5], "flushed");
  sqlite3_free_table(rows);
  sqlite3_close(copy);
  // The store goes on as before.
  ASSERT_TRUE(store.SetInt("coins", 8));
  EXPECT_EQ(store.GetInt("coins"), 8);
}

// A batch lands whole or not at all: killed inside it, none of its writes is there; ended, all are
// (nested batches commit with the outermost).
TEST_F(PreferencesStoreTest, ABatchOfWritesLandsWholeOrNotAtAll) {
  {
    PreferencesStore store;
    ASSERT_TRUE(store.Open(path_));
    // These starting values, 0 and 3, are what the killed batch must leave in place.
    ASSERT_TRUE(store.SetInt("stars_of_level_3", 0));
    ASSERT_TRUE(store.SetInt("levelcurrentkey", 3));
  }
  // The killed run has to come first: it expects the starting values, which the ended run replaces
  // for good.
  for (bool endTheBatch : {false, true}) {
    SCOPED_TRACE(endTheBatch ? "ended" : "killed inside");
    ASSERT_TRUE(AnswerThenKilled([this, endTheBatch] {
      // Left open on purpose: the kill, not a close, must end what the batch has not committed.
      PreferencesStore& store = *new PreferencesStore;
      // The EndBatch here closes only the inner batch, so the outer one is still open and nothing
      // is committed yet.
      bool ok = store.Open(path_) && store.BeginBatch() && store.SetInt("stars_of_level_3", 2) &&
                store.BeginBatch() && store.SetInt("levelcurrentkey", 4) && store.EndBatch();
      ok = ok && store.GetInt("levelcurrentkey") == 4;  // the batch reads its own writes
      // Both runs answer true when their steps work, so a failed write is not mistaken for a batch
      // undone by the kill.
      return endTheBatch ? ok && store.EndBatch() : ok;
    }));

    PreferencesStore store;
    ASSERT_TRUE(store.Open(path_));
    // Killed inside the batch gives 0 and 3, ended gives 2 and 4; a mix such as 2 and 3 would mean
    // half a batch landed.
    EXPECT_EQ(store.GetInt("stars_of_level_3"), endTheBatch ? 2 : 0);
    EXPECT_EQ(store.GetInt("levelcurrentkey"), endTheBatch ? 4 : 3);
  }
}

TEST_F(PreferencesStoreTest, CorruptFileIsKeptAsideAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    // Leaves a damaged file at the given path. An assertion that fails in here ends only this
    // function, not the test that called it.
    std::function<void(const std::string&)> damage;
  };
  const Case cases[] = {
      {"text file", [](const std::string& path) { std::ofstream(path) << "this is not a database at all"; }},
      {"scribbled page",
       [](const std::string& path) {
         {
           // The store is closed at the end of this scope, so its pages are in the main file
           // before they are overwritten.
           PreferencesStore store;
           ASSERT_TRUE(store.Open(path));
           // The values alone take 400 * 64 = 25600 bytes, more than six pages of 4096, so the
           // offset overwritten below lies well inside the file.
           for (int i = 0; i < 400; ++i)
             ASSERT_TRUE(store.SetString("key" + std::to_string(i), std::string(64, 'v')));
         }
         // Page two onwards holds the table's b-tree; wreck one page in the middle.
         std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
         // Overwrites bytes 8192 to 12287. The file header stays intact, so the damage cannot be
         // found by looking at the start of the file alone.
         file.seekp(4096 * 2);
         const std::string junk(4096, '\x5a');
         file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case from an empty folder, so a backup from the previous case cannot add to the
    // count.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    c.damage(path_);
    ASSERT_TRUE(fs::exists(path_));
    // Read before the store opens, because opening moves this content aside.
    const std::string damaged = ReadAll(path_);

    LogCapture capture;
    PreferencesStore store;
    ASSERT_TRUE(store.Open(path_));
    EXPECT_TRUE(capture.ContainsError("damaged"));
    const std::vector<fs::path> backups = Backups();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(ReadAll(backups[0]), damaged) << "the damaged file must be kept byte for byte";
    // The log has to name the backup, so that someone reading it can find the old data.
    EXPECT_TRUE(capture.Contains(backups[0].filename().string()));

    // The scribbled file did hold key1, but nothing is salvaged: the new store starts empty.
    EXPECT_FALSE(store.HasKey("key1"));
    EXPECT_TRUE(store.SetInt("after", 1));
    store.Close();
    // Drops the damage report, so the count below covers only the second opening, which must find
    // a healthy file.
    capture.Clear();
    ASSERT_TRUE(store.Open(path_));
    EXPECT_EQ(store.GetInt("after"), 1);
    EXPECT_EQ(capture.ErrorCount(), 0u);
  }
}

TEST_F(PreferencesStoreTest, PathsThatCannotBeOpenedFailCleanly) {
  std::ofstream(folder_ / "plain-file") << "x";
  fs::create_directories(folder_ / "a-folder");
  // In order: no path, a parent that is a regular file, parents that do not exist, and a path that
  // is itself a folder.
  const std::string paths[] = {"", (folder_ / "plain-file" / "prefs.db").string(),
                               (folder_ / "no" / "such" / "folder" / "prefs.db").string(),
                               (folder_ / "a-folder").string()};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // Made anew for each path, so every failure has to log an error of its own.
    LogCapture capture;
    PreferencesStore store;
    EXPECT_FALSE(store.Open(path));
    EXPECT_FALSE(store.IsOpen());
    EXPECT_GE(capture.ErrorCount(), 1u);
    EXPECT_FALSE(store.SetInt("a", 1));
  }
  EXPECT_TRUE(fs::is_directory(folder_ / "a-folder")) << "a folder is never taken for a damaged database";
  EXPECT_EQ(ReadAll(folder_ / "plain-file"), "x");
}

TEST_F(PreferencesStoreTest, LockedDatabaseFailsTheSetAndKeepsTheData) {
  PreferencesStore store;
  // A short wait keeps the refused write from stalling the test.
  store.SetBusyTimeout(std::chrono::milliseconds(50));
  ASSERT_TRUE(store.Open(path_));
  ASSERT_TRUE(store.SetInt("coins", 10));

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without changing anything, and holds it until
  // the rollback.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture capture;
    EXPECT_FALSE(store.SetInt("coins", 99));
    EXPECT_TRUE(capture.ContainsError("locked"));
    EXPECT_EQ(store.GetInt("coins"), 10) << "readers are not blocked by a writer in WAL mode";
  }
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  EXPECT_EQ(store.GetInt("coins"), 10);
  // The same write now succeeds, so the earlier refusal left the store usable.
  EXPECT_TRUE(store.SetInt("coins", 99));
  EXPECT_EQ(store.GetInt("coins"), 99);
  EXPECT_TRUE(Backups().empty());
}

TEST_F(PreferencesStoreTest, DatabaseLockedAtOpenIsNotMistakenForDamage) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other,
                         "PRAGMA journal_mode = DELETE;"
                         "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)"
                         " WITHOUT ROWID;"
                         "INSERT INTO preferences VALUES ('coins', 'int', 10);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // With a rollback journal an exclusive transaction shuts out readers too, so the store cannot
  // even inspect the file. In write-ahead mode readers would still get in, which is why the setup
  // picks DELETE.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture capture;
    PreferencesStore store;
    // Set before Open, since it is the opening itself that meets the lock.
    store.SetBusyTimeout(std::chrono::milliseconds(50));
    EXPECT_FALSE(store.Open(path_));
    EXPECT_TRUE(capture.ContainsError("locked"));
  }
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // Being locked says nothing about the contents, so the file must stay where it is.
  EXPECT_TRUE(Backups().empty());

  PreferencesStore store;
  ASSERT_TRUE(store.Open(path_));
  EXPECT_EQ(store.GetInt("coins"), 10);
}

TEST_F(PreferencesStoreTest, ForeignTableIsKeptAsideNotMisread) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  // A sound SQLite file whose table has the expected name but other columns, so only a look at the
  // table's layout can reject it.
  ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE preferences (name TEXT); INSERT INTO preferences VALUES ('x');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);

  LogCapture capture;
  PreferencesStore store;
  ASSERT_TRUE(store.Open(path_));
  EXPECT_TRUE(capture.ContainsError("foreign"));
  EXPECT_EQ(Backups().size(), 1u);
  // The replacement store must be writable, not merely open.
  EXPECT_TRUE(store.SetInt("a", 1));
}

}  // namespace
