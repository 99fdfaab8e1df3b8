/*
 * Runs a real backend server on loopback for the tests and talks to it over HTTP. The body
 * builders make JSON requests, Post adds the backend token and, on social endpoints, an access
 * token signed for the player the body names, and PostRaw sends the result to port_. Afterwards
 * QueryInt and QueryText read the database directly, so a test can compare an answer with what was
 * stored. The fixture's constructor only fills options_; a test adjusts them and then calls
 * StartServer, which has to come before the first request.
 */
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "backend/BackendServer.h"
#include "backend/BackendStore.h"
#include "engine/crypto/SignedToken.h"
#include "support/PostgresCluster.h"
#include "support/TempDir.h"

namespace capshot::test {

// The server is configured with this value and PostRaw sends it by default, so the two sides agree
// unless a test passes another.
inline constexpr const char* kBackendToken = "test-token-51d2";
inline constexpr const char* kBundle = "com.capshot.test";
// Shared by the server's options and SocialToken. A token signed with a different key is answered
// with 401.
inline constexpr const char* kSocialKey = "test-social-key-3c8e";
// Far beyond any clock a test sets.
inline constexpr std::int64_t kFarFutureSeconds = 4102444800;  // 2100-01-01

// The access token the social stand-in hands a player, as the game sends it in "Social-Token".
inline std::string SocialToken(const std::string& socialId, std::int64_t expiresAt = kFarFutureSeconds,
                               const std::string& key = kSocialKey) {
  // expiresAt is in seconds since the epoch, not milliseconds. The server compares it with its own
  // clock, which a test may have set.
  return engine::IssueClaimsToken(key, {socialId, expiresAt});
}

// The endpoints that act for a social player and need its token (under any base path).
inline bool IsSocialPath(const std::string& path) {
  // The paths are listed without a leading slash, the way tests pass them to Post.
  for (const std::string end : {"player/messages", "player/messages/send", "player/messages/mark",
                                "player/data/fetch", "player/data/save"}) {
    // Matches the whole path or an ending that starts right after a slash: "base/player/messages"
    // counts, "xplayer/messages" does not. The size comparison comes first so that the
    // subtractions cannot wrap below zero.
    if (path == end ||
        (path.size() > end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0 &&
         path[path.size() - end.size() - 1] == '/'))
      return true;
  }
  return false;
}

// The player an honest client's request speaks for: the id its body names.
inline std::string NamedPlayer(const nlohmann::ordered_json& body) {
  // A send body has fromFacebookId and no facebookId, so its sender is found second. The
  // recipient's field is deliberately not looked at, since the recipient is not the one asking.
  for (const char* member : {"facebookId", "fromFacebookId"}) {
    if (auto it = body.find(member); it != body.end() && it->is_string()) return it->get<std::string>();
  }
  // Reached for a mark body, which names nobody. Post then sends no access token unless the caller
  // is given.
  return {};
}

inline std::filesystem::path FixturePath(const std::string& relative) {
  // CAPSHOT_FIXTURES_DIR has to be defined by the build as a string literal.
  return std::filesystem::path(CAPSHOT_FIXTURES_DIR) / "backend" / relative;
}

// Reads the server's database (a SQLite file or a PostgreSQL URL) directly, as an operator would.
inline long long QueryInt(const std::filesystem::path& db, const std::string& sql) {
  if (backend::IsPostgresLocation(db.string())) return PgQueryInt(db.string(), sql);
  sqlite3* handle = nullptr;
  // Stays -1 if opening, preparing or stepping fails or no row comes back, so a broken query
  // cannot pass for a count of 0.
  long long value = -1;
  // Read-only, so a wrong path fails instead of creating an empty database.
  if (sqlite3_open_v2(db.string().c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      value = sqlite3_column_int64(stmt, 0);
    }
    // Finalized before closing, because SQLite refuses to close a connection with open statements.
    // A null statement is accepted here.
    sqlite3_finalize(stmt);
  }
  // SQLite wants the handle closed even when opening it failed.
  sqlite3_close(handle);
  return value;
}

// Like QueryInt, but for the first column as text. Failure, no row and SQL NULL all give an empty
// string on SQLite, so a test that needs a value should check that it is not empty.
inline std::string QueryText(const std::filesystem::path& db, const std::string& sql) {
  if (backend::IsPostgresLocation(db.string())) return PgQueryText(db.string(), sql);
  sqlite3* handle = nullptr;
  std::string value;
  if (sqlite3_open_v2(db.string().c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      // The pointer belongs to the statement and ends with it, so the text is copied before the
      // finalize. It is null for SQL NULL, which must not reach std::string.
      if (const unsigned char* text = sqlite3_column_text(stmt, 0))
        value = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(handle);
  return value;
}

// The request records exactly as the game writes them (members in the game's order).
inline nlohmann::ordered_json AuthBody(const std::string& tkuid = "",
                                       const std::string& deviceId = "device-1",
                                       const std::string& bundle = kBundle) {
  // nlohmann::json turns a list of pairs that begin with a string into an object, and ordered_json
  // keeps the members in the order written here. The other builders rely on the same rule.
  return {{"advertisingId", "ad-1"},   {"developerDeviceId", deviceId},
          {"bundleId", bundle},        {"platform", "Android"},
          {"country", "DE"},           {"device", "Pixel 7"},
          {"osVersion", "Android 14"}, {"tkUid", tkuid},
          {"facebookId", ""}};
}

inline nlohmann::ordered_json ConfigBody(const std::string& tkuid = "", const std::string& bundle = kBundle) {
  return {{"bundleId", bundle}, {"tkUid", tkuid}, {"platform", "Android"}, {"buildNumber", 12}};
}

// The id and time are fixed, so two events from here differ only by name and value.
inline nlohmann::ordered_json TrackingEvent(const std::string& name, const std::string& value = "") {
  return {{"eventName", name},
          {"value", value},
          {"timeInMs", 1700000000123LL},
          {"id", "8d3f4e2a-1b2c-4d5e-8f90-123456789abc"},
          {"cfgId", "backend-fixture-1"},
          {"appVersion", "1.0-12"}};
}

// `events` must be a JSON array even for one event, as in
// ordered_json::array({TrackingEvent("open")}).
inline nlohmann::ordered_json TrackingBody(const std::string& tkuid, nlohmann::ordered_json events) {
  return {{"bundleId", kBundle},     {"country", "DE"},
          {"device", "Pixel 7"},     {"platform", "Android"},
          {"tkUid", tkuid},          {"osVersion", "Android 14"},
          {"tkSdkVersion", "0.1.2"}, {"subMessages", std::move(events)}};
}

inline nlohmann::ordered_json PromoBody(const std::string& tkuid = "", const std::string& bundle = kBundle) {
  return {{"tkUid", tkuid}, {"platform", "Android"}, {"bundleId", bundle}};
}

// The default type matches the one SendBody writes, so a gift sent with one is found with the
// other.
inline nlohmann::ordered_json MessagesBody(const std::string& facebookId, const std::string& type = "gift") {
  return {{"bundleId", kBundle}, {"facebookId", facebookId}, {"messageType", type}};
}

// Post signs the request for `from`. Tests vary `message` to make a gift that does not count as a
// repeat.
inline nlohmann::ordered_json SendBody(const std::string& from, const std::string& to,
                                       const std::string& message = "5") {
  return {{"bundleId", kBundle}, {"fromFacebookId", from}, {"toFacebookId", to},
          {"message", message},  {"messageType", "gift"},  {"text", "A gift for you"}};
}

// Names no player, so a plain Post goes out without an access token; use PostAs to collect as
// someone.
inline nlohmann::ordered_json MarkBody(const std::string& messageId) {
  return {{"bundleId", kBundle}, {"messageId", messageId}};
}

inline nlohmann::ordered_json FetchBody(const std::string& tkuid, const std::string& facebookId,
                                        const std::string& bundle = kBundle) {
  return {{"tkUid", tkuid}, {"facebookId", facebookId}, {"bundleId", bundle}};
}

// `data` is put in as a string, so its quotes are escaped inside the body and the server gets the
// text unchanged.
inline nlohmann::ordered_json SyncBody(const std::string& tkuid, const std::string& facebookId,
                                       const std::string& data, const std::string& bundle = kBundle) {
  return {{"tkUid", tkuid}, {"facebookId", facebookId}, {"bundleId", bundle}, {"data", data}};
}

// The game's own reading of the authentication answer: strip braces and quotes, split at ':'.
inline std::string GameReadsTkuid(const std::string& body) {
  // {"tkUid":"abc"} becomes tkUid:abc, which splits into the key and the value. Spaces and commas
  // are kept, so the answer has to be compact.
  std::string stripped;
  for (char c : body) {
    if (c != '{' && c != '}' && c != '"') stripped.push_back(c);
  }
  const std::size_t colon = stripped.find(':');
  if (colon == std::string::npos) return {};
  std::string key = stripped.substr(0, colon);
  // The key is compared without regard to case. The cast is needed because tolower is undefined
  // for negative char values.
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (key != "tkuid") return {};
  std::string rest = stripped.substr(colon + 1);
  const std::size_t next = rest.find(':');
  // Cuts at a second colon. {"tkUid":"abc","x":"1"} would give "abc,x", so a further member in the
  // answer spoils the id, and tests using it would notice.
  return next == std::string::npos ? rest : rest.substr(0, next);
}

// A backend on a free loopback port with its database in a temporary folder.
class BackendTest : public ::testing::Test {
 protected:
  // Starts nothing, so tests can still change options_ (the database, allowed hosts, size limits)
  // before StartServer.
  BackendTest() {
    options_.dbPath = (dir_.path() / "backend.db").string();
    options_.token = kBackendToken;
    options_.socialSigningKey = kSocialKey;
    options_.configDir = FixturePath("config").string();
    options_.enableAdmin = true;
  }

  void StartServer() {
    server_ = std::make_unique<backend::BackendServer>(options_);
    port_ = server_->Start();
    // Ends only this helper on failure, not the calling test.
    ASSERT_GT(port_, 0) << server_->LastError();
  }

  // server_ is null when a test was skipped or failed before StartServer.
  void TearDown() override {
    if (server_) server_->Stop();
  }

  std::unique_ptr<httplib::Client> Client() const {
    // A new client per request reads port_ each time, so a changed port_ takes effect with the
    // next call. The timeouts turn a hanging server into a failed test.
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client->set_connection_timeout(5, 0);
    client->set_read_timeout(10, 0);
    return client;
  }

  // `socialToken` goes in "Social-Token" when not empty.
  httplib::Result PostRaw(const std::string& path, const std::string& body, const char* token = kBackendToken,
                          const std::string& socialToken = "") const {
    httplib::Headers headers;
    // A null token leaves the header out, while an empty one is sent as an empty header. For the
    // access token, empty already means no header.
    if (token) headers.emplace("Tarvock-Token", token);
    if (!socialToken.empty()) headers.emplace("Social-Token", socialToken);
    // Adds the leading slash, so paths are passed without one. The result is empty if the
    // connection fails and must be checked before it is dereferenced.
    return Client()->Post(("/" + path).c_str(), headers, body, "application/json");
  }

  // As an honest client: a social request carries the token of `caller`, by default the player
  // its body names.
  httplib::Result Post(const std::string& path, const nlohmann::ordered_json& body,
                       const char* token = kBackendToken, const char* caller = nullptr) const {
    std::string socialToken;
    if (IsSocialPath(path)) {
      // A given caller wins over the name in the body; that is how tests make the two disagree.
      const std::string player = caller ? std::string(caller) : NamedPlayer(body);
      if (!player.empty()) socialToken = SocialToken(player);
    }
    return PostRaw(path, body.dump(), token, socialToken);
  }

  // Affects social endpoints only, since Post ignores the caller elsewhere.
  httplib::Result PostAs(const std::string& caller, const std::string& path,
                         const nlohmann::ordered_json& body) const {
    return Post(path, body, kBackendToken, caller.c_str());
  }

  // Sends no tokens and, unlike Post, expects the leading slash in its argument.
  httplib::Result Get(const std::string& pathAndQuery) const { return Client()->Get(pathAndQuery.c_str()); }

  // Path and query of one of our own absolute addresses.
  static std::string TargetOf(const std::string& address) {
    const std::size_t scheme = address.find("://");
    const std::size_t slash = address.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return slash == std::string::npos ? "/" : address.substr(slash);
  }

  std::string Authenticate(const std::string& deviceId = "device-1", const std::string& bundle = kBundle) {
    auto res = Post("player/auth", AuthBody("", deviceId, bundle));
    // Records a failure without ending the test and returns an empty id, since a function with a
    // result cannot use ASSERT.
    EXPECT_TRUE(res && res->status == 200);
    return res ? GameReadsTkuid(res->body) : std::string{};
  }

  long long Count(const std::string& table, const std::string& where = "") const {
    // Table and condition go into the SQL as they are, so text values need their own quotes, as in
    // "state = 'read'".
    return QueryInt(options_.dbPath,
                    "SELECT COUNT(*) FROM " + table + (where.empty() ? "" : " WHERE " + where));
  }

  // Declared first and so destroyed last: the folder outlives the server that keeps its database
  // in it.
  capshot::test::TempDir dir_;
  backend::BackendOptions options_;
  std::unique_ptr<backend::BackendServer> server_;
  // -1 until StartServer has run.
  int port_ = -1;
};

}  // namespace capshot::test
