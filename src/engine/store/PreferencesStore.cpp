/*
 * Stores typed preferences in one SQLite table and starts afresh when the file is damaged. Open
 * runs OpenDatabase, which sets the journal and sync modes, checks the file, creates the table if
 * needed and prepares the statements that later calls reuse. Getters read through ReadRow; setters
 * and deletes go through RunWrite, which calls StepWrite. When Open or RunWrite meets damage,
 * RecoverFromCorruption moves the file aside and opens an empty one. CloseDatabase ends the
 * connection, its statements and the batch state together.
 */
#include "engine/store/PreferencesStore.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::string_view kPreferencesStoreTag = "[PreferencesStore]";

constexpr const char* kSelectSql = "SELECT type, value FROM preferences WHERE key = ?1";
// REPLACE swaps the whole row, so setting a key again with another type changes type and value
// together.
constexpr const char* kUpsertSql =
    "INSERT OR REPLACE INTO preferences (key, type, value) VALUES (?1, ?2, ?3)";
constexpr const char* kDeleteSql = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM preferences";
// The value column has no declared type, so SQLite keeps what was bound without converting it: the
// text '12' stays text.
constexpr const char* kCreateSql =
    "CREATE TABLE preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value) WITHOUT ROWID";

void LogError(const std::string& message) { Log(LogLevel::Error, kPreferencesStoreTag, message); }

// These names are stored in the type column, so they have to match both TypeFromName and the CHECK
// in kCreateSql.
const char* TypeName(PreferenceType type) {
  switch (type) {
    case PreferenceType::Int:
      return "int";
    case PreferenceType::Float:
      return "float";
    case PreferenceType::String:
      return "string";
  }
  return "string";
}

std::optional<PreferenceType> TypeFromName(std::string_view name) {
  if (name == "int") return PreferenceType::Int;
  if (name == "float") return PreferenceType::Float;
  if (name == "string") return PreferenceType::String;
  return std::nullopt;
}

// Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267
// & 0xff is 11, SQLITE_CORRUPT.
bool IsCorruption(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsBusy(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string Quoted(std::string_view key) { return "'" + std::string(key) + "'"; }

// Runs a statement that yields at most one text row; the text lands in result when given.
int QueryText(sqlite3* db, const char* sql, std::string* result) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    if (result) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      *result = text ? reinterpret_cast<const char*>(text) : "";
    }
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    // No row gives an empty string and still counts as success; OpenDatabase uses this to see that
    // the table is missing.
    if (result) result->clear();
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

bool IsMissingOrEmpty(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  // If the size cannot be read, only a path that does not exist counts as missing.
  return ec ? !std::filesystem::exists(path, ec) : size == 0;
}

std::string BackupName(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = path + ".corrupt-" + stamp;
  std::string name = base;
  std::error_code ec;
  // The stamp is exact only to the second, so a taken name gets -2, then -3. The -wal name is
  // checked too, because the log moves along with the database and must not replace an older one.
  for (int n = 2; std::filesystem::exists(name, ec) || std::filesystem::exists(name + "-wal", ec); ++n)
    name = base + "-" + std::to_string(n);
  return name;
}

}  // namespace

struct PreferencesStore::Row {
  std::optional<PreferenceType> type;  // nullopt for a row whose type is not ours
  sqlite3_int64 integer = 0;
  double real = 0;
  std::string text;
  // Kept apart because SQLite reads a NULL as 0 or as no text, which would look like a real value.
  bool null = false;
};

// A value on its way into a statement. The text borrows the caller's characters, which have to
// last until RunWrite returns, since a write can be repeated after recovery.
struct PreferencesStore::Value {
  PreferenceType type;
  sqlite3_int64 integer = 0;
  double real = 0;
  std::string_view text;
};

PreferencesStore::~PreferencesStore() { Close(); }

void PreferencesStore::SetBusyTimeout(std::chrono::milliseconds timeout) {
  busyTimeout_ = timeout;
  if (db_) sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout_.count()));
}

// Closes the current database first, which rolls back a batch in progress. Only damage leads to a
// second try with a new file; a lock or another error leaves the file where it is.
bool PreferencesStore::Open(const std::string& path) {
  Close();
  path_ = path;
  if (path.empty()) {
    LogError("no database path given");
    return false;
  }
  switch (OpenDatabase()) {
    case OpenResult::Ok:
      return true;
    case OpenResult::Failed:
      return false;
    case OpenResult::Corrupt:
      break;
  }
  return RecoverFromCorruption("the database file is damaged");
}

void PreferencesStore::Close() { CloseDatabase(); }

bool PreferencesStore::Flush() {
  // A checkpoint cannot run inside this connection's own write transaction. The test uses the
  // depth, so it also refuses in a batch whose BEGIN failed.
  if (!db_ || batchDepth_ > 0) return false;
  int logFrames = 0, copied = 0;
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copied);
  if (rc == SQLITE_OK) return true;
  ReportFailure(rc, "writing through", "every commit");
  return false;
}

bool PreferencesStore::BeginBatch() {
  // Only the outermost call starts a transaction; nested ones report how that went. The depth
  // rises even on failure, so each BeginBatch needs its EndBatch.
  if (batchDepth_++ > 0) return batchOpen_;
  if (!db_) return false;
  // IMMEDIATE takes the write lock now, so a lock held elsewhere shows up here and not at the
  // first write.
  const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  batchOpen_ = rc == SQLITE_OK;
  if (!batchOpen_) ReportFailure(rc, "starting a batch of", "writes");
  return batchOpen_;
}

bool PreferencesStore::EndBatch() {
  if (batchDepth_ == 0) return false;
  // With two nested batches the depth goes 2, 1, 0, and only the step to 0 commits.
  if (--batchDepth_ > 0) return batchOpen_;
  if (!batchOpen_) return false;
  batchOpen_ = false;
  if (!db_) return false;
  const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  // Reported before the rollback, because that call would replace SQLite's error message.
  ReportFailure(rc, "committing a batch of", "writes");
  // A failed COMMIT can leave the transaction open, which would hold the lock and make the next
  // BEGIN fail.
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

void PreferencesStore::CloseDatabase() {
  // A batch still open is unfinished: closing rolls it back, so it lands whole or not at all.
  batchOpen_ = false;
  batchDepth_ = 0;
  // Statements go before the connection, since sqlite3_close_v2 keeps it alive while any remain.
  // Finalizing null does nothing, so this also fits an open that stopped halfway.
  for (sqlite3_stmt** stmt : {&select_, &upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

PreferencesStore::OpenResult PreferencesStore::OpenDatabase() {
  const auto fail = [this](int code, std::string_view action) {
    // Copied before CloseDatabase, because the message belongs to the connection.
    const std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    CloseDatabase();
    if (IsCorruption(code)) return OpenResult::Corrupt;
    if (IsBusy(code))
      LogError("cannot open '" + path_ + "': the database is locked by another process (" +
               std::string(action) + ")");
    else
      LogError("cannot open '" + path_ + "' (" + std::string(action) + "): " + detail);
    return OpenResult::Failed;
  };

  std::error_code ec;
  if (std::filesystem::is_directory(path_, ec)) {
    LogError("cannot open '" + path_ + "': it is a folder");
    return OpenResult::Failed;
  }

  // A database this open creates holds nothing yet, so setting it up (its header, the switch to WAL, the
  // table) waits for no disk sync: the first checkpoint, on close at the latest, syncs it together with
  // the first values, as it does every commit. A cut before that finds an empty or damaged new file,
  // which is started afresh (nothing was in it).
  const bool fresh = IsMissingOrEmpty(path_);
  // A failed open can still hand back a connection, so this error goes through fail as well, which
  // closes it.
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "open");
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout_.count()));
  if (fresh && (rc = QueryText(db_, "PRAGMA synchronous = OFF", nullptr)) != SQLITE_OK)
    return fail(rc, "synchronous");

  std::string mode;
  if ((rc = QueryText(db_, "PRAGMA journal_mode = WAL", &mode)) != SQLITE_OK) return fail(rc, "journal mode");
  if (mode != "wal")
    Log(LogLevel::Warning, kPreferencesStoreTag, "journal mode stays '" + mode + "' for '" + path_ + "'");
  // Each commit reaches the write-ahead log before it returns, so it survives the process being killed;
  // only a checkpoint waits for the disk. A power cut may lose the latest commits, never corrupt the
  // file. Without WAL, NORMAL would risk corruption on a power cut: keep FULL there.
  const char* sync = mode == "wal" ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL";
  // An existing file gets its sync level here; a fresh one keeps OFF until its table exists and
  // gets the same level further down.
  if (!fresh && (rc = QueryText(db_, sync, nullptr)) != SQLITE_OK) return fail(rc, "synchronous");

  std::string check;
  if ((rc = QueryText(db_, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc, "check");
  // A sound file gives the single row "ok"; otherwise the first row describes a problem.
  if (check != "ok") {
    CloseDatabase();
    return OpenResult::Corrupt;
  }

  std::string table;
  rc = QueryText(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'preferences'", &table);
  if (rc != SQLITE_OK) return fail(rc, "schema");
  if (table.empty() && (rc = sqlite3_exec(db_, kCreateSql, nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail(rc, "create table");
  if (fresh && (rc = QueryText(db_, sync, nullptr)) != SQLITE_OK) return fail(rc, "synchronous");

  const std::pair<const char*, sqlite3_stmt**> statements[] = {
      {kSelectSql, &select_}, {kUpsertSql, &upsert_}, {kDeleteSql, &delete_}, {kDeleteAllSql, &deleteAll_}};
  // Preparing looks up the table and its columns, so it has to follow the table's creation.
  for (const auto& [sql, stmt] : statements) {
    rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (rc != SQLITE_OK) {
      // A lock must not be taken for a foreign table, or a good database would be moved aside.
      if (IsBusy(rc) || IsCorruption(rc)) return fail(rc, "prepare");
      // A "preferences" table of some other shape: not a database of ours.
      LogError("'" + path_ + "' holds a foreign preferences table: " + sqlite3_errmsg(db_));
      CloseDatabase();
      return OpenResult::Corrupt;
    }
  }
  return OpenResult::Ok;
}

bool PreferencesStore::MoveCorruptFilesAside() {
  const std::string backup = BackupName(path_);
  std::error_code ec;
  // The database moves first: if that fails, no file has changed and recovery stops.
  std::filesystem::rename(path_, backup, ec);
  if (ec) {
    LogError("cannot move the damaged database '" + path_ + "' aside: " + ec.message());
    return false;
  }
  // The write-ahead log belongs to the damaged file: keep it beside the backup, where SQLite looks for it.
  if (std::filesystem::exists(path_ + "-wal", ec))
    std::filesystem::rename(path_ + "-wal", backup + "-wal", ec);
  // The -shm file is only an index of the log, which SQLite can rebuild, so it is not kept.
  std::filesystem::remove(path_ + "-shm", ec);
  LogError("the damaged database was kept as '" + backup + "'; starting with fresh preferences");
  return true;
}

bool PreferencesStore::RecoverFromCorruption(const std::string& reason) {
  LogError("'" + path_ + "': " + reason);
  // The files are closed before they are renamed. This also ends any batch, so the matching
  // EndBatch returns false and the repeated write commits on its own.
  CloseDatabase();
  if (!MoveCorruptFilesAside()) return false;
  if (OpenDatabase() != OpenResult::Ok) {
    CloseDatabase();
    LogError("cannot start a fresh database at '" + path_ + "'");
    return false;
  }
  return true;
}

void PreferencesStore::ReportFailure(int code, std::string_view action, std::string_view key) const {
  if (IsBusy(code))
    LogError(std::string(action) + " " + Quoted(key) + " failed: the database is locked by another process");
  else
    LogError(std::string(action) + " " + Quoted(key) +
             " failed: " + (db_ ? sqlite3_errmsg(db_) : "not open"));
}

// An empty key, a closed database, a missing row and a read error all give nullopt, so the getters
// return their default. Only the read error is logged, and damage found here does not start
// recovery.
std::optional<PreferencesStore::Row> PreferencesStore::ReadRow(std::string_view key) const {
  if (!db_ || key.empty()) return std::nullopt;
  sqlite3_stmt* stmt = select_;
  // SQLITE_STATIC makes no copy, which works because the binding is cleared before this method
  // returns.
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  std::optional<Row> row;
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    row.emplace();
    const unsigned char* type = sqlite3_column_text(stmt, 0);
    // An unknown type name keeps the row but leaves the type empty: HasKey says true while TypeOf
    // gives nullopt.
    row->type = TypeFromName(type ? reinterpret_cast<const char*>(type) : "");
    row->null = sqlite3_column_type(stmt, 1) == SQLITE_NULL;
    if (row->type == PreferenceType::Int) {
      row->integer = sqlite3_column_int64(stmt, 1);
    } else if (row->type == PreferenceType::Float) {
      row->real = sqlite3_column_double(stmt, 1);
    } else if (row->type == PreferenceType::String) {
      const unsigned char* text = sqlite3_column_text(stmt, 1);
      // The length comes from SQLite, so a text with a zero byte inside is kept whole.
      row->text.assign(text ? reinterpret_cast<const char*>(text) : "",
                       static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
    }
  } else if (rc != SQLITE_DONE) {
    ReportFailure(rc, "reading", key);
  }
  // A statement left open would hold its read snapshot and could keep Flush from emptying the log.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return row;
}

bool PreferencesStore::HasKey(std::string_view key) const { return ReadRow(key).has_value(); }

std::optional<PreferenceType> PreferencesStore::TypeOf(std::string_view key) const {
  std::optional<Row> row = ReadRow(key);
  return row ? row->type : std::nullopt;
}

int PreferencesStore::GetInt(std::string_view key, int defaultValue) const {
  std::optional<Row> row = ReadRow(key);
  if (!row) return defaultValue;
  if (row->type != PreferenceType::Int || row->null) {
    Log(LogLevel::Info, kPreferencesStoreTag, Quoted(key) + " does not hold an int");
    return defaultValue;
  }
  // SQLite integers have 64 bits: with a 32-bit int, 2147483648 is one too large and gives the
  // default instead of wrapping.
  if (row->integer < std::numeric_limits<int>::min() || row->integer > std::numeric_limits<int>::max()) {
    Log(LogLevel::Info, kPreferencesStoreTag, Quoted(key) + " holds an int out of range");
    return defaultValue;
  }
  return static_cast<int>(row->integer);
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
  std::optional<Row> row = ReadRow(key);
  if (!row) return defaultValue;
  if (row->type != PreferenceType::Float) {
    Log(LogLevel::Info, kPreferencesStoreTag, Quoted(key) + " does not hold a float");
    return defaultValue;
  }
  // SQLite keeps NaN as NULL.
  if (row->null) return std::numeric_limits<float>::quiet_NaN();
  // SetFloat widened the float to a double, which loses nothing, so this cast gives the same float
  // back.
  return static_cast<float>(row->real);
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::optional<Row> row = ReadRow(key);
  if (!row) return std::string(defaultValue);
  if (row->type != PreferenceType::String || row->null) {
    Log(LogLevel::Info, kPreferencesStoreTag, Quoted(key) + " does not hold a string");
    return std::string(defaultValue);
  }
  // The move is written out because row->text is a member, which a plain return would copy.
  return std::move(row->text);
}

// Runs the statement once and returns SQLite's code, SQLITE_DONE on success. The value is read
// only for Set and must not be null then.
int PreferencesStore::StepWrite(WriteOp op, std::string_view key, const Value* value) {
  sqlite3_stmt* stmt = op == WriteOp::Set ? upsert_ : op == WriteOp::Delete ? delete_ : deleteAll_;
  if (op != WriteOp::DeleteAll)
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (op == WriteOp::Set) {
    sqlite3_bind_text(stmt, 2, TypeName(value->type), -1, SQLITE_STATIC);
    switch (value->type) {
      case PreferenceType::Int:
        sqlite3_bind_int64(stmt, 3, value->integer);
        break;
      case PreferenceType::Float:
        if (std::isnan(value->real))
          sqlite3_bind_null(stmt, 3);
        else
          sqlite3_bind_double(stmt, 3, value->real);
        break;
      case PreferenceType::String:
        // A null pointer would bind NULL; an empty string must stay a string.
        sqlite3_bind_text(stmt, 3, value->text.data() ? value->text.data() : "",
                          static_cast<int>(value->text.size()), SQLITE_STATIC);
        break;
    }
  }
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc;
}

bool PreferencesStore::RunWrite(WriteOp op, std::string_view key, const Value* value) {
  const std::string_view action = op == WriteOp::Set ? "saving" : "deleting";
  // This text is only for the messages, as StepWrite binds no key for DeleteAll.
  if (op == WriteOp::DeleteAll) key = "every key";
  if (!db_) {
    LogError(std::string(action) + " " + Quoted(key) + " failed: no database is open");
    return false;
  }
  int rc = StepWrite(op, key, value);
  if (rc == SQLITE_DONE) return true;
  if (IsCorruption(rc)) {
    if (!RecoverFromCorruption("damage found while " + std::string(action) + " " + Quoted(key))) return false;
    // Recovery prepared new statements, so StepWrite picks them up again here. The new file starts
    // empty; earlier values stay in the backup.
    rc = StepWrite(op, key, value);
    if (rc == SQLITE_DONE) return true;
  }
  ReportFailure(rc, action, key);
  return false;
}

bool PreferencesStore::SetInt(std::string_view key, int value) {
  if (key.empty()) {
    LogError("SetInt: the key is empty");
    return false;
  }
  // The fields are type, integer, real and text; StepWrite binds only the one that matches the
  // type.
  Value v{PreferenceType::Int, value, 0, {}};
  return RunWrite(WriteOp::Set, key, &v);
}

bool PreferencesStore::SetFloat(std::string_view key, float value) {
  if (key.empty()) {
    LogError("SetFloat: the key is empty");
    return false;
  }
  Value v{PreferenceType::Float, 0, value, {}};
  return RunWrite(WriteOp::Set, key, &v);
}

bool PreferencesStore::SetString(std::string_view key, std::string_view value) {
  if (key.empty()) {
    LogError("SetString: the key is empty");
    return false;
  }
  // SQLite takes the byte count as an int, so a longer value would not survive the cast in
  // StepWrite.
  if (value.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    LogError("SetString " + Quoted(key) + ": the value is too long");
    return false;
  }
  Value v{PreferenceType::String, 0, 0, value};
  return RunWrite(WriteOp::Set, key, &v);
}

bool PreferencesStore::DeleteKey(std::string_view key) {
  // The setters refuse an empty key, so there is nothing to delete, and this succeeds even with no
  // database open.
  if (key.empty()) return true;
  // Deleting a key that is not stored also succeeds, since the statement simply matches no row.
  return RunWrite(WriteOp::Delete, key, nullptr);
}

bool PreferencesStore::DeleteAll() { return RunWrite(WriteOp::DeleteAll, {}, nullptr); }

}  // namespace engine
