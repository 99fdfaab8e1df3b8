// The development backend on loopback for the social tests, and players of the scripted network on
// installations of their own.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../services/ServicesTestKit.h"
#include "SocialTestScene.h"
#include "backend/BackendServer.h"
#include "game/social/FBManager.h"
#include "game/social/Messenger.h"

namespace capshot::test {

using Person = platform::ScriptedSocialSdk::Person;

inline const Person kAlex{"1001", "Alex", ""};
inline const Person kRobin{"1002", "Robin", ""};
inline const Person kSam{"1003", "Sam", ""};

class SocialBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameInfoLoadResult dev = GameInfo::Load(kDevSettings, [](const char*) -> const char* { return nullptr; });
    ASSERT_TRUE(dev.ok) << dev.error;
    options_.dbPath = (backendDir_.path() / "backend.db").string();
    options_.token = dev.info.tarvockToken;
    options_.configDir = backendDir_.path().string();
    server_ = std::make_unique<backend::BackendServer>(options_);
    ASSERT_GT(server_->Start(), 0) << server_->LastError();
  }
  void TearDown() override {
    scene_.reset();
    if (server_) server_->Stop();
  }

  // The game of `me` (logged in, with these friends) on an installation of its own.
  SocialTestScene& Play(const Person& me, std::vector<Person> friends, bool loggedIn = true) {
    scene_.reset();
    SocialSceneOptions options;
    options.backendBase = server_->BaseUrl();
    options.user = me;
    options.startLoggedIn = loggedIn;
    scene_ = std::make_unique<SocialTestScene>(dirs_.emplace_back(std::make_unique<TempDir>())->File("data"),
                                               options);
    scene_->social->script.friendList = std::move(friends);
    return *scene_;
  }
  engine::World& world() { return scene_->world(); }
  long long Count(const std::string& where) const {
    return QueryInt(options_.dbPath, "SELECT COUNT(*) FROM messages WHERE " + where);
  }
  std::string Base() const { return server_->BaseUrl(); }

  SafeLog log_;
  TempDir backendDir_;
  std::vector<std::unique_ptr<TempDir>> dirs_;
  backend::BackendOptions options_;
  std::unique_ptr<backend::BackendServer> server_;
  std::unique_ptr<SocialTestScene> scene_;
};

// A server for the message endpoints: records each request's path, headers and body and answers with
// the next of its scripted answers (the last one again once they run out), after `delayMs`. Whatever
// else the game asks (promotion, tracking) gets a 404 and is not recorded; "/pic/<n>.png" is AvatarPng(n).
class RecordingServer {
 public:
  struct Seen {
    std::string path;
    std::string body;
    httplib::Headers headers;
  };
  struct Answer {
    int status = 200;
    std::string body = "[]";
  };

  explicit RecordingServer(std::vector<Answer> answers) : answers_(std::move(answers)) {
    server_.set_keep_alive_max_count(1);
    server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      if (req.path.rfind("/player/messages", 0) != 0) {
        res.status = 404;
        return;
      }
      Answer a;
      {
        std::lock_guard lock(mutex_);
        seen_.push_back({req.path, req.body, req.headers});
        a = answers_.empty() ? Answer{} : answers_[std::min(next_++, answers_.size() - 1)];
      }
      if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      res.status = a.status;
      res.set_content(a.body, "application/json");
    });
    server_.Get(R"(/pic/(\d+)\.png)", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(AvatarPng(std::stoi(req.matches[1])), "image/png");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~RecordingServer() {
    server_.stop();
    thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  std::string PictureUrl(int n) const { return Base() + "pic/" + std::to_string(n) + ".png"; }
  std::vector<Seen> Requests() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  size_t Count() const {
    std::lock_guard lock(mutex_);
    return seen_.size();
  }
  std::atomic<int> delayMs{0};

 private:
  httplib::Server server_;
  mutable std::mutex mutex_;
  std::vector<Answer> answers_;
  size_t next_ = 0;
  std::vector<Seen> seen_;
  int port_ = -1;
  std::thread thread_;
};

}  // namespace capshot::test
