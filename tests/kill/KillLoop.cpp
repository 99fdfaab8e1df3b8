/*
 * Runs the child again and again on a data folder, kills it at random moments and checks what it
 * left in prefs.db. In each round ChildProcess starts the child and collects its lines through a
 * pipe, the AckModel takes those lines, and the stored state is read once the child is dead and
 * judged by the model. The model lives as long as its folder, so each start is also checked
 * against what the last kill left. Faults are counted and described in Figures, and the loop goes
 * on after them unless the child cannot be started.
 */
#include "kill/KillLoop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Random.h"
#include "game/progress/CurrencySettings.h"
#include "kill/AckModel.h"
#include "kill/StoredState.h"

namespace capshot::killtest {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A missing file gives an empty text, and one of 600 bytes or less comes back whole.
std::string Tail(const std::string& path, size_t bytes = 600) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.size() > bytes ? text.substr(text.size() - bytes) : text;
}

// One life of the child: its lines as they came, and how it ended.
struct Life {
  std::vector<std::string> lines;
  bool endedByItself = false;
  int status = 0;
};

// Owns the child's process and the read end of its output pipe. Call Started first, then
// ReadUntil, then Kill; the destructor kills and reaps the child if Kill did not.
class ChildProcess {
 public:
  ChildProcess(const LoopOptions& o, const std::string& dataDir, uint64_t seed, const std::string& log) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      // Appends, so the log keeps the output of earlier lives.
      const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (err >= 0) dup2(err, STDERR_FILENO);
      close(out[0]);
      close(out[1]);
      const std::string seedText = std::to_string(seed);
      std::vector<const char*> argv = {o.child.c_str(),  "--assets",   o.assets.c_str(), "--config",
                                       o.config.c_str(), "--data-dir", dataDir.c_str(),  "--plans",
                                       o.plans.c_str(),  "--seed",     seedText.c_str(), nullptr};
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      execv(o.child.c_str(), const_cast<char* const*>(argv.data()));
      // Reached only when execv fails. _exit leaves without running the exit handlers and flushing
      // the buffers copied from the parent.
      _exit(127);
    }
    // While the parent held this write end open, read would never report the end of the output and
    // the draining in Kill would hang.
    close(out[1]);
    fd_ = out[0];
    started_ = Clock::now();
  }
  ~ChildProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  bool Started() const { return pid_ > 0 && fd_ >= 0; }
  // Seconds from the start to the first line (the game loaded), when it came.
  std::optional<double> BootSeconds() const { return bootSeconds_; }

  // Lines until `deadline`, or until `lineLimit` lines were read and then `afterLines` more passed.
  void ReadUntil(Clock::time_point deadline, size_t lineLimit, double afterLines, Life& life) {
    while (!eof_) {
      Clock::time_point until = deadline;
      if (life.lines.size() >= lineLimit) {
        // The extra time counts from the first check that sees enough lines, and is set once so
        // that later lines do not push it back. One read can bring several lines, so the limit may
        // be passed.
        if (!lineReachedAt_) lineReachedAt_ = Clock::now();
        until = std::min(deadline, *lineReachedAt_ + std::chrono::duration_cast<Clock::duration>(
                                                         std::chrono::duration<double>(afterLines)));
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      if (left < 0) return;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0) {
        // poll also returns early when a signal interrupts it; then the wait goes on with the time
        // that is left.
        if (Clock::now() >= until) return;
        continue;
      }
      Drain(life);
    }
  }

  // SIGKILL, then every line written before it.
  void Kill(Life& life) {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
      life.status = status;
      // A child that had already exited or crashed keeps its own status, since SIGKILL no longer
      // changes it. Any status but death by SIGKILL therefore means that it ended by itself.
      life.endedByItself = !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      // The process is reaped, so its id may be given to another one; the destructor must not
      // signal it.
      pid_ = -1;
    }
    while (!eof_) Drain(life);
  }

 private:
  void Drain(Life& life) {
    char buffer[4096];
    // Blocks until there is output or the pipe closes, so call it after poll or once the child is
    // dead.
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) {
      eof_ = true;
      return;
    }
    pending_.append(buffer, static_cast<size_t>(n));
    if (!bootSeconds_ && pending_.find('\n') != std::string::npos)
      bootSeconds_ = std::chrono::duration<double>(Clock::now() - started_).count();
    // Takes whole lines only: "ab\ncd" gives "ab" and keeps "cd" for the next read. A line cut off
    // by the kill never reaches the model.
    for (size_t end; (end = pending_.find('\n')) != std::string::npos;) {
      life.lines.push_back(pending_.substr(0, end));
      pending_.erase(0, end + 1);
    }
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  bool eof_ = false;
  std::string pending_;
  std::optional<Clock::time_point> lineReachedAt_;
  Clock::time_point started_;
  std::optional<double> bootSeconds_;
};

}  // namespace

std::string Figures::Summary() const {
  std::ostringstream out;
  out << "kills " << kills << ", restarts " << restarts << ", data folders " << folders
      << ", integrity failures " << integrityFailures << ", lost acks " << lost << ", doubled acks "
      << doubled << ", torn saves " << torn << ", broken runs " << brokenRuns
      << "; acknowledged: " << levelAcks << " level passes, " << packAcks << " star packs, " << freeAcks
      << " free gems, " << gemAcks << " gem pickups; " << landedInFlight
      << " kills landed between a save and its acknowledgement; " << seconds << " s";
  return out.str();
}

Figures RunKillLoop(const LoopOptions& o) {
  Figures figures;
  const auto started = Clock::now();
  const std::string currencyKey = CurrencySettings::ReadPrivateKey(o.config).value_or("");
  // The seed fixes the sequence of draws, not the exact kill moments, which also depend on the
  // measured start time and the system's scheduling.
  engine::RandomStream random(o.seed);
  const std::string log = (fs::path(o.workDir) / "child.log").string();

  std::string dataDir;
  AckModel model;
  int lifeInFolder = 0;
  // Lives are drawn past the slowest start seen, so a slow build (sanitizers) still gets to play.
  double bootSeconds = 0;
  // Raises the counter it is given and records where it happened, so a fault is always counted and
  // described together.
  const auto fail = [&](int& counter, const std::string& what) {
    ++counter;
    figures.failures.push_back("kill " + std::to_string(figures.kills) + " (folder " +
                               std::to_string(figures.folders) + ", life " + std::to_string(lifeInFolder) +
                               "): " + what);
  };

  while (figures.kills < o.kills) {
    // A new folder comes at the start, after a broken protocol cleared dataDir, and every
    // freshFolderEvery lives. With 3 and 7 kills the folders get 3, 3 and 1 lives, which makes 4
    // restarts.
    if (dataDir.empty() || (o.freshFolderEvery > 0 && lifeInFolder >= o.freshFolderEvery)) {
      dataDir = (fs::path(o.workDir) / ("data" + std::to_string(++figures.folders))).string();
      fs::create_directories(dataDir);
      // Acknowledgements from the old folder say nothing about an empty one.
      model = AckModel{};
      lifeInFolder = 0;
    } else {
      ++figures.restarts;
    }
    ++lifeInFolder;

    // Half of the kills at a moment of the life, half a few milliseconds after one of its lines.
    const bool byLine = random.Unit() < 0.5f;
    const double life = random.Range(0.02f, static_cast<float>(bootSeconds + o.maxLifeSeconds));
    // SIZE_MAX is never reached, so in the other half the deadline alone decides.
    const size_t lineLimit = byLine ? static_cast<size_t>(random.RangeInt(1, 40)) : SIZE_MAX;
    const double afterLine = random.Range(0.0f, 0.015f);
    const uint64_t childSeed = random.NextU64() >> 1;

    Life lived;
    {
      ChildProcess child(o, dataDir, childSeed, log);
      if (!child.Started()) {
        fail(figures.brokenRuns, "the child did not start");
        break;
      }
      // A kill by line still needs a deadline in case the line never comes: with a 1 s start and
      // 2.5 s of life it is 2 * 3.5 = 7 s, and 10 s until a start has been measured.
      const auto deadline =
          Clock::now() +
          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
              byLine ? (bootSeconds > 0 ? 2 * (bootSeconds + o.maxLifeSeconds) : 10.0) : life));
      child.ReadUntil(deadline, lineLimit, afterLine, lived);
      child.Kill(lived);
      if (child.BootSeconds()) bootSeconds = std::max(bootSeconds, *child.BootSeconds());
    }
    // Counted before the checks, so that the failure texts below carry this kill's number.
    ++figures.kills;
    if (lived.endedByItself)
      fail(figures.brokenRuns,
           "the child ended by itself (status " + std::to_string(lived.status) + "): " + Tail(log));

    bool protocolOk = true;
    for (const std::string& line : lived.lines) {
      std::string why;
      if (!model.Take(line, why)) {
        fail(figures.brokenRuns, why);
        protocolOk = false;
        // The lines after a bad one would be checked against a wrong state and only add false
        // failures.
        break;
      }
    }

    const std::string db = (fs::path(dataDir) / "prefs.db").string();
    StoredState stored;
    if (fs::exists(db)) {
      // Read after the child is dead, so it can no longer write to the database. Each check below
      // needs the one before it, and the model judges only a readable state with a clean protocol.
      stored = ReadStoredState(db, currencyKey);
      if (!stored.opened) {
        fail(figures.integrityFailures, "prefs.db does not open: " + stored.error);
      } else if (stored.integrity != "ok") {
        fail(figures.integrityFailures, "integrity_check: " + stored.integrity);
      } else if (!stored.error.empty()) {
        fail(figures.integrityFailures, "stored values unreadable: " + stored.error);
      } else if (protocolOk) {
        const Judgement j = model.Judge(stored.snapshot);
        if (j.inFlightLanded) ++figures.landedInFlight;
        switch (j.verdict) {
          case Verdict::Ok:
            break;
          case Verdict::Lost:
            fail(figures.lost, j.detail);
            break;
          case Verdict::Doubled:
            fail(figures.doubled, j.detail);
            break;
          case Verdict::Torn:
            fail(figures.torn, j.detail);
            break;
        }
      }
    } else if (model.HasAck()) {
      // Without an acknowledgement a missing database is fine: the kill came before the child
      // reported any state.
      fail(figures.lost, "prefs.db is gone after acknowledged saves");
    }
    figures.levelAcks += model.levelAcks;
    figures.gemAcks += model.gemAcks;
    figures.freeAcks += model.freeAcks;
    figures.packAcks += model.packAcks;
    // The model goes on into the next life, so its counters restart at zero and no ack is added
    // twice.
    model.levelAcks = model.gemAcks = model.freeAcks = model.packAcks = 0;
    // The next start must load what was really found, whether or not the operation in flight had
    // landed.
    model.SetStored(stored);
    if (!protocolOk) dataDir.clear();  // the model no longer knows this folder: go on with a fresh one
  }
  figures.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  return figures;
}

}  // namespace capshot::killtest
