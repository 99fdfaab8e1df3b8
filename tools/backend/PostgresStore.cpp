/*
 * Keeps devices, tracking events, player messages, saves and promotion counters in PostgreSQL
 * through libpq. Open has to succeed first: it remembers the URL, creates the tables and puts the
 * first connection into the pool. Each later call borrows a connection through a Lease, runs its
 * statements with Run and gives the connection back on leaving scope; when the pool is exhausted,
 * callers wait. The idle list and the count of open connections are shared between threads under
 * one mutex. Database errors are logged and returned as false, nullopt or a Failed outcome.
 */
#include "backend/PostgresStore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "backend/BackendLog.h"

namespace backend {
namespace {

// Taken while the tables are created, so servers starting together do not race on them.
constexpr long long kSchemaLockKey = 0x43617073686f7401LL;

// Runs at each start, so each statement has to tolerate what already exists. IF NOT EXISTS leaves
// an existing table as it is: changing a column here does not change a database created earlier.
// An event needs its device row first because of the foreign key. In messages, seq orders rows
// created in the same millisecond, and delivered_at_ms stays NULL until the first fetch.
constexpr const char* kPostgresSchema = R"sql(
CREATE TABLE IF NOT EXISTS devices (
  tkuid TEXT PRIMARY KEY,
  bundle_id TEXT NOT NULL,
  developer_device_id TEXT NOT NULL,
  advertising_id TEXT NOT NULL,
  platform TEXT NOT NULL,
  country TEXT NOT NULL,
  device TEXT NOT NULL,
  os_version TEXT NOT NULL,
  created_at_ms BIGINT NOT NULL,
  last_seen_at_ms BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS events (
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  tkuid TEXT NOT NULL REFERENCES devices(tkuid),
  bundle_id TEXT NOT NULL,
  country TEXT NOT NULL,
  device TEXT NOT NULL,
  platform TEXT NOT NULL,
  os_version TEXT NOT NULL,
  sdk_version TEXT NOT NULL,
  event_name TEXT NOT NULL,
  value TEXT NOT NULL,
  time_in_ms BIGINT NOT NULL,
  session_id TEXT NOT NULL,
  cfg_id TEXT NOT NULL,
  app_version TEXT NOT NULL,
  received_at_ms BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS messages (
  seq BIGINT GENERATED ALWAYS AS IDENTITY,
  message_id TEXT PRIMARY KEY,
  bundle_id TEXT NOT NULL,
  from_facebook_id TEXT NOT NULL,
  to_facebook_id TEXT NOT NULL,
  message TEXT NOT NULL,
  message_type TEXT NOT NULL,
  text TEXT NOT NULL,
  state TEXT NOT NULL,
  created_at_ms BIGINT NOT NULL,
  expires_at_ms BIGINT NOT NULL,
  delivered_at_ms BIGINT,
  read_at_ms BIGINT
);
CREATE INDEX IF NOT EXISTS messages_to ON messages(bundle_id, to_facebook_id, state);
CREATE INDEX IF NOT EXISTS messages_from ON messages(bundle_id, from_facebook_id, to_facebook_id, state);
CREATE TABLE IF NOT EXISTS saves (
  bundle_id TEXT NOT NULL,
  facebook_id TEXT NOT NULL,
  data TEXT NOT NULL,
  tkuid TEXT NOT NULL,
  updated_at_ms BIGINT NOT NULL,
  revision BIGINT NOT NULL DEFAULT 1,
  PRIMARY KEY (bundle_id, facebook_id)
);
CREATE TABLE IF NOT EXISTS promo_hits (
  campaign_id TEXT NOT NULL,
  kind TEXT NOT NULL,
  count BIGINT NOT NULL,
  last_at_ms BIGINT NOT NULL,
  PRIMARY KEY (campaign_id, kind)
);
)sql";

// One result; cleared when it goes out of scope.
class Result {
 public:
  // Takes ownership of the pointer, which may be null; PQclear accepts null, so a moved-from
  // Result is destroyed without effect.
  explicit Result(PGresult* result) : result_(result) {}
  ~Result() { PQclear(result_); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  Result(Result&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}

  bool Ok() const {
    // libpq returns a null result when it runs out of memory or cannot send the command, and that
    // counts as a fatal error.
    const ExecStatusType status = result_ ? PQresultStatus(result_) : PGRES_FATAL_ERROR;
    // Statements without rows end in COMMAND_OK; a SELECT, or an UPDATE behind a SELECT, ends in
    // TUPLES_OK even when no row matched.
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  }
  int Rows() const { return result_ ? PQntuples(result_) : 0; }
  // The row must exist, so callers check Ok and Rows first. An SQL NULL reads as an empty string.
  std::string Text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column),
                       static_cast<std::size_t>(PQgetlength(result_, row, column)));
  }
  std::int64_t Int(int row, int column) const {
    // Results arrive as text. The value stays 0 when the field is NULL, is not a number or does
    // not fit.
    std::int64_t value = 0;
    const char* text = PQgetvalue(result_, row, column);
    std::from_chars(text, text + PQgetlength(result_, row, column), value);
    return value;
  }
  // Rows an INSERT, UPDATE or DELETE touched.
  long Affected() const { return result_ ? std::strtol(PQcmdTuples(result_), nullptr, 10) : 0; }
  std::string Error() const { return result_ ? PQresultErrorMessage(result_) : "out of memory"; }

 private:
  PGresult* result_;
};

// Outside text only ever travels as a parameter, never inside the statement.
Result Run(PGconn* connection, const char* sql, std::initializer_list<std::string> params = {}) {
  // These pointers lead into the caller's strings, which live until the full call expression ends;
  // PQexecParams has finished with them by then.
  std::vector<const char*> values;
  std::vector<int> lengths;
  for (const std::string& p : params) {
    values.push_back(p.c_str());
    lengths.push_back(static_cast<int>(p.size()));
  }
  // Null for the types lets the server infer each parameter's type from its place in the
  // statement. The final 0 asks for text results, which Text and Int rely on.
  return Result(PQexecParams(connection, sql, static_cast<int>(values.size()), nullptr, values.data(),
                             lengths.data(), nullptr, 0));
}

// Parameters travel as text, so numbers are written out in decimal and the server converts them to
// BIGINT.
std::string Num(std::int64_t value) { return std::to_string(value); }

// libpq ends its messages with a line break, which is trimmed to keep the log entry on one line.
void LogFailure(const char* what, const Result& result) {
  std::string reason = result.Error();
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
  Log(engine::LogLevel::Error, std::string("storage failure (") + what + "): " + reason);
}

// A transaction on one connection, rolled back unless committed.
class Transaction {
 public:
  explicit Transaction(PGconn* connection) : connection_(connection) {
    Result begin(PQexec(connection_, "BEGIN"));
    // When BEGIN fails nothing is open, so the destructor sends no ROLLBACK. Callers check Open
    // before they go on.
    open_ = begin.Ok();
    if (!open_) LogFailure("begin", begin);
  }
  ~Transaction() {
    // Covers each early return. The Lease must be declared before the Transaction, as the store
    // calls do: locals are destroyed in reverse order, so the rollback runs while the connection
    // is still borrowed.
    if (open_) PQclear(PQexec(connection_, "ROLLBACK"));
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  bool Open() const { return open_; }
  bool Commit() {
    // PostgreSQL answers COMMIT in a failed transaction with a rollback that still has status
    // COMMAND_OK. Callers therefore have to return at the first failed statement and not count on
    // this result to reveal it.
    Result commit(PQexec(connection_, "COMMIT"));
    // Cleared whatever the outcome, so the destructor does not follow a COMMIT with a ROLLBACK.
    open_ = false;
    if (!commit.Ok()) LogFailure("commit", commit);
    return commit.Ok();
  }

 private:
  PGconn* connection_;
  bool open_ = false;
};

}  // namespace

// A pooled connection for the length of one store call; none when the database is unreachable.
class PostgresStore::Lease {
 public:
  // May block until a connection is free. The pointer is null when connecting failed, so test the
  // lease before using get().
  explicit Lease(PostgresStore& store) : store_(store), connection_(store.Acquire()) {}
  ~Lease() {
    // A null lease has nothing to give back: Acquire has already returned its slot to the count.
    if (connection_) store_.Release(connection_);
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  PGconn* get() const { return connection_; }
  explicit operator bool() const { return connection_ != nullptr; }

 private:
  PostgresStore& store_;
  PGconn* connection_;
};

// At least one slot is needed. With a limit of 0, losing the first connection would leave Acquire
// waiting with nothing to wake it.
PostgresStore::PostgresStore(int connections) : maxConnections_(std::max(1, connections)) {}

PostgresStore::~PostgresStore() {
  std::lock_guard lock(mutex_);
  // Closes idle connections alone; borrowed ones are not in this list, so store calls must have
  // ended before the store is destroyed.
  for (PGconn* c : idle_) PQfinish(c);
  idle_.clear();
}

PGconn* PostgresStore::Connect(std::string& error) const {
  // Usually returns an object even when connecting fails, which is why the status is checked and
  // the failed object still goes to PQfinish.
  PGconn* connection = PQconnectdb(url_.c_str());
  if (connection && PQstatus(connection) == CONNECTION_OK) {
    // Notices (such as "relation already exists, skipping") are not worth a log line.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    return connection;
  }
  // The message belongs to the connection, so it is copied before PQfinish frees it.
  error = connection ? PQerrorMessage(connection) : "out of memory";
  while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
  PQfinish(connection);
  return nullptr;
}

bool PostgresStore::Open(const std::string& url, std::string& error) {
  // Acquire connects with this URL later and reads it without the lock, so Open must finish before
  // other threads use the store.
  url_ = url;
  PGconn* connection = Connect(error);
  if (!connection) {
    error = "cannot open database: " + error;
    return false;
  }
  bool prepared = false;
  {
    // The inner scope makes the transaction end, by rollback if need be, before a failed
    // connection is closed below.
    Transaction transaction(connection);
    // The lock lasts until this transaction ends. A second server starting at the same time waits
    // here and then finds the tables present.
    Result lock = Run(connection, "SELECT pg_advisory_xact_lock($1)", {Num(kSchemaLockKey)});
    // Sent with PQexec because the schema holds many statements, and PQexecParams accepts one at a
    // time.
    Result schema(PQexec(connection, kPostgresSchema));
    // Reported first because a failed lock aborts the transaction; the schema error after it would
    // just say that the transaction is aborted.
    if (!lock.Ok()) {
      error = "cannot prepare database: " + lock.Error();
    } else if (!schema.Ok()) {
      error = "cannot prepare database: " + schema.Error();
    } else {
      prepared = transaction.Open() && transaction.Commit();
      if (!prepared) error = "cannot prepare database";
    }
  }
  if (!prepared) {
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    PQfinish(connection);
    return false;
  }
  std::lock_guard lock(mutex_);
  // The connection used for the setup becomes the first one in the pool, and open_ starts at 1 to
  // count it.
  idle_.push_back(connection);
  open_ = 1;
  return true;
}

PGconn* PostgresStore::Acquire() {
  std::unique_lock lock(mutex_);
  // open_ counts idle, borrowed and currently connecting ones together, so a caller goes on either
  // with an idle connection or with room to open a new one.
  released_.wait(lock, [this] { return !idle_.empty() || open_ < maxConnections_; });
  if (!idle_.empty()) {
    PGconn* connection = idle_.back();
    idle_.pop_back();
    return connection;
  }
  // The slot is taken before the lock is released, so the slow connect does not hold up other
  // threads and the limit still holds. With a limit of 4 and three open, one caller raises the
  // count to 4 and connects while the next one waits.
  ++open_;
  lock.unlock();
  std::string error;
  PGconn* connection = Connect(error);
  if (!connection) {
    Log(engine::LogLevel::Error, "storage failure (connect): " + error);
    // The count must drop again or each failed attempt would shrink the pool for good. One waiter
    // is woken to try in its turn.
    lock.lock();
    --open_;
    released_.notify_one();
  }
  return connection;
}

void PostgresStore::Release(PGconn* connection) {
  // A connection the server dropped, or one left inside a transaction, is not handed out again.
  const bool healthy =
      PQstatus(connection) == CONNECTION_OK && PQtransactionStatus(connection) == PQTRANS_IDLE;
  std::lock_guard lock(mutex_);
  if (healthy) {
    idle_.push_back(connection);
  } else {
    // Closing it and lowering the count makes room for a fresh connection in a later Acquire.
    PQfinish(connection);
    --open_;
  }
  // Needed in both cases, since there is now either an idle connection or a free slot.
  released_.notify_one();
}

bool PostgresStore::FindDevice(const std::string& tkuid, std::optional<DeviceRecord>& out) {
  // Separates two answers: true with an empty `out` means there is no such device, false means the
  // lookup failed.
  out.reset();
  Lease c(*this);
  if (!c) return false;
  Result r = Run(c.get(),
                 "SELECT tkuid, bundle_id, developer_device_id, advertising_id, platform, country, device, "
                 "os_version, created_at_ms, last_seen_at_ms FROM devices WHERE tkuid = $1",
                 {tkuid});
  if (!r.Ok()) {
    LogFailure("find device", r);
    return false;
  }
  if (r.Rows() == 0) return true;
  DeviceRecord d;
  // Column numbers follow the SELECT list above, so the two must change together.
  d.tkuid = r.Text(0, 0);
  d.bundleId = r.Text(0, 1);
  d.developerDeviceId = r.Text(0, 2);
  d.advertisingId = r.Text(0, 3);
  d.platform = r.Text(0, 4);
  d.country = r.Text(0, 5);
  d.device = r.Text(0, 6);
  d.osVersion = r.Text(0, 7);
  d.createdAtMs = r.Int(0, 8);
  d.lastSeenAtMs = r.Int(0, 9);
  out = std::move(d);
  return true;
}

bool PostgresStore::InsertDevice(const DeviceRecord& d) {
  Lease c(*this);
  if (!c) return false;
  // A tkuid that is already stored breaks the primary key, and the call returns false without
  // changing the existing row.
  Result r = Run(
      c.get(),
      "INSERT INTO devices (tkuid, bundle_id, developer_device_id, advertising_id, platform, country, "
      "device, os_version, created_at_ms, last_seen_at_ms) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
      {d.tkuid, d.bundleId, d.developerDeviceId, d.advertisingId, d.platform, d.country, d.device,
       d.osVersion, Num(d.createdAtMs), Num(d.lastSeenAtMs)});
  if (r.Ok()) return true;
  LogFailure("insert device", r);
  return false;
}

bool PostgresStore::RefreshDevice(const DeviceRecord& d) {
  Lease c(*this);
  if (!c) return false;
  // Leaves bundle_id and created_at_ms as first stored. An unknown tkuid updates no row and still
  // returns true.
  Result r =
      Run(c.get(),
          "UPDATE devices SET developer_device_id = $2, advertising_id = $3, platform = $4, country = $5, "
          "device = $6, os_version = $7, last_seen_at_ms = $8 WHERE tkuid = $1",
          {d.tkuid, d.developerDeviceId, d.advertisingId, d.platform, d.country, d.device, d.osVersion,
           Num(d.lastSeenAtMs)});
  if (r.Ok()) return true;
  LogFailure("refresh device", r);
  return false;
}

bool PostgresStore::InsertEvents(const DeviceRecord& device, const TrackingBatchInfo& info,
                                 const std::vector<TrackingEventRecord>& events, std::int64_t receivedAtMs) {
  Lease c(*this);
  if (!c) return false;
  // The batch is stored whole or not at all: if the third of five events fails, the first two are
  // rolled back. An empty batch commits nothing and returns true.
  Transaction transaction(c.get());
  if (!transaction.Open()) return false;
  for (const TrackingEventRecord& e : events) {
    Result r =
        Run(c.get(),
            "INSERT INTO events (tkuid, bundle_id, country, device, platform, os_version, sdk_version, "
            "event_name, value, time_in_ms, session_id, cfg_id, app_version, received_at_ms) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14)",
            {device.tkuid, device.bundleId, info.country, info.device, info.platform, info.osVersion,
             info.sdkVersion, e.eventName, e.value, Num(e.timeInMs), e.sessionId, e.cfgId, e.appVersion,
             Num(receivedAtMs)});
    if (!r.Ok()) {
      LogFailure("insert event", r);
      return false;
    }
  }
  return transaction.Commit();
}

SendOutcome PostgresStore::InsertMessage(const MessageRecord& m, std::int64_t repeatSinceMs) {
  Lease c(*this);
  if (!c) return SendOutcome::Failed;
  Transaction transaction(c.get());
  if (!transaction.Open()) return SendOutcome::Failed;
  // Sends between the same two players take turns, across every server on this database, so a
  // repeated send racing its original on another server still finds it.
  const std::string pair = m.bundleId + '\x1f' + m.fromFacebookId + '\x1f' + m.toFacebookId;
  // The separator in the key keeps "ab" + "c" apart from "a" + "bc". Sender and recipient are
  // ordered, so replies in the other direction use another key; two keys with the same hash merely
  // wait for each other. The lock is held until the transaction ends, when a new row is already
  // visible to the next sender.
  Result lock = Run(c.get(), "SELECT pg_advisory_xact_lock(hashtextextended($1, 0))", {pair});
  if (!lock.Ok()) {
    LogFailure("lock sender", lock);
    return SendOutcome::Failed;
  }
  // Has to run after the lock is granted: under PostgreSQL's default isolation this statement then
  // sees a row the previous holder committed. A repeat has the same type, content and text, is
  // still unread and was created at or after repeatSinceMs. Once the first message is read, the
  // same one can be sent again.
  Result repeated = Run(
      c.get(),
      "SELECT 1 FROM messages WHERE bundle_id = $1 AND from_facebook_id = $2 AND "
      "to_facebook_id = $3 AND state = 'unread' AND message_type = $4 AND message = $5 AND "
      "text = $6 AND created_at_ms >= $7 LIMIT 1",
      {m.bundleId, m.fromFacebookId, m.toFacebookId, m.messageType, m.message, m.text, Num(repeatSinceMs)});
  if (!repeated.Ok()) {
    LogFailure("look for a repeated message", repeated);
    return SendOutcome::Failed;
  }
  // Nothing has been written, so the rollback on return just releases the lock.
  if (repeated.Rows() > 0) return SendOutcome::Repeated;
  Result r = Run(c.get(),
                 "INSERT INTO messages (message_id, bundle_id, from_facebook_id, to_facebook_id, message, "
                 "message_type, text, state, created_at_ms, expires_at_ms) "
                 "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
                 {m.messageId, m.bundleId, m.fromFacebookId, m.toFacebookId, m.message, m.messageType, m.text,
                  m.state, Num(m.createdAtMs), Num(m.expiresAtMs)});
  if (!r.Ok()) {
    LogFailure("insert message", r);
    return SendOutcome::Failed;
  }
  return transaction.Commit() ? SendOutcome::Stored : SendOutcome::Failed;
}

std::optional<std::vector<MessageRecord>> PostgresStore::FetchMessages(const std::string& bundleId,
                                                                       const std::string& toFacebookId,
                                                                       const std::string& messageType,
                                                                       std::int64_t nowMs) {
  Lease c(*this);
  if (!c) return std::nullopt;
  // One statement reads and marks delivered, so nothing lies between the two. An empty type asks
  // for every type.
  Result r =
      Run(c.get(),
          "WITH fetched AS (UPDATE messages SET delivered_at_ms = COALESCE(delivered_at_ms, $4) "
          "WHERE bundle_id = $1 AND to_facebook_id = $2 AND ($3 = '' OR message_type = $3) "
          "AND state = 'unread' AND expires_at_ms > $4 "
          "RETURNING seq, message_id, bundle_id, from_facebook_id, to_facebook_id, message, message_type, "
          "text, state, created_at_ms, expires_at_ms) "
          "SELECT message_id, bundle_id, from_facebook_id, to_facebook_id, message, message_type, text, "
          "state, created_at_ms, expires_at_ms FROM fetched ORDER BY created_at_ms, seq",
          {bundleId, toFacebookId, messageType, Num(nowMs)});
  // A fetch leaves the state at 'unread', so a message comes back on each fetch until it is marked
  // read or expires; COALESCE keeps the time of its first delivery. Expiry is strict: a message
  // expiring at 5000 is no longer returned when nowMs is 5000. UPDATE ... RETURNING promises no
  // order, so the outer SELECT sorts, with seq settling equal times.
  if (!r.Ok()) {
    LogFailure("fetch messages", r);
    return std::nullopt;
  }
  // No matching message gives an empty list, which callers can tell from the nullopt of a failure.
  std::vector<MessageRecord> out;
  out.reserve(static_cast<std::size_t>(r.Rows()));
  for (int row = 0; row < r.Rows(); ++row) {
    MessageRecord m;
    // These numbers follow the outer SELECT, which leaves out seq, and not the RETURNING list.
    m.messageId = r.Text(row, 0);
    m.bundleId = r.Text(row, 1);
    m.fromFacebookId = r.Text(row, 2);
    m.toFacebookId = r.Text(row, 3);
    m.message = r.Text(row, 4);
    m.messageType = r.Text(row, 5);
    m.text = r.Text(row, 6);
    m.state = r.Text(row, 7);
    m.createdAtMs = r.Int(row, 8);
    m.expiresAtMs = r.Int(row, 9);
    out.push_back(std::move(m));
  }
  return out;
}

MarkOutcome PostgresStore::MarkMessageRead(const std::string& bundleId, const std::string& messageId,
                                           const std::string& caller, std::int64_t nowMs) {
  Lease c(*this);
  if (!c) return MarkOutcome::Failed;
  Result r =
      Run(c.get(),
          "UPDATE messages SET state = 'read', read_at_ms = COALESCE(read_at_ms, $4) "
          "WHERE message_id = $1 AND bundle_id = $2 AND to_facebook_id = $3 AND delivered_at_ms IS NOT NULL",
          {messageId, bundleId, caller, Num(nowMs)});
  if (!r.Ok()) {
    LogFailure("mark message", r);
    return MarkOutcome::Failed;
  }
  // The state is not part of the condition, so marking a message twice gives Marked both times,
  // and COALESCE keeps the first read time.
  if (r.Affected() > 0) return MarkOutcome::Marked;
  // Reached when the update matched no row; this second look just picks the answer. A delivered
  // message addressed to someone else gives NotAddressee. One that was not yet fetched gives
  // NotFound, even to its own addressee.
  Result known =
      Run(c.get(),
          "SELECT 1 FROM messages WHERE message_id = $1 AND bundle_id = $2 AND delivered_at_ms IS NOT NULL",
          {messageId, bundleId});
  if (!known.Ok()) {
    LogFailure("find message", known);
    return MarkOutcome::Failed;
  }
  return known.Rows() > 0 ? MarkOutcome::NotAddressee : MarkOutcome::NotFound;
}

std::optional<std::string> PostgresStore::LoadSave(const std::string& bundleId,
                                                   const std::string& facebookId) {
  Lease c(*this);
  if (!c) return std::nullopt;
  Result r = Run(c.get(), "SELECT data FROM saves WHERE bundle_id = $1 AND facebook_id = $2",
                 {bundleId, facebookId});
  if (!r.Ok()) {
    LogFailure("load save", r);
    return std::nullopt;
  }
  // An empty string means no save is stored, while nullopt means the lookup failed; mixing them up
  // would make an outage look like a new player.
  return r.Rows() > 0 ? r.Text(0, 0) : std::string{};
}

bool PostgresStore::StoreSave(const std::string& bundleId, const std::string& facebookId,
                              const std::string& data, const std::string& tkuid, std::int64_t nowMs) {
  Lease c(*this);
  if (!c) return false;
  // Inserts or replaces in one statement, so there is no gap between looking and writing, and the
  // later of two writers wins. The revision grows when the data differs: the first store gives 1,
  // the same text again leaves 1, a changed text gives 2. Device and time are updated in each
  // case.
  Result r = Run(
      c.get(),
      "INSERT INTO saves (bundle_id, facebook_id, data, tkuid, updated_at_ms) VALUES ($1, $2, $3, $4, $5) "
      "ON CONFLICT (bundle_id, facebook_id) DO UPDATE SET data = excluded.data, tkuid = excluded.tkuid, "
      "updated_at_ms = excluded.updated_at_ms, "
      "revision = saves.revision + (CASE WHEN saves.data = excluded.data THEN 0 ELSE 1 END)",
      {bundleId, facebookId, data, tkuid, Num(nowMs)});
  if (r.Ok()) return true;
  LogFailure("store save", r);
  return false;
}

bool PostgresStore::CountPromoHit(const std::string& campaignId, const std::string& kind,
                                  std::int64_t nowMs) {
  Lease c(*this);
  if (!c) return false;
  // The database does the adding, so hits arriving together are not lost: a count of 7 and two
  // simultaneous hits give 9. The first hit of a campaign and kind creates the row with 1.
  Result r = Run(c.get(),
                 "INSERT INTO promo_hits (campaign_id, kind, count, last_at_ms) VALUES ($1, $2, 1, $3) "
                 "ON CONFLICT (campaign_id, kind) DO UPDATE SET count = promo_hits.count + 1, "
                 "last_at_ms = excluded.last_at_ms",
                 {campaignId, kind, Num(nowMs)});
  if (r.Ok()) return true;
  LogFailure("count promo hit", r);
  return false;
}

}  // namespace backend
