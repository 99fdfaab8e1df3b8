// The capshot-backend program as an operator runs it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "BackendTestEnv.h"
#include "support/BuildDir.h"

// POSIX leaves it to the program to declare this variable; BackendProcess reads it to build the
// child's environment.
extern char** environ;

namespace capshot::test {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Both constants must match the settings.json fixture. The tests use them to talk to the child as
// a client would, and search its output for them to show that neither is printed.
constexpr const char* kBackendFixtureToken = "fixture-token-7f3a9c";
constexpr const char* kBackendFixtureSocialKey = "fixture-social-key-5b1d";

std::string ExecutablePath() { return BuildDir() + "/tools/backend/capshot-backend"; }

// One run of the program with its output collected from pipes.
class BackendProcess {
 public:
  // Spawns the program with stdout and stderr on two pipes and returns without waiting for it. If
  // a pipe or the spawn fails, pid_ is -1 and Started() returns false, so tests check that or wait
  // for the listening line first.
  explicit BackendProcess(const std::vector<std::string>& args) {
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // The child gives up its copies of the read ends; holding them would keep the pipes alive for
    // writing even after the parent closed its side.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    std::vector<std::string> argvText{ExecutablePath()};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers go straight into the strings of argvText, so that vector must be complete
    // before this loop and stay untouched until the spawn. Growing it later could move the strings
    // and leave the pointers dangling. The same holds for envText and envp.
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The child must not pick a token up from our environment.
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
      const std::string entry(*e);
      // rfind at position 0 is a starts-with test. The equals sign is part of it, so a variable
      // whose longer name merely begins the same way is still passed on.
      if (entry.rfind("CAPSHOT_TARVOCK_TOKEN=", 0) != 0 && entry.rfind("CAPSHOT_SOCIAL_SIGNING_KEY=", 0) != 0)
        envText.emplace_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write ends, or the pipes would never report end of file after the
    // child died, and WaitForLine would sit out its full 20 seconds.
    close(out[1]);
    close(err[1]);
    outFd_ = out[0];
    errFd_ = err[0];
  }

  ~BackendProcess() {
    // Covers a test that ended early on a failed assertion. SIGKILL cannot be ignored, and waitpid
    // then collects the zombie. A child already collected by Wait() is skipped, because its pid
    // may belong to another process by now.
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (outFd_ >= 0) close(outFd_);
    if (errFd_ >= 0) close(errFd_);
  }

  bool Started() const { return pid_ > 0; }

  // Reads stdout until a line starts with `prefix`; the rest of that line, or nullopt.
  std::optional<std::string> WaitForLine(const std::string& prefix) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      std::size_t start = 0;
      // Moves each complete line from out_ to lines_ until one matches. With out_ holding
      // "a\nlistening on X\nsto" and the prefix "listening on ", lines_ gains both lines, out_
      // keeps "sto" and the result is "X".
      for (std::size_t end; (end = out_.find('\n', start)) != std::string::npos; start = end + 1) {
        lines_.push_back(out_.substr(start, end - start));
        if (lines_.back().rfind(prefix, 0) == 0) {
          out_.erase(0, end + 1);
          return lines_.back().substr(prefix.size());
        }
      }
      // start is now just past the last newline, so a half-received line stays in out_ until the
      // rest arrives.
      out_.erase(0, start);
      // ReadSome returns false at end of file or on a read error, so a child that died early ends
      // the wait at once instead of at the deadline.
      if (!ReadSome(outFd_, out_, 100)) break;
    }
    return std::nullopt;
  }

  // Sends SIGTERM and waits; the exit code, or -1.
  int Terminate() {
    kill(pid_, SIGTERM);
    return Wait();
  }

  // Polls for the exit and empties both pipes on each turn, since a child blocked on a full pipe
  // would never finish. Returns the exit code, or -1 if a signal killed the child or 20 seconds
  // passed.
  int Wait() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      Drain();
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        // Picks up what the child wrote between the previous drain and its exit, so AllOut() and
        // AllErr() are complete afterwards.
        Drain();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

  // Puts the lines WaitForLine already took back in front of the unread rest, restoring the
  // newlines it cut off.
  std::string AllOut() const {
    std::string all;
    for (const std::string& l : lines_) all += l + "\n";
    return all + out_;
  }
  const std::string& AllErr() const { return err_; }

 private:
  // True means the pipe may still deliver, even if the timeout passed with nothing read; false
  // means end of file or a failed read.
  static bool ReadSome(int fd, std::string& into, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return true;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  void Drain() {
    while (true) {
      pollfd p[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
      if (poll(p, 2, 0) <= 0) return;
      bool any = false;
      char buffer[4096];
      if (p[0].revents & POLLIN) {
        const ssize_t n = read(outFd_, buffer, sizeof buffer);
        if (n > 0) out_.append(buffer, static_cast<std::size_t>(n)), any = true;
      }
      if (p[1].revents & POLLIN) {
        const ssize_t n = read(errFd_, buffer, sizeof buffer);
        if (n > 0) err_.append(buffer, static_cast<std::size_t>(n)), any = true;
      }
      // At end of file poll keeps reporting the descriptors as ready though there is nothing to
      // read; without this exit the loop would spin forever.
      if (!any) return;
    }
  }

  pid_t pid_ = -1;
  bool exited_ = false;
  int outFd_ = -1;
  int errFd_ = -1;
  std::string out_;
  std::string err_;
  // Complete stdout lines already taken out of out_, without their newlines.
  std::vector<std::string> lines_;
};

TEST(BackendExecutable, StartsFromTheSettingsFileAndNeverPrintsTheToken) {
  capshot::test::TempDir dir;
  const std::string db = (dir.path() / "backend.db").string();
  // Port 0 lets the system choose a free port, so parallel runs do not collide; the announced
  // address is how the test learns the number.
  BackendProcess process({"--settings", FixturePath("settings.json").string(), "--port", "0", "--db", db,
                          "--config-dir", FixturePath("config").string(), "--verbose"});
  ASSERT_TRUE(process.Started()) << ExecutablePath();
  const auto listening = process.WaitForLine("listening on http://127.0.0.1:");
  ASSERT_TRUE(listening) << process.AllOut() << process.AllErr();
  // atoi stops at the first character that is not a digit, so text after the port does no harm.
  const int port = std::atoi(listening->c_str());
  ASSERT_GT(port, 0) << *listening;

  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(10, 0);
  const httplib::Headers good{{"Tarvock-Token", kBackendFixtureToken}};
  auto auth = client.Post("/api/player/authen", good, AuthBody().dump(), "application/json");
  ASSERT_TRUE(auth);
  ASSERT_EQ(auth->status, 200);
  EXPECT_FALSE(GameReadsTkuid(auth->body).empty());
  // Besides the 401 itself, this request produces the log line looked for in stderr below.
  auto wrong = client.Post("/api/player/authen", httplib::Headers{{"Tarvock-Token", "nope"}},
                           AuthBody().dump(), "application/json");
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->status, 401);
  auto config = client.Post("/api/game/remoteconfig", good, ConfigBody().dump(), "application/json");
  ASSERT_TRUE(config);
  const std::string address = json::parse(config->body)["message"];
  EXPECT_EQ(address.rfind("http://127.0.0.1:" + std::to_string(port) + "/api/config/", 0), 0u) << address;

  // Stopping comes before the output checks, because Wait() gathers the last output of both
  // streams only once the child has exited.
  EXPECT_EQ(process.Terminate(), 0);
  EXPECT_NE(process.AllOut().find("stopped"), std::string::npos);
  EXPECT_NE(process.AllErr().find("/api/player/authen -> 401"), std::string::npos);  // verbose did log
  EXPECT_EQ(process.AllOut().find(kBackendFixtureToken), std::string::npos);
  EXPECT_EQ(process.AllErr().find(kBackendFixtureToken), std::string::npos);
  EXPECT_EQ(process.AllOut().find(kBackendFixtureSocialKey), std::string::npos);
  EXPECT_EQ(process.AllErr().find(kBackendFixtureSocialKey), std::string::npos);
  EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM devices"), 1);
}

// Two processes of one deployment on one PostgreSQL database: whatever one stores, the other serves.
TEST(BackendExecutable, TwoProcessesOnOnePostgresServeTheSamePlayers) {
  const PostgresCluster::Access pg = PostgresCluster::Shared();
  // A machine without PostgreSQL skips the test, but an installed one that gives no cluster fails
  // it.
  if (!pg.installed) GTEST_SKIP() << pg.why;
  ASSERT_NE(pg.cluster, nullptr) << pg.why;
  const std::string url = pg.cluster->NewDatabase();
  ASSERT_FALSE(url.empty());
  std::vector<std::unique_ptr<BackendProcess>> processes;
  std::vector<std::unique_ptr<httplib::Client>> clients;
  for (int i = 0; i < 2; ++i) {
    processes.push_back(std::make_unique<BackendProcess>(
        std::vector<std::string>{"--settings", FixturePath("settings.json").string(), "--port", "0", "--pg",
                                 url, "--no-house-promo"}));
    const auto listening = processes.back()->WaitForLine("listening on http://127.0.0.1:");
    ASSERT_TRUE(listening) << processes.back()->AllErr();
    clients.push_back(std::make_unique<httplib::Client>("127.0.0.1", std::atoi(listening->c_str())));
    clients.back()->set_read_timeout(10, 0);
  }
  // Sends one request through the chosen process, 0 or 1. An empty player leaves out the
  // Social-Token header, as the first sign-in needs.
  auto post = [&](int process, const std::string& path, const ordered_json& body, const std::string& player) {
    httplib::Headers headers{{"Tarvock-Token", kBackendFixtureToken}};
    if (!player.empty()) {
      headers.emplace("Social-Token", SocialToken(player, kFarFutureSeconds, kBackendFixtureSocialKey));
    }
    return clients[process]->Post(("/api/" + path).c_str(), headers, body.dump(), "application/json");
  };

  auto auth = post(0, "player/authen", AuthBody(), "");
  ASSERT_TRUE(auth);
  const std::string tkuid = GameReadsTkuid(auth->body);
  // Saved through process 1 and fetched through process 0, so the data can only have travelled
  // through the shared database.
  ASSERT_EQ(post(1, "player/data/save", SyncBody(tkuid, "1001", R"({"Currency":5})"), "1001")->status, 200);
  auto data = post(0, "player/data/fetch", FetchBody(tkuid, "1001"), "1001");
  ASSERT_TRUE(data);
  EXPECT_EQ(json::parse(data->body)["data"], R"({"Currency":5})");

  ASSERT_EQ(post(0, "player/messages/send", SendBody("1001", "1002", "1 heart"), "1001")->status, 200);
  // The same send repeated through the other process is the same gift.
  ASSERT_EQ(post(1, "player/messages/send", SendBody("1001", "1002", "1 heart"), "1001")->status, 200);
  auto inbox = post(1, "player/messages", MessagesBody("1002"), "1002");
  ASSERT_TRUE(inbox);
  const json gifts = json::parse(inbox->body);
  ASSERT_EQ(gifts.size(), 1u) << inbox->body;
  EXPECT_EQ(post(0, "player/messages/mark", MarkBody(gifts[0]["messageId"]), "1002")->status, 200);
  EXPECT_EQ(json::parse(post(0, "player/messages", MessagesBody("1002"), "1002")->body), json::array());
  // A token of the wrong player changes nothing, whichever process gets it.
  EXPECT_EQ(post(1, "player/data/save", SyncBody(tkuid, "1001", R"({"Currency":0})"), "1002")->status, 403);
  // Reads the row directly: the refused save carried Currency 0, and the stored value must still
  // be 5.
  EXPECT_EQ(PgQueryText(url, "SELECT data FROM saves"), R"({"Currency":5})");

  for (auto& process : processes) EXPECT_EQ(process->Terminate(), 0);
  EXPECT_EQ(processes[0]->AllErr().find("postgresql://"), std::string::npos);  // the URL may hold a password
}

TEST(BackendExecutable, WithoutATokenItExplainsAndExits) {
  BackendProcess process({"--port", "0", "--db", "/nonexistent-dir/x.db"});
  ASSERT_TRUE(process.Started());
  // Exit code 2 stands for a bad command line. The database path is unusable as well, so this also
  // shows that the missing token is reported first.
  EXPECT_EQ(process.Wait(), 2);
  EXPECT_NE(process.AllErr().find("no token"), std::string::npos) << process.AllErr();
  EXPECT_EQ(process.AllOut().find("listening"), std::string::npos);
}

TEST(BackendExecutable, AnUnusableDatabaseStopsTheStart) {
  BackendProcess process({"--token", "t", "--port", "0", "--db", "/nonexistent-dir/x.db"});
  ASSERT_TRUE(process.Started());
  // With a token given, the same path gets as far as the database, and that failure has its own
  // exit code, 1.
  EXPECT_EQ(process.Wait(), 1);
  EXPECT_NE(process.AllErr().find("database"), std::string::npos) << process.AllErr();
}

}  // namespace
}  // namespace capshot::test
