#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class PreferenceType { Int, Float, String };

// The game's preferences: one SQLite database file, one row per key holding the value and its type.
// Every Set is its own transaction, committed to the write-ahead log before it returns, so a value
// survives the process being killed right afterwards (WAL with synchronous NORMAL: a power cut can lose
// the latest commits but never corrupts the file; see docs/ARCHITECTURE.md). A file left by an older
// build in the rollback journal is switched to WAL when it opens, its values kept. Keys and values only ever
// reach SQLite as bound parameters. Keys are case-sensitive; the empty key is refused.
//
// Typing: a key holds one type at a time; a Set of another type replaces value and type. A Get of the
// wrong type (GetInt of a string key) returns the default, noting it only in verbose logs.
//
// Failures never throw. A file that cannot be opened, or a database another process keeps locked past the
// busy timeout, gives false and an error line and leaves the stored data as it is. A corrupt file is moved
// aside to "<path>.corrupt-<date>-<time>" (with its -wal file) so nothing is lost, and a fresh database is
// started in its place. Main thread only.
class PreferencesStore {
 public:
  PreferencesStore() = default;
  ~PreferencesStore();
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  // Opens (creating when missing) the database at path; closes any database open before. The folder must
  // exist already (DataFolders::EnsurePersistentDataFolder).
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  // Writes every commit through to the database file and syncs it now (the checkpoint closing does), so
  // a close right after has nothing to sync. False with no database open, inside a batch, or when the
  // checkpoint fails (the commits stay in the write-ahead log).
  bool Flush();
  const std::string& Path() const { return path_; }
  // How long a Set waits for another writer before it gives up (default one second).
  void SetBusyTimeout(std::chrono::milliseconds timeout);

  bool HasKey(std::string_view key) const;
  std::optional<PreferenceType> TypeOf(std::string_view key) const;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  // True when the key is gone afterwards (also when it was never there).
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Writes that belong together (a level passed and the pointer that moves past it): between BeginBatch
  // and EndBatch every write joins one transaction, committed and synced at EndBatch, so a kill leaves
  // all of them or none. Batches nest; the outermost EndBatch commits. Reads see the batch's writes.
  bool BeginBatch();
  bool EndBatch();

 private:
  enum class OpenResult { Ok, Corrupt, Failed };
  enum class WriteOp { Set, Delete, DeleteAll };
  struct Row;
  struct Value;

  OpenResult OpenDatabase();
  void CloseDatabase();
  bool MoveCorruptFilesAside();
  bool RecoverFromCorruption(const std::string& reason);
  void ReportFailure(int code, std::string_view action, std::string_view key) const;
  std::optional<Row> ReadRow(std::string_view key) const;
  // Runs one write statement; a corruption found on the way is recovered from and the write retried once.
  bool RunWrite(WriteOp op, std::string_view key, const Value* value);
  int StepWrite(WriteOp op, std::string_view key, const Value* value);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::string path_;
  std::chrono::milliseconds busyTimeout_{1000};
  int batchDepth_ = 0;
  bool batchOpen_ = false;  // the outer batch's transaction is running
};

}  // namespace engine
