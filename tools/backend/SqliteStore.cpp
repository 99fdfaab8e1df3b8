/*
 * Keeps devices, tracking events, messages, saves and promo counters in one SQLite file over a
 * single connection. Open must succeed first: it connects, brings the tables up to date and leaves
 * db_ set, and until then the data calls return their failure value. The calls here hold mutex_
 * from start to finish, which guards db_ and keeps the steps of one call together; Exec and
 * LogSqlError take no lock and rely on the caller's. Queries go through a local Statement declared
 * after the lock, so it is finalised before the mutex is released.
 */
#include "backend/SqliteStore.h"

#include <sqlite3.h>

#include <utility>

#include "backend/BackendLog.h"

namespace backend {
namespace {

// Runs on each successful Open, so every statement must tolerate tables that already exist; a
// column added here does not reach an old table and needs its own ALTER. A null delivered_at_ms
// means the message was never fetched, and MarkMessageRead depends on that. The two message
// indexes serve the fetch by addressee and the search for a repeated send.
constexpr const char* kSqliteSchema = R"sql(
CREATE TABLE IF NOT EXISTS devices (
  tkuid TEXT PRIMARY KEY,
  bundle_id TEXT NOT NULL,
  developer_device_id TEXT NOT NULL,
  advertising_id TEXT NOT NULL,
  platform TEXT NOT NULL,
  country TEXT NOT NULL,
  device TEXT NOT NULL,
  os_version TEXT NOT NULL,
  created_at_ms INTEGER NOT NULL,
  last_seen_at_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS events (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  tkuid TEXT NOT NULL REFERENCES devices(tkuid),
  bundle_id TEXT NOT NULL,
  country TEXT NOT NULL,
  device TEXT NOT NULL,
  platform TEXT NOT NULL,
  os_version TEXT NOT NULL,
  sdk_version TEXT NOT NULL,
  event_name TEXT NOT NULL,
  value TEXT NOT NULL,
  time_in_ms INTEGER NOT NULL,
  session_id TEXT NOT NULL,
  cfg_id TEXT NOT NULL,
  app_version TEXT NOT NULL,
  received_at_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS messages (
  message_id TEXT PRIMARY KEY,
  bundle_id TEXT NOT NULL,
  from_facebook_id TEXT NOT NULL,
  to_facebook_id TEXT NOT NULL,
  message TEXT NOT NULL,
  message_type TEXT NOT NULL,
  text TEXT NOT NULL,
  state TEXT NOT NULL,
  created_at_ms INTEGER NOT NULL,
  expires_at_ms INTEGER NOT NULL,
  delivered_at_ms INTEGER,
  read_at_ms INTEGER
);
CREATE INDEX IF NOT EXISTS messages_to ON messages(bundle_id, to_facebook_id, state);
CREATE INDEX IF NOT EXISTS messages_from ON messages(bundle_id, from_facebook_id, to_facebook_id, state);
CREATE TABLE IF NOT EXISTS saves (
  bundle_id TEXT NOT NULL,
  facebook_id TEXT NOT NULL,
  data TEXT NOT NULL,
  tkuid TEXT NOT NULL,
  updated_at_ms INTEGER NOT NULL,
  revision INTEGER NOT NULL DEFAULT 1,
  PRIMARY KEY (bundle_id, facebook_id)
);
CREATE TABLE IF NOT EXISTS promo_hits (
  campaign_id TEXT NOT NULL,
  kind TEXT NOT NULL,
  count INTEGER NOT NULL,
  last_at_ms INTEGER NOT NULL,
  PRIMARY KEY (campaign_id, kind)
);
)sql";

// Files made before saves counted their revisions gain the column (every record starts at 1).
constexpr const char* kAddRevision = "ALTER TABLE saves ADD COLUMN revision INTEGER NOT NULL DEFAULT 1";
// Stamped into the file as user_version by Open. Raising it needs a matching upgrade step there,
// since the number alone changes no table.
constexpr int kSchemaVersion = 2;

// One prepared statement; finalised when it goes out of scope.
class Statement {
 public:
  // A failed prepare leaves stmt_ null; Bind then does nothing and Step reports SQLITE_ERROR, so
  // callers meet the failure in their usual result check. No SQLite call comes between, so the
  // connection still holds the prepare error for LogSqlError.
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  // Finalising a null statement is harmless, so a failed prepare needs no special case.
  ~Statement() { sqlite3_finalize(stmt_); }
  // A copy would finalise the same handle twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Ok() const { return stmt_ != nullptr; }
  // Parameters count from 1, while the columns in Text and Int count from 0. SQLITE_TRANSIENT
  // makes SQLite copy the bytes, so the string need not outlive the call. An empty string is bound
  // as empty text, not NULL, which the NOT NULL columns accept.
  Statement& Bind(int index, const std::string& text) {
    if (stmt_) sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int index, std::int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
  // For statements that yield no rows: a returned row counts as failure, just like an error code.
  bool Run() { return Step() == SQLITE_DONE; }
  // NULL becomes an empty string. The byte count is asked for after the text, so it measures the
  // UTF-8 form just fetched, and embedded zero bytes survive.
  std::string Text(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string{};
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Reads by position, so the column order must stay in step with the SELECT in FindDevice.
DeviceRecord ReadDevice(const Statement& s) {
  DeviceRecord d;
  d.tkuid = s.Text(0);
  d.bundleId = s.Text(1);
  d.developerDeviceId = s.Text(2);
  d.advertisingId = s.Text(3);
  d.platform = s.Text(4);
  d.country = s.Text(5);
  d.device = s.Text(6);
  d.osVersion = s.Text(7);
  d.createdAtMs = s.Int(8);
  d.lastSeenAtMs = s.Int(9);
  return d;
}

}  // namespace

SqliteStore::~SqliteStore() { Close(); }

// Calling it on an open store returns true and ignores the path. On failure db_ is null again, so
// Open may be retried.
bool SqliteStore::Open(const std::string& path, std::string& error) {
  std::lock_guard lock(mutex_);
  if (db_) return true;
  // SQLite would take an empty name as a request for a temporary database that vanishes on close.
  if (path.empty()) {
    error = "no database file given";
    return false;
  }
  // NOMUTEX turns off SQLite's own locking of the connection, so every use of db_ has to happen
  // under mutex_.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  // A failed open usually still hands back a handle that carries the error text and must be
  // closed; it is null only when memory ran out.
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    error = std::string("cannot open database: ") + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  // Waits up to 2000 ms for a lock held by another connection before giving up. It is set first so
  // that the setup below already benefits.
  sqlite3_busy_timeout(db_, 2000);
  char* message = nullptr;
  // WAL lets a test or an operator read the file while the server writes it.
  const char* setup = "PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON;";
  bool prepared = sqlite3_exec(db_, setup, nullptr, nullptr, &message) == SQLITE_OK &&
                  sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, &message) == SQLITE_OK;
  if (prepared) {
    int version = 0;
    {
      Statement s(db_, "PRAGMA user_version");
      if (s.Step() == SQLITE_ROW) version = static_cast<int>(s.Int(0));
    }
    // Must be looked up before the schema runs, because afterwards the table exists in every file.
    bool hasSaves = false;
    {
      Statement s(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'saves'");
      hasSaves = s.Step() == SQLITE_ROW;
    }
    // The ALTER is only for files that already had saves below version 2. A new file has version 0
    // but no saves, so it gets the column from the schema, and adding it again would fail as a
    // duplicate. A file with saves at version 1 gets the ALTER, and one at version 2 skips it. The
    // version is stamped in the same transaction, so tables and number change together.
    prepared = sqlite3_exec(db_, kSqliteSchema, nullptr, nullptr, &message) == SQLITE_OK &&
               (!hasSaves || version >= 2 ||
                sqlite3_exec(db_, kAddRevision, nullptr, nullptr, &message) == SQLITE_OK) &&
               sqlite3_exec(db_, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str(), nullptr,
                            nullptr, &message) == SQLITE_OK &&
               sqlite3_exec(db_, "COMMIT", nullptr, nullptr, &message) == SQLITE_OK;
  }
  if (!prepared) {
    // The chain stops at its first failure, so at most one message was allocated. It has to be
    // copied before it is freed, and the connection's own text read before the close.
    error = std::string("cannot prepare database: ") + (message ? message : sqlite3_errmsg(db_));
    sqlite3_free(message);
    // Closing also rolls back a transaction still open, so a half-done upgrade leaves no trace.
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  return true;
}

// May be called repeatedly, and the destructor calls it too. Statements must be finalised by then,
// since sqlite3_close refuses a connection that still has some.
void SqliteStore::Close() {
  std::lock_guard lock(mutex_);
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// Needs an open db_ and mutex_ held. The SQL itself serves as the label in the log.
bool SqliteStore::Exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  LogSqlError(sql);
  return false;
}

// Reports the connection's most recent error, so call it before any further SQL, a ROLLBACK
// included, replaces that text.
void SqliteStore::LogSqlError(const char* what) {
  Log(engine::LogLevel::Error,
      std::string("storage failure (") + what + "): " + (db_ ? sqlite3_errmsg(db_) : "closed"));
}

// True means the lookup worked, not that the device exists: an unknown tkuid gives true with `out`
// empty. False is kept for storage failures.
bool SqliteStore::FindDevice(const std::string& tkuid, std::optional<DeviceRecord>& out) {
  std::lock_guard lock(mutex_);
  out.reset();
  if (!db_) return false;
  Statement s(db_,
              "SELECT tkuid, bundle_id, developer_device_id, advertising_id, platform, country, device, "
              "os_version, created_at_ms, last_seen_at_ms FROM devices WHERE tkuid = ?1");
  s.Bind(1, tkuid);
  const int rc = s.Step();
  if (rc == SQLITE_ROW) out = ReadDevice(s);
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) return true;
  LogSqlError("find device");
  return false;
}

// A plain insert: a tkuid already present breaks the primary key and returns false, leaving the
// stored row untouched.
bool SqliteStore::InsertDevice(const DeviceRecord& d) {
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  Statement s(
      db_,
      "INSERT INTO devices (tkuid, bundle_id, developer_device_id, advertising_id, platform, country, "
      "device, os_version, created_at_ms, last_seen_at_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
  s.Bind(1, d.tkuid).Bind(2, d.bundleId).Bind(3, d.developerDeviceId).Bind(4, d.advertisingId);
  s.Bind(5, d.platform).Bind(6, d.country).Bind(7, d.device).Bind(8, d.osVersion);
  s.Bind(9, d.createdAtMs).Bind(10, d.lastSeenAtMs);
  if (s.Run()) return true;
  LogSqlError("insert device");
  return false;
}

// Leaves bundle_id and created_at_ms as first stored. An update that matches no row also ends in
// SQLITE_DONE, so true does not prove that the device exists.
bool SqliteStore::RefreshDevice(const DeviceRecord& d) {
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  Statement s(
      db_,
      "UPDATE devices SET developer_device_id = ?2, advertising_id = ?3, platform = ?4, country = ?5, "
      "device = ?6, os_version = ?7, last_seen_at_ms = ?8 WHERE tkuid = ?1");
  s.Bind(1, d.tkuid).Bind(2, d.developerDeviceId).Bind(3, d.advertisingId).Bind(4, d.platform);
  s.Bind(5, d.country).Bind(6, d.device).Bind(7, d.osVersion).Bind(8, d.lastSeenAtMs);
  if (s.Run()) return true;
  LogSqlError("refresh device");
  return false;
}

// The bundle comes from the device record, while country, device, platform and versions come from
// the batch, so each event keeps the values it was sent with. The device must already be stored,
// or the foreign key rejects the insert. An empty batch succeeds and adds nothing.
bool SqliteStore::InsertEvents(const DeviceRecord& device, const TrackingBatchInfo& info,
                               const std::vector<TrackingEventRecord>& events, std::int64_t receivedAtMs) {
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  if (!Exec("BEGIN IMMEDIATE")) return false;
  for (const TrackingEventRecord& e : events) {
    Statement s(db_,
                "INSERT INTO events (tkuid, bundle_id, country, device, platform, os_version, sdk_version, "
                "event_name, value, time_in_ms, session_id, cfg_id, app_version, received_at_ms) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    s.Bind(1, device.tkuid).Bind(2, device.bundleId).Bind(3, info.country).Bind(4, info.device);
    s.Bind(5, info.platform).Bind(6, info.osVersion).Bind(7, info.sdkVersion).Bind(8, e.eventName);
    s.Bind(9, e.value).Bind(10, e.timeInMs).Bind(11, e.sessionId).Bind(12, e.cfgId).Bind(13, e.appVersion);
    s.Bind(14, receivedAtMs);
    if (!s.Run()) {
      // Logged before the rollback, which would overwrite the error text. The rollback then drops
      // the events of this batch already inserted.
      LogSqlError("insert event");
      Exec("ROLLBACK");
      return false;
    }
  }
  return Exec("COMMIT");
}

// Looks for an equal unread message and inserts only when there is none, all in one transaction.
// The time limit is inclusive: with repeatSinceMs 5000, a twin created at 5000 gives Repeated and
// one at 4999 does not. Once the twin is read, the same send is stored again.
SendOutcome SqliteStore::InsertMessage(const MessageRecord& m, std::int64_t repeatSinceMs) {
  std::lock_guard lock(mutex_);
  if (!db_) return SendOutcome::Failed;
  // IMMEDIATE takes the write lock first, so another server on this file cannot slip the same
  // send in between the look and the insert.
  if (!Exec("BEGIN IMMEDIATE")) return SendOutcome::Failed;
  // For failures after BEGIN: logs first, while the error text is intact, then ends the
  // transaction so that the next call can begin its own.
  auto fail = [&](const char* what) {
    LogSqlError(what);
    Exec("ROLLBACK");
    return SendOutcome::Failed;
  };
  {
    Statement s(
        db_,
        "SELECT 1 FROM messages WHERE bundle_id = ?1 AND from_facebook_id = ?2 AND to_facebook_id = ?3 "
        "AND state = 'unread' AND message_type = ?4 AND message = ?5 AND text = ?6 AND created_at_ms >= ?7 "
        "LIMIT 1");
    s.Bind(1, m.bundleId).Bind(2, m.fromFacebookId).Bind(3, m.toFacebookId).Bind(4, m.messageType);
    s.Bind(5, m.message).Bind(6, m.text).Bind(7, repeatSinceMs);
    const int rc = s.Step();
    if (rc == SQLITE_ROW) {
      // Nothing was written; this only ends the transaction and gives up the write lock.
      Exec("ROLLBACK");
      return SendOutcome::Repeated;
    }
    if (rc != SQLITE_DONE) return fail("look for a repeated message");
  }
  // delivered_at_ms and read_at_ms are left out and so start as NULL. A message_id already in use
  // breaks the primary key and ends in Failed.
  Statement s(db_,
              "INSERT INTO messages (message_id, bundle_id, from_facebook_id, to_facebook_id, message, "
              "message_type, text, state, created_at_ms, expires_at_ms) "
              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
  s.Bind(1, m.messageId).Bind(2, m.bundleId).Bind(3, m.fromFacebookId).Bind(4, m.toFacebookId);
  s.Bind(5, m.message).Bind(6, m.messageType).Bind(7, m.text).Bind(8, m.state);
  s.Bind(9, m.createdAtMs).Bind(10, m.expiresAtMs);
  if (!s.Run()) return fail("insert message");
  return Exec("COMMIT") ? SendOutcome::Stored : SendOutcome::Failed;
}

// Returns unread messages that expire strictly after nowMs, oldest first, with rowid settling
// equal times by insertion order. Fetching does not make them read, so they come back on each
// fetch until marked or expired. No match gives an empty list; nullopt means a storage failure.
std::optional<std::vector<MessageRecord>> SqliteStore::FetchMessages(const std::string& bundleId,
                                                                     const std::string& toFacebookId,
                                                                     const std::string& messageType,
                                                                     std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  if (!db_) return std::nullopt;
  std::vector<MessageRecord> out;
  {
    // An empty type asks for every type.
    Statement s(
        db_,
        "SELECT message_id, bundle_id, from_facebook_id, to_facebook_id, message, message_type, text, "
        "state, created_at_ms, expires_at_ms FROM messages "
        "WHERE bundle_id = ?1 AND to_facebook_id = ?2 AND (?3 = '' OR message_type = ?3) "
        "AND state = 'unread' AND expires_at_ms > ?4 ORDER BY created_at_ms, rowid");
    s.Bind(1, bundleId).Bind(2, toFacebookId).Bind(3, messageType).Bind(4, nowMs);
    if (!s.Ok()) {
      LogSqlError("fetch messages");
      return std::nullopt;
    }
    int rc = 0;
    while ((rc = s.Step()) == SQLITE_ROW) {
      MessageRecord m;
      m.messageId = s.Text(0);
      m.bundleId = s.Text(1);
      m.fromFacebookId = s.Text(2);
      m.toFacebookId = s.Text(3);
      m.message = s.Text(4);
      m.messageType = s.Text(5);
      m.text = s.Text(6);
      m.state = s.Text(7);
      m.createdAtMs = s.Int(8);
      m.expiresAtMs = s.Int(9);
      out.push_back(std::move(m));
    }
    // The loop also ends on an error, and only SQLITE_DONE proves the list is complete, so a
    // partial one is not returned.
    if (rc != SQLITE_DONE) {
      LogSqlError("fetch messages");
      return std::nullopt;
    }
  }
  // The SELECT is finalised by now, so its read snapshot does not stay open under these writes.
  // The IS NULL test keeps the time of the first delivery when a message is fetched again.
  for (const MessageRecord& m : out) {
    Statement s(db_,
                "UPDATE messages SET delivered_at_ms = ?2 WHERE message_id = ?1 AND delivered_at_ms IS NULL");
    s.Bind(1, m.messageId).Bind(2, nowMs);
    if (!s.Run()) {
      LogSqlError("mark delivered");
      return std::nullopt;
    }
  }
  return out;
}

// Checks in order: the message must exist in this bundle and have been delivered, then the caller
// must be its addressee. A message not yet fetched is therefore NotFound, whoever asks.
MarkOutcome SqliteStore::MarkMessageRead(const std::string& bundleId, const std::string& messageId,
                                         const std::string& caller, std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  if (!db_) return MarkOutcome::Failed;
  std::string addressee;
  {
    Statement s(db_,
                "SELECT to_facebook_id FROM messages WHERE message_id = ?1 AND bundle_id = ?2 "
                "AND delivered_at_ms IS NOT NULL");
    s.Bind(1, messageId).Bind(2, bundleId);
    const int rc = s.Step();
    if (rc == SQLITE_DONE) return MarkOutcome::NotFound;
    if (rc != SQLITE_ROW) {
      LogSqlError("find message");
      return MarkOutcome::Failed;
    }
    addressee = s.Text(0);
  }
  if (caller != addressee) return MarkOutcome::NotAddressee;
  // Marking twice is harmless and returns Marked again: read first at 1000 and again at 2000,
  // read_at_ms stays 1000. The message_id alone is enough here because it is the primary key and
  // the bundle was checked above.
  Statement s(
      db_, "UPDATE messages SET state = 'read', read_at_ms = COALESCE(read_at_ms, ?2) WHERE message_id = ?1");
  s.Bind(1, messageId).Bind(2, nowMs);
  if (s.Run()) return MarkOutcome::Marked;
  LogSqlError("mark message");
  return MarkOutcome::Failed;
}

// A player without a save gets an empty string, and nullopt is kept for storage failures, so
// callers can tell the two apart.
std::optional<std::string> SqliteStore::LoadSave(const std::string& bundleId, const std::string& facebookId) {
  std::lock_guard lock(mutex_);
  if (!db_) return std::nullopt;
  Statement s(db_, "SELECT data FROM saves WHERE bundle_id = ?1 AND facebook_id = ?2");
  s.Bind(1, bundleId).Bind(2, facebookId);
  const int rc = s.Step();
  if (rc == SQLITE_ROW) return s.Text(0);
  if (rc == SQLITE_DONE) return std::string{};
  LogSqlError("load save");
  return std::nullopt;
}

// One statement either creates or replaces the save. A new record takes revision 1 from the column
// default; storing the same data again keeps 1 but still updates tkuid and time, and different
// data makes it 2. In the update, saves.data is the old value and excluded.data the new one.
bool SqliteStore::StoreSave(const std::string& bundleId, const std::string& facebookId,
                            const std::string& data, const std::string& tkuid, std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  Statement s(
      db_,
      "INSERT INTO saves (bundle_id, facebook_id, data, tkuid, updated_at_ms) VALUES (?1, ?2, ?3, ?4, ?5) "
      "ON CONFLICT (bundle_id, facebook_id) DO UPDATE SET data = excluded.data, tkuid = excluded.tkuid, "
      "updated_at_ms = excluded.updated_at_ms, "
      "revision = saves.revision + (CASE WHEN saves.data = excluded.data THEN 0 ELSE 1 END)");
  s.Bind(1, bundleId).Bind(2, facebookId).Bind(3, data).Bind(4, tkuid).Bind(5, nowMs);
  if (s.Run()) return true;
  LogSqlError("store save");
  return false;
}

// The first hit for a campaign and kind inserts a count of 1; the next conflicts on the key and
// raises it to 2. Adding inside the statement means servers sharing the file lose no hits to a
// separate read and write.
bool SqliteStore::CountPromoHit(const std::string& campaignId, const std::string& kind, std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  Statement s(
      db_,
      "INSERT INTO promo_hits (campaign_id, kind, count, last_at_ms) VALUES (?1, ?2, 1, ?3) "
      "ON CONFLICT (campaign_id, kind) DO UPDATE SET count = count + 1, last_at_ms = excluded.last_at_ms");
  s.Bind(1, campaignId).Bind(2, kind).Bind(3, nowMs);
  if (s.Run()) return true;
  LogSqlError("count promo hit");
  return false;
}

}  // namespace backend
