#include "support/PostgresCluster.h"

#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace capshot::test {
namespace {

namespace fs = std::filesystem;

// The unix socket's name carries the port; nothing listens on TCP.
constexpr int kPort = 5432;

bool IsExecutable(const fs::path& path) { return access(path.c_str(), X_OK) == 0; }

// The folder holding initdb and postgres: PATH first, then Debian's versioned folders (newest first).
fs::path FindServerPrograms() {
  std::vector<fs::path> candidates;
  if (const char* path = std::getenv("PATH")) {
    std::stringstream entries(path);
    for (std::string entry; std::getline(entries, entry, ':');) {
      if (!entry.empty()) candidates.emplace_back(entry);
    }
  }
  std::vector<fs::path> versioned;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec))
    versioned.push_back(entry.path() / "bin");
  std::sort(versioned.begin(), versioned.end(), [](const fs::path& a, const fs::path& b) {
    return std::atoi(a.parent_path().filename().c_str()) > std::atoi(b.parent_path().filename().c_str());
  });
  candidates.insert(candidates.end(), versioned.begin(), versioned.end());
  for (const fs::path& dir : candidates) {
    if (IsExecutable(dir / "initdb") && IsExecutable(dir / "postgres")) {
      // A link in PATH (as /usr/local/bin -> /usr/lib/postgresql/15/bin) names the real folder.
      return fs::canonical(dir / "postgres", ec).parent_path();
    }
  }
  return {};
}

// Who the server runs as: ourselves, or an unprivileged user when we are root.
struct RunAs {
  bool switchUser = false;
  uid_t uid = 0;
  gid_t gid = 0;
};

bool PickUser(RunAs& who, std::string& why) {
  if (geteuid() != 0) return true;
  for (const char* name : {"postgres", "nobody"}) {
    if (const passwd* pw = getpwnam(name)) {
      who = {true, pw->pw_uid, pw->pw_gid};
      return true;
    }
  }
  why = "running as root and neither a \"postgres\" nor a \"nobody\" user exists to run PostgreSQL as";
  return false;
}

// In a forked child: drop to `who`, send output to `log`, and die with the test process.
void PrepareChild(const RunAs& who, const fs::path& log, pid_t parent) {
  const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd >= 0) {
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  if (who.switchUser) {
    if (setgroups(0, nullptr) != 0 || setgid(who.gid) != 0 || setuid(who.uid) != 0) _exit(126);
  }
  // Set after the user switch, which clears it: a crashed test must not leave a server behind.
  prctl(PR_SET_PDEATHSIG, SIGQUIT);
  if (getppid() != parent) _exit(125);
}

pid_t Spawn(const RunAs& who, const fs::path& log, std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    PrepareChild(who, log, parent);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

int RunToEnd(const RunAs& who, const fs::path& log, std::vector<std::string> args) {
  const pid_t pid = Spawn(who, log, std::move(args));
  if (pid < 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Tail(const fs::path& log) {
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

// A ready-made empty cluster, copied instead of running initdb for every test binary (initdb
// takes about a second, a copy a few milliseconds). Kept per user and server version; made by
// renaming a finished copy into place, so it is never seen half written.
fs::path TemplateFor(const fs::path& bindir) {
  std::string version = bindir.parent_path().filename().string();
  std::replace_if(
      version.begin(), version.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
      '_');
  return fs::temp_directory_path() / ("capshot-pg-template-" + std::to_string(getuid()) + "-" + version);
}

std::unique_ptr<PostgresCluster>& Instance() {
  static std::unique_ptr<PostgresCluster> instance;
  return instance;
}

}  // namespace

PostgresCluster::Access PostgresCluster::Shared() {
  static Access access;
  static bool tried = false;
  if (tried) return access;
  tried = true;
  const fs::path bindir = FindServerPrograms();
  if (bindir.empty()) {
    access.why =
        "PostgreSQL's server programs (initdb, postgres) are not installed; scripts/setup installs them";
    return access;
  }
  access.installed = true;
  std::unique_ptr<PostgresCluster> cluster(new PostgresCluster());
  if (!cluster->Start(bindir, access.why)) return access;
  Instance() = std::move(cluster);
  access.cluster = Instance().get();
  return access;
}

bool PostgresCluster::Start(const fs::path& bindir, std::string& why) {
  RunAs who;
  if (!PickUser(who, why)) return false;
  // The socket's path must stay under the system's limit of about 100 characters.
  fs::path base = fs::temp_directory_path();
  if (base.string().size() > 60) base = "/tmp";
  std::string pattern = (base / "capshot-pg-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    why = "cannot make a temporary folder for PostgreSQL";
    return false;
  }
  dir_ = pattern;
  if (who.switchUser && chown(dir_.c_str(), who.uid, who.gid) != 0) {
    why = "cannot hand the temporary folder to the PostgreSQL user";
    return false;
  }
  const fs::path data = dir_ / "data";
  const fs::path log = dir_ / "server.log";
  const fs::path templ = TemplateFor(bindir);
  std::error_code ec;
  bool copied = false;
  if (fs::exists(templ / "PG_VERSION", ec)) {
    copied = RunToEnd(who, log, {"/bin/cp", "-a", templ.string(), data.string()}) == 0;
    if (!copied) fs::remove_all(data, ec);
  }
  if (!copied) {
    if (RunToEnd(who, log,
                 {(bindir / "initdb").string(), "-D", data.string(), "-N", "-A", "trust", "-U", "postgres",
                  "-E", "UTF8", "--locale=C", "--no-instructions"}) != 0) {
      why = "initdb failed:\n" + Tail(log);
      return false;
    }
    const fs::path staging = templ.string() + ".tmp-" + std::to_string(getpid());
    if (RunToEnd(who, log, {"/bin/cp", "-a", data.string(), staging.string()}) == 0) {
      fs::rename(staging, templ, ec);  // another binary may have made it first
    }
    fs::remove_all(staging, ec);
  }
  // Durability is worth nothing here; speed is.
  server_ = Spawn(who, log,
                  {(bindir / "postgres").string(), "-D", data.string(), "-k", dir_.string(), "-p",
                   std::to_string(kPort), "-c", "listen_addresses=", "-c", "fsync=off", "-c",
                   "synchronous_commit=off", "-c", "full_page_writes=off", "-c", "max_connections=200"});
  if (server_ < 0) {
    why = "cannot start postgres";
    return false;
  }
  const std::string url = Url("postgres");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    if (PQping(url.c_str()) == PQPING_OK) return true;
    int status = 0;
    if (waitpid(server_, &status, WNOHANG) == server_) {
      server_ = -1;
      why = "postgres exited while starting:\n" + Tail(log);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  why = "postgres did not accept connections within 30 s:\n" + Tail(log);
  return false;
}

PostgresCluster::~PostgresCluster() {
  if (server_ > 0) {
    kill(server_, SIGQUIT);  // immediate shutdown: nothing here is worth keeping
    waitpid(server_, nullptr, 0);
  }
  std::error_code ec;
  if (!dir_.empty()) fs::remove_all(dir_, ec);
}

std::string PostgresCluster::Url(const std::string& database) const {
  return "postgresql:///" + database + "?host=" + dir_.string() + "&port=" + std::to_string(kPort) +
         "&user=postgres";
}

std::string PostgresCluster::NewDatabase() {
  const std::string name = "capshot_test_" + std::to_string(++databases_);
  if (!PgExec(Url("postgres"), "CREATE DATABASE " + name)) return {};
  return Url(name);
}

namespace {

// One query on a connection of its own; the first row's first column, if any.
bool QueryFirst(const std::string& url, const std::string& sql, std::string& out) {
  PGconn* connection = PQconnectdb(url.c_str());
  bool ok = false;
  if (PQstatus(connection) == CONNECTION_OK) {
    PGresult* result = PQexec(connection, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    ok = status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
    if (ok && PQntuples(result) > 0 && PQnfields(result) > 0) out = PQgetvalue(result, 0, 0);
    PQclear(result);
  }
  PQfinish(connection);
  return ok;
}

}  // namespace

std::string PgQueryText(const std::string& url, const std::string& sql) {
  std::string out;
  QueryFirst(url, sql, out);
  return out;
}

long long PgQueryInt(const std::string& url, const std::string& sql) {
  std::string out;
  if (!QueryFirst(url, sql, out) || out.empty()) return -1;
  return std::atoll(out.c_str());
}

bool PgExec(const std::string& url, const std::string& sql) {
  std::string ignored;
  return QueryFirst(url, sql, ignored);
}

}  // namespace capshot::test
