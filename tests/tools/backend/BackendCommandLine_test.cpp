/*
 * Checks how flags, a settings JSON file and environment variables combine into the backend's
 * options, and which inputs are refused. Each test fills a CommandLine through Parse and then
 * looks at its options or at the error text. The settings come from the shared fixture or from
 * small files written into a TempDir. TokenEnvironment opens each test, so a token in the
 * developer's shell cannot satisfy a case that expects none. Because the tests change process-wide
 * environment variables, they must not run on parallel threads of one process.
 */
#include "backend/BackendCommandLine.h"

#include <cstdlib>
#include <fstream>

#include "BackendTestEnv.h"

namespace capshot::test {
namespace {

// Has to equal the token in the settings.json fixture, which the first test reads back.
constexpr const char* kFixtureToken = "fixture-token-7f3a9c";

// Keeps the environment variable out of the way while a test runs.
class TokenEnvironment {
 public:
  TokenEnvironment() {
    // Copied into a string before unsetenv runs, because the pointer from getenv may stop being
    // valid once the environment changes.
    if (const char* old = std::getenv("CAPSHOT_TARVOCK_TOKEN")) saved_ = old;
    unsetenv("CAPSHOT_TARVOCK_TOKEN");
  }
  ~TokenEnvironment() {
    // An unset variable and an empty one both leave saved_ empty, so both end up unset. This
    // branch also clears a value the test itself set, as the environment fallback test does.
    if (saved_.empty())
      unsetenv("CAPSHOT_TARVOCK_TOKEN");
    else
      setenv("CAPSHOT_TARVOCK_TOKEN", saved_.c_str(), 1);
  }

 private:
  std::string saved_;
};

bool Parse(const std::vector<std::string>& args, backend::CommandLine& out, std::string& error) {
  return backend::ParseCommandLine(args, out, error);
}

TEST(BackendCommandLine, TakesTokenAddressAndPathsFromTheSettingsFile) {
  TokenEnvironment env;
  backend::CommandLine cl;
  std::string error;
  ASSERT_TRUE(Parse({"--settings", FixturePath("settings.json").string(), "--db", "/tmp/x.db"}, cl, error))
      << error;
  const backend::BackendOptions& o = cl.options;
  EXPECT_EQ(o.token, kFixtureToken);
  EXPECT_EQ(o.port, 8765);
  EXPECT_EQ(o.publicUrl, "http://127.0.0.1:8765");
  EXPECT_EQ(o.apiPrefix, "/api/");
  EXPECT_EQ(o.paths.auth, "player/authen");
  EXPECT_EQ(o.paths.remoteConfig, "game/remoteconfig");
  EXPECT_EQ(o.paths.tracking, "player/events");
  EXPECT_EQ(o.dbPath, "/tmp/x.db");
  EXPECT_EQ(o.host, "127.0.0.1");
  EXPECT_FALSE(o.enableAdmin);
  EXPECT_EQ(o.faults, backend::FaultSwitches{});
}

TEST(BackendCommandLine, FlagsWinOverTheSettingsFile) {
  TokenEnvironment env;
  backend::CommandLine cl;
  std::string error;
  // The path is joined to --settings with an equals sign here, while the other tests pass it as a
  // separate argument; both forms must work.
  ASSERT_TRUE(Parse({"--settings=" + FixturePath("settings.json").string(), "--token", "other", "--port", "0",
                     "--auth-path", "p/a", "--prefix", "/"},
                    cl, error))
      << error;
  EXPECT_EQ(cl.options.token, "other");
  EXPECT_EQ(cl.options.port, 0);
  EXPECT_TRUE(cl.options.publicUrl.empty());  // links must name the port actually bound
  EXPECT_EQ(cl.options.paths.auth, "p/a");
  EXPECT_EQ(cl.options.apiPrefix, "/");
}

TEST(BackendCommandLine, FindsTheTokenInANestedSettingsObject) {
  TokenEnvironment env;
  capshot::test::TempDir dir;
  const auto path = dir.path() / "settings.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Parse opens it.
  std::ofstream(path)
      << R"({"window": {"w": 1}, "gameInfo": {"tarvockToken": "nested-tok", "playerAuthAPI": "a/b"}})";
  backend::CommandLine cl;
  std::string error;
  ASSERT_TRUE(Parse({"--settings", path.string()}, cl, error)) << error;
  EXPECT_EQ(cl.options.token, "nested-tok");
  EXPECT_EQ(cl.options.paths.auth, "a/b");
  // The file names no address, so the port falls back to the default.
  EXPECT_EQ(cl.options.port, backend::kDefaultPort);
}

TEST(BackendCommandLine, FallsBackToTheEnvironmentForTheToken) {
  TokenEnvironment env;
  backend::CommandLine cl;
  std::string error;
  EXPECT_FALSE(Parse({}, cl, error));
  EXPECT_NE(error.find("token"), std::string::npos);
  setenv("CAPSHOT_TARVOCK_TOKEN", "from-env", 1);
  // The same empty argument list that failed above is now accepted, so the token was all it
  // lacked.
  ASSERT_TRUE(Parse({}, cl, error)) << error;
  EXPECT_EQ(cl.options.token, "from-env");
  EXPECT_EQ(cl.options.port, backend::kDefaultPort);
}

TEST(BackendCommandLine, ReadsTheFaultSwitches) {
  TokenEnvironment env;
  backend::CommandLine cl;
  std::string error;
  ASSERT_TRUE(Parse({"--token", "t", "--delay-ms", "250", "--status", "503", "--status-for",
                     "/player/messages=500", "--status-for", "game/config=404", "--malformed", "--refuse",
                     "--admin", "--proxy-allow", "cdn.example:8080", "--proxy-allow", "docs.example"},
                    cl, error))
      << error;
  const backend::FaultSwitches& f = cl.options.faults;
  EXPECT_EQ(f.delayMs, 250);
  EXPECT_EQ(f.forcedStatus, 503);
  // The flag said /player/messages, but the key has no leading slash. Paths given with and without
  // the slash, like game/config below, are therefore looked up in the same form.
  EXPECT_EQ(f.forcedStatusByPath.at("player/messages"), 500);
  EXPECT_EQ(f.forcedStatusByPath.at("game/config"), 404);
  EXPECT_TRUE(f.malformedBodies);
  EXPECT_TRUE(f.refuse);
  EXPECT_TRUE(cl.options.enableAdmin);
  // Repeated --proxy-allow flags add up in the order given, and a port stays part of the host's
  // text.
  EXPECT_EQ(cl.options.proxyAllowedHosts, (std::vector<std::string>{"cdn.example:8080", "docs.example"}));
}

TEST(BackendCommandLine, RefusesBadFlagsWithoutRepeatingTheToken) {
  TokenEnvironment env;
  capshot::test::TempDir dir;
  const auto badApi = dir.path() / "bad-api.json";
  std::ofstream(badApi) << R"({"tarvockToken": "secret-in-file", "apiURL": "not an address"})";
  const auto noToken = dir.path() / "no-token.json";
  std::ofstream(noToken) << R"({"apiURL": "aHR0cDovL2E6MS8="})";
  const auto notJson = dir.path() / "not-json.json";
  std::ofstream(notJson) << "tarvockToken = secret-in-file";

  // Each list has one thing wrong. For example, 70000 is above 65535, the highest port; 12x has a
  // letter after the number; 42 is no three-digit HTTP status; player/auth lacks its =status part;
  // and --malformed takes no value.
  const std::vector<std::vector<std::string>> cases = {
      {"--token", "secret-in-flag", "--port", "70000"},
      {"--token", "secret-in-flag", "--port", "12x"},
      {"--token", "secret-in-flag", "--status", "42"},
      {"--token", "secret-in-flag", "--status-for", "player/auth"},
      {"--token", "secret-in-flag", "--delay-ms", "-5"},
      {"--token", "secret-in-flag", "--max-body", "0"},
      {"--token", "secret-in-flag", "--public-url", "ftp://x"},
      {"--token", "secret-in-flag", "--bogus"},
      {"--token", "secret-in-flag", "--malformed=yes"},
      {"--token"},
      {"--settings", badApi.string()},
      {"--settings", noToken.string()},
      {"--settings", notJson.string()},
      {"--settings", (dir.path() / "missing.json").string()},
  };
  for (const auto& args : cases) {
    backend::CommandLine cl;
    std::string error;
    EXPECT_FALSE(Parse(args, cl, error)) << args.back();
    EXPECT_FALSE(error.empty()) << args.back();
    // The planted tokens all begin with the same word, so one search covers those from flags and
    // those from files. The file that is not JSON carries it too, since a parser's message may
    // quote the text it stumbled on.
    EXPECT_EQ(error.find("secret"), std::string::npos) << error;
  }
}

TEST(BackendCommandLine, TheSocialKeyComesFromTheFlagTheSettingsOrTheEnvironment) {
  TokenEnvironment env;
  // TokenEnvironment looks after the token only, so this test keeps the social key itself and sets
  // it again at the end if it was not empty.
  const char* saved = std::getenv("CAPSHOT_SOCIAL_SIGNING_KEY");
  const std::string savedKey = saved ? saved : "";
  std::string error;
  backend::CommandLine fromSettings;
  ASSERT_TRUE(Parse({"--settings", FixturePath("settings.json").string()}, fromSettings, error)) << error;
  EXPECT_EQ(fromSettings.options.socialSigningKey, "fixture-social-key-5b1d");

  // The settings file and the environment both offer a key from here on, so the next parse shows
  // the flag beating the two of them.
  setenv("CAPSHOT_SOCIAL_SIGNING_KEY", "from-environment", 1);
  backend::CommandLine fromFlag;
  ASSERT_TRUE(Parse({"--settings", FixturePath("settings.json").string(), "--social-key", "from-flag"},
                    fromFlag, error));
  EXPECT_EQ(fromFlag.options.socialSigningKey, "from-flag");
  backend::CommandLine fromEnvironment;
  ASSERT_TRUE(Parse({"--token", "t"}, fromEnvironment, error)) << error;
  EXPECT_EQ(fromEnvironment.options.socialSigningKey, "from-environment");
  unsetenv("CAPSHOT_SOCIAL_SIGNING_KEY");
  backend::CommandLine none;
  ASSERT_TRUE(Parse({"--token", "t"}, none, error)) << error;
  EXPECT_EQ(none.options.socialSigningKey, "");  // starts; the social endpoints then answer 401
  if (!savedKey.empty()) setenv("CAPSHOT_SOCIAL_SIGNING_KEY", savedKey.c_str(), 1);
}

TEST(BackendCommandLine, APostgresUrlChoosesPostgres) {
  TokenEnvironment env;
  const std::string url = "postgresql://capshot@db.internal:5432/capshot";
  std::string error;
  backend::CommandLine pg;
  ASSERT_TRUE(Parse({"--token", "t", "--pg", url, "--db-connections", "16", "--threads", "128",
                     "--send-repeat-seconds", "10"},
                    pg, error))
      << error;
  // --pg and --db fill the same dbPath. Which kind of database is meant follows from the text
  // itself, as the --db case with the same URL shows.
  EXPECT_EQ(pg.options.dbPath, url);
  EXPECT_EQ(pg.options.dbConnections, 16);
  EXPECT_EQ(pg.options.threads, 128);
  // The flag counts seconds and the option milliseconds, so 10 becomes 10000.
  EXPECT_EQ(pg.options.sendRepeatWindowMs, 10000);
  backend::CommandLine db;
  ASSERT_TRUE(Parse({"--token", "t", "--db", url}, db, error)) << error;
  EXPECT_TRUE(backend::IsPostgresLocation(db.options.dbPath));
  backend::CommandLine file;
  // The word postgresql inside a file path must not be taken for a server address.
  ASSERT_TRUE(Parse({"--token", "t", "--db", "/tmp/postgresql.db"}, file, error)) << error;
  EXPECT_FALSE(backend::IsPostgresLocation(file.options.dbPath));

  const std::vector<std::string> bad[] = {
      {"--pg", "/tmp/x.db"}, {"--db-connections", "0"}, {"--threads", "x"}};
  for (const auto& args : bad) {
    // A valid token goes in front, so the refusal can only come from the bad flag and not from a
    // missing token.
    std::vector<std::string> all{"--token", "t"};
    all.insert(all.end(), args.begin(), args.end());
    backend::CommandLine cl;
    EXPECT_FALSE(Parse(all, cl, error)) << args[0];
  }
}

TEST(BackendCommandLine, HelpNeedsNoToken) {
  TokenEnvironment env;
  backend::CommandLine cl;
  std::string error;
  // No token is left in the environment at this point, so success means that --help lifts the
  // token requirement.
  ASSERT_TRUE(Parse({"--help"}, cl, error));
  EXPECT_TRUE(cl.showHelp);
  EXPECT_NE(backend::UsageText().find("--settings"), std::string::npos);
}

}  // namespace
}  // namespace capshot::test
