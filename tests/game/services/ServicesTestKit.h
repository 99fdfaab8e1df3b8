#pragma once

// Shared pieces of the service tests: a world on a chosen data folder, the development backend on a
// free loopback port, a log tap that backend threads may write to, and a tiny stub server for answers
// the backend never gives.

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/BackendServer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpSystem.h"
#include "engine/store/Storage.h"
#include "game/core/Utils.h"
#include "game/services/GameInfo.h"
#include "support/Pump.h"
#include "support/TempDir.h"

namespace capshot::test {

inline constexpr const char* kDevSettings = CAPSHOT_SOURCE_DIR "/assets/config/settings.json";
inline constexpr const char* kStreamingAssets = CAPSHOT_SOURCE_DIR "/assets/streaming";

// Every log line, verbose ones included, from any thread. Outlives the servers that log into it.
class SafeLog {
 public:
  SafeLog() : previousVerbose_(engine::IsVerboseLogging()) {
    previous_ = engine::SetLogSink([this](const engine::LogLine& line) {
      std::lock_guard lock(mutex_);
      lines_.push_back(line);
    });
    engine::SetVerboseLogging(true);
  }
  ~SafeLog() {
    engine::SetLogSink(previous_);
    engine::SetVerboseLogging(previousVerbose_);
  }
  SafeLog(const SafeLog&) = delete;
  SafeLog& operator=(const SafeLog&) = delete;

  size_t Count(const std::string& text) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& line : lines_) n += (line.tag + line.message).find(text) != std::string::npos;
    return n;
  }
  bool Contains(const std::string& text) const { return Count(text) > 0; }
  bool ContainsError(const std::string& text) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_)
      if (line.level == engine::LogLevel::Error && (line.tag + line.message).find(text) != std::string::npos)
        return true;
    return false;
  }
  // Every line as one text, to look for things that must never appear.
  std::string All() const {
    std::lock_guard lock(mutex_);
    std::string out;
    for (const auto& line : lines_) out += line.tag + line.message + "\n";
    return out;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<engine::LogLine> lines_;
  engine::LogSink previous_;
  bool previousVerbose_;
};

// A headless world whose preferences and private files live in `dataDir`, reading the shipped
// streaming assets, with the HTTP poll: what the game has after a start on that installation.
class ServicesWorld {
 public:
  explicit ServicesWorld(const std::filesystem::path& dataDir, std::string streaming = kStreamingAssets)
      : world_(std::make_unique<engine::World>()) {
    engine::Storage& storage = engine::Storage::Instance();
    storage.folders.SetPersistentDataPath(dataDir.string());
    storage.folders.SetStreamingAssetsPath(std::move(streaming));
    storage.folders.EnsurePersistentDataFolder();
    storage.prefs.Open(storage.folders.PersistentFile("prefs.db"));
    world_->AddSystem(std::make_unique<engine::HttpSystem>());
  }
  engine::World& world() { return *world_; }
  engine::World* operator->() { return world_.get(); }

 private:
  std::unique_ptr<engine::World> world_;
};

inline long long QueryInt(const std::string& db, const std::string& sql) {
  sqlite3* handle = nullptr;
  long long value = -1;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(handle, 1000);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
  }
  sqlite3_close(handle);
  return value;
}

inline std::vector<std::string> QueryTexts(const std::string& db, const std::string& sql) {
  std::vector<std::string> out;
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(handle, 1000);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
      }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(handle);
  return out;
}

// A loopback port nobody listens on (bound, read and closed again).
inline int DeadPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0)
    ADD_FAILURE() << "cannot bind a loopback port";
  socklen_t len = sizeof(addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  int port = ntohs(addr.sin_port);
  ::close(fd);
  return port;
}

// A small server for answers the development backend never gives (another first member, a broken
// document, a foreign address). Every GET and POST gets `body` with `status`.
class StubServer {
 public:
  StubServer(std::string body, int status = 200) : body_(std::move(body)), status_(status) {
    auto handler = [this](const httplib::Request&, httplib::Response& res) {
      hits_ += 1;
      res.status = status_;
      res.set_content(body_, "application/json");
    };
    server_.set_keep_alive_max_count(1);  // no idle connection to wait for when stopping
    server_.Get(".*", handler);
    server_.Post(".*", handler);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~StubServer() {
    server_.stop();
    thread_.join();
  }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int Hits() const { return hits_; }

 private:
  httplib::Server server_;
  std::string body_;
  int status_;
  int port_ = -1;
  std::atomic<int> hits_{0};
  std::thread thread_;
};

// The development backend on a free loopback port: a temporary database, the development token from
// the shipped settings, configuration documents in a temporary folder the test fills; and a game
// world on a data folder of its own.
class BackendFixture : public ::testing::Test {
 protected:
  static constexpr const char* kDocument = "co.tarvock.capshot.json";

  void SetUp() override {
    GameInfoLoadResult dev = GameInfo::Load(kDevSettings, [](const char*) -> const char* { return nullptr; });
    ASSERT_TRUE(dev.ok) << dev.error;
    devInfo_ = dev.info;
    std::filesystem::create_directories(configDir());
    options_.dbPath = (backendDir_.path() / "backend.db").string();
    options_.token = devInfo_.tarvockToken;
    options_.socialSigningKey = devInfo_.socialSigningKey;
    options_.configDir = configDir().string();
    game_ = std::make_unique<ServicesWorld>(dataDir_.path());
  }

  void TearDown() override {
    // The world's idle keep-alive connections go first, so the server need not wait them out.
    game_.reset();
    if (server_) server_->Stop();
  }

  engine::World& world() { return game_->world(); }
  // Ends this run of the game and starts another on the same installation (data folder).
  void RestartGame() {
    game_.reset();
    game_ = std::make_unique<ServicesWorld>(dataDir_.path());
  }

  void StartBackend() {
    server_ = std::make_unique<backend::BackendServer>(options_);
    port_ = server_->Start();
    ASSERT_GT(port_, 0) << server_->LastError();
  }

  // Where the game reaches the backend (its own links may name another public address).
  std::string LoopbackBase() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  std::filesystem::path configDir() const { return backendDir_.path() / "config"; }
  void WriteDocument(const std::string& text, const std::string& name = kDocument) {
    std::ofstream(configDir() / name) << text;
  }

  // The development settings pointed at this backend, as the environment would override them.
  GameInfo Info() const {
    GameInfo info = devInfo_;
    info.apiURL = Utils::EncodeBase64(LoopbackBase());
    info.proxyURL = LoopbackBase() + "game/proxy?link=";
    return info;
  }

  long long Count(const std::string& table, const std::string& where = "") const {
    return QueryInt(options_.dbPath,
                    "SELECT COUNT(*) FROM " + table + (where.empty() ? "" : " WHERE " + where));
  }
  std::vector<std::string> Texts(const std::string& sql) const { return QueryTexts(options_.dbPath, sql); }

  SafeLog log_;  // first in, last out: the servers stop before it goes
  TempDir backendDir_;
  TempDir dataDir_;
  std::unique_ptr<ServicesWorld> game_;
  GameInfo devInfo_;
  backend::BackendOptions options_;
  std::unique_ptr<backend::BackendServer> server_;
  int port_ = -1;
};

}  // namespace capshot::test
