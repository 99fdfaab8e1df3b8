// capshot-loadrun: many simulated players against running backends, then a check that every
// acknowledged save and gift was stored exactly once. scripts/loadrun sets the whole run up.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backend/BackendCommandLine.h"
#include "backend/loadrun/LoadRun.h"

namespace {

constexpr const char* kUsage = R"(usage: capshot-loadrun --target URL [--target URL ...] [flags]

Drives simulated players (authenticate, cloud save and fetch, tracking batches, gifts sent and
collected) against the servers named, requests spread over all of them, and reports requests per
second and p50/p99 latency. Then checks that every acknowledged save and gift is stored exactly
once: through the servers, and in the database with --verify-db.

  --target URL       base URL of a server (repeatable), e.g. http://127.0.0.1:8765/
  --settings FILE    read tarvockToken and socialSigningKey from the game's settings
  --token TOKEN      the Tarvock-Token (else --settings, else $CAPSHOT_TARVOCK_TOKEN)
  --social-key KEY   signs the players' access tokens (else --settings, else $CAPSHOT_SOCIAL_SIGNING_KEY)
  --bundle ID        the game's bundle (default co.tarvock.capshot)
  --players N        simulated players (default 200)
  --gifts N          gifts each player sends, to its next N players (default 3)
  --saves N          cloud saves each player makes before collecting (default 4)
  --concurrency N    players at once (default 32)
  --seconds N        stop starting new work after N seconds (default 60)
  --repeat-every N   every N-th save and send is sent again, as by a client that missed the answer
                     (default 3; 0 = never)
  --verify-db URL    PostgreSQL URL of the servers' database, to check what was stored
)";

// Accepts text only when the whole of it is one number within min and max. "12x" parses as 12 but
// stops before the end, so it is refused, as are an empty string, a leading space and a number too
// large for int. `out` is written only on success, so a refused value leaves the default in place.
bool ReadCount(const std::string& text, int min, int max, int& out) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

}  // namespace

// Exit status 2 means the run never began because of its arguments or settings; 0 and 1 give the
// outcome of a run that did.
int main(int argc, char** argv) {
  loadrun::LoadRunOptions o;
  std::string settingsPath;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Tested before the check for a value because it is the one flag that takes none.
    if (flag == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // From here each flag needs a value. The check comes before the name is looked at, so a
    // misspelt last argument also ends here, which is why the message allows for both cases.
    if (i + 1 >= args.size()) {
      std::fprintf(stderr, "capshot-loadrun: %s needs a value (or is unknown)\n\n%s", flag.c_str(), kUsage);
      return 2;
    }
    // Advancing i consumes the value, so it is never read as a flag itself: "--token --help" makes
    // "--help" the token.
    const std::string& value = args[++i];
    bool ok = true;
    if (flag == "--target") {
      o.targets.push_back(value);
    } else if (flag == "--settings") {
      settingsPath = value;
    } else if (flag == "--token") {
      o.token = value;
    } else if (flag == "--social-key") {
      o.socialKey = value;
    } else if (flag == "--bundle") {
      o.bundleId = value;
    } else if (flag == "--players") {
      ok = ReadCount(value, 1, 1000000, o.players);
    } else if (flag == "--gifts") {
      ok = ReadCount(value, 0, 100, o.gifts);
    } else if (flag == "--saves") {
      ok = ReadCount(value, 0, 1000, o.saves);
    } else if (flag == "--concurrency") {
      ok = ReadCount(value, 1, 1024, o.concurrency);
    } else if (flag == "--seconds") {
      ok = ReadCount(value, 1, 24 * 3600, o.seconds);
    } else if (flag == "--repeat-every") {
      ok = ReadCount(value, 0, 1000000, o.repeatEvery);
    } else if (flag == "--verify-db") {
      o.verifyDb = value;
    } else {
      std::fprintf(stderr, "capshot-loadrun: unknown argument %s\n\n%s", flag.c_str(), kUsage);
      return 2;
    }
    // Only ReadCount can clear `ok`; the text flags take whatever they are given.
    if (!ok) {
      std::fprintf(stderr, "capshot-loadrun: %s needs a number in range\n", flag.c_str());
      return 2;
    }
  }
  // Read after the loop, so --settings may stand before or after --token and --social-key. Only
  // values still empty are filled in, which lets the flags win.
  if (!settingsPath.empty()) {
    backend::SettingsValues settings;
    std::string error;
    if (!backend::ReadSettingsFile(settingsPath, settings, error)) {
      std::fprintf(stderr, "capshot-loadrun: %s\n", error.c_str());
      return 2;
    }
    if (o.token.empty()) o.token = settings.token;
    if (o.socialKey.empty()) o.socialKey = settings.socialSigningKey;
  }
  // The environment comes last, for what neither flags nor settings gave. getenv returns null for
  // an unset variable, and a std::string must not be assigned null, hence the test.
  if (o.token.empty()) {
    if (const char* env = std::getenv("CAPSHOT_TARVOCK_TOKEN")) o.token = env;
  }
  if (o.socialKey.empty()) {
    if (const char* env = std::getenv("CAPSHOT_SOCIAL_SIGNING_KEY")) o.socialKey = env;
  }
  // Checked once all three sources have had their turn, since any of them may supply the token and
  // the key.
  if (o.targets.empty() || o.token.empty() || o.socialKey.empty()) {
    std::fprintf(stderr, "capshot-loadrun: needs --target, the token and the social key\n\n%s", kUsage);
    return 2;
  }
  std::printf(
      "load run: %d players, %d gifts and %d saves each, %d at once, against %zu servers, at most %d s\n",
      o.players, o.gifts, o.saves, o.concurrency, o.targets.size(), o.seconds);
  // Piped output is buffered, so without the flush this line could stay unseen until the run is
  // over.
  std::fflush(stdout);
  const loadrun::LoadRunReport report = loadrun::RunLoad(o);
  std::fputs(loadrun::FormatReport(report).c_str(), stdout);
  // The status follows the list of problems alone, not the count of failed requests.
  return report.problems.empty() ? 0 : 1;
}
