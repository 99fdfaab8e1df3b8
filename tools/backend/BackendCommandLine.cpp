/*
 * Turns the server's arguments, an optional JSON settings file and two environment variables into
 * one set of backend options. The arguments are first checked against a table of flags and
 * collected with all their values. The options are then filled in layers: defaults, the settings
 * file, and the flags over both, with the environment used only for a token or social key that is
 * still empty. The order of these steps decides which source wins. Each failure stops the work
 * with a text in error, and the caller's result is written only on success.
 */
#include "backend/BackendCommandLine.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "backend/BackendStore.h"
#include "backend/UrlTools.h"

namespace backend {
namespace {

using nlohmann::json;

// The name is also spelled out in the error text for an absent token and in UsageText, so all
// three must change together.
constexpr const char* kTokenEnvironment = "CAPSHOT_TARVOCK_TOKEN";
constexpr const char* kSocialKeyEnvironment = "CAPSHOT_SOCIAL_SIGNING_KEY";

// Accepts only a whole decimal number within min and max: "80x", "+80", " 80", empty text and
// values too large for long long all fail. out is written only on success.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

// An absent member and one that is not text both come back empty, which the callers treat as not
// set.
std::string StringMember(const json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

// The bool decides whether the parser consumes a value, so a wrong entry would shift the reading
// of the arguments that follow. A new flag needs an entry here, a read in ParseCommandLine and a
// line in UsageText.
const std::map<std::string, bool>& KnownFlags() {
  // flag -> takes a value
  static const std::map<std::string, bool> flags = {
      {"--host", true},
      {"--port", true},
      {"--db", true},
      {"--pg", true},
      {"--db-connections", true},
      {"--threads", true},
      {"--social-key", true},
      {"--send-repeat-seconds", true},
      {"--token", true},
      {"--settings", true},
      {"--config-dir", true},
      {"--config-doc", true},
      {"--promo-dir", true},
      {"--public-url", true},
      {"--prefix", true},
      {"--auth-path", true},
      {"--config-path", true},
      {"--tracking-path", true},
      {"--proxy-allow", true},
      {"--max-body", true},
      {"--message-lifetime-hours", true},
      {"--delay-ms", true},
      {"--status", true},
      {"--status-for", true},
      {"--malformed", false},
      {"--refuse", false},
      {"--admin", false},
      {"--verbose", false},
      {"--help", false},
      {"--no-house-promo", false},
  };
  return flags;
}

}  // namespace

// Fills out step by step, so after a false return it may hold a token but no address;
// ParseCommandLine then drops it. After success, apiUrl is either empty or accepted by ParseUrl.
bool ReadSettingsFile(const std::string& path, SettingsValues& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read settings file " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // With exceptions switched off, broken JSON yields a discarded value, which is not an object
  // either, so one check covers both cases.
  const json doc = json::parse(text.str(), nullptr, false);
  if (!doc.is_object()) {
    error = "settings file is not a JSON object: " + path;
    return false;
  }
  // The token may sit at the top level or one level down, inside a named object. The top level
  // wins; otherwise the first such object in key order is taken, and the other settings are read
  // from the same place.
  const json* holder = doc.contains("tarvockToken") ? &doc : nullptr;
  if (!holder) {
    for (const auto& [key, value] : doc.items()) {
      if (value.is_object() && value.contains("tarvockToken")) {
        holder = &value;
        break;
      }
    }
  }
  if (!holder || !(*holder)["tarvockToken"].is_string() ||
      (*holder)["tarvockToken"].get<std::string>().empty()) {
    error = "settings file has no \"tarvockToken\" text: " + path;
    return false;
  }
  out.token = (*holder)["tarvockToken"].get<std::string>();
  out.socialSigningKey = StringMember(*holder, "socialSigningKey");
  // The signing key may stand outside the object that holds the token, so the top level is tried
  // as well.
  if (out.socialSigningKey.empty()) out.socialSigningKey = StringMember(doc, "socialSigningKey");
  const std::string api = StringMember(*holder, "apiURL");
  if (!api.empty()) {
    // Plain text is tried before Base64, and the decoded text must itself parse as an address.
    // ParseCommandLine relies on this when it parses apiUrl again without checking the result.
    if (ParseUrl(api)) {
      out.apiUrl = api;
    } else if (auto decoded = DecodeBase64(api); decoded && ParseUrl(*decoded)) {
      out.apiUrl = *decoded;
    } else {
      error = "settings file's \"apiURL\" is neither an address nor the Base64 of one";
      return false;
    }
  }
  // An absent path stays empty here, which later leaves the default path in place.
  out.authPath = StringMember(*holder, "playerAuthAPI");
  out.remoteConfigPath = StringMember(*holder, "remoteConfigAPI");
  out.trackingPath = StringMember(*holder, "trackingEventAPI");
  return true;
}

// args must not include the program's name, because anything outside the flag table is refused.
// All work goes into a local result, so out is unchanged when this returns false.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  // Keeps every value of a repeated flag in order. Most readers below take the last one;
  // --proxy-allow and --status-for use them all.
  std::map<std::string, std::vector<std::string>> values;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::optional<std::string> inlineValue;
    // Splits at the first equals sign, so --status-for=player/messages=500 gives the flag
    // --status-for and the value player/messages=500.
    if (const std::size_t eq = flag.find('='); eq != std::string::npos && flag.rfind("--", 0) == 0) {
      inlineValue = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
    }
    auto known = KnownFlags().find(flag);
    if (known == KnownFlags().end()) {
      error = "unknown argument " + flag;
      return false;
    }
    if (!known->second) {
      if (inlineValue) {
        error = flag + " takes no value";
        return false;
      }
      // The empty entry marks the flag as given: has() looks for the key, and last() counts on
      // every list having at least one element.
      values[flag].push_back("");
      continue;
    }
    if (inlineValue) {
      values[flag].push_back(*inlineValue);
    } else if (i + 1 < args.size()) {
      // The next argument is taken as it stands, even when it begins with two dashes, and the
      // increment keeps it from being read as a flag.
      values[flag].push_back(args[++i]);
    } else {
      error = flag + " needs a value";
      return false;
    }
  }
  auto last = [&](const char* flag) -> const std::string* {
    auto it = values.find(flag);
    return it == values.end() ? nullptr : &it->second.back();
  };
  auto has = [&](const char* flag) { return values.count(flag) > 0; };

  CommandLine result;
  BackendOptions& o = result.options;
  o.port = kDefaultPort;
  o.dbPath = "capshot-backend.db";
  result.showHelp = has("--help");
  result.verbose = has("--verbose");
  // Help is answered before the token is required and before values are checked, so it works
  // without any setup. Unknown flags have already been refused by then.
  if (result.showHelp) {
    out = std::move(result);
    return true;
  }

  // Settings first, so that flags can override them.
  if (const std::string* settingsPath = last("--settings")) {
    SettingsValues settings;
    if (!ReadSettingsFile(*settingsPath, settings, error)) return false;
    o.token = settings.token;
    o.socialSigningKey = settings.socialSigningKey;
    if (!settings.apiUrl.empty()) {
      // One address supplies three options: the origin for links, the path as the endpoints'
      // prefix, and the port to bind. The flags below can replace each of them.
      const Url api = *ParseUrl(settings.apiUrl);
      o.publicUrl = api.Origin();
      o.apiPrefix = api.path;
      o.port = api.port;
    }
    if (!settings.authPath.empty()) o.paths.auth = settings.authPath;
    if (!settings.remoteConfigPath.empty()) o.paths.remoteConfig = settings.remoteConfigPath;
    if (!settings.trackingPath.empty()) o.paths.tracking = settings.trackingPath;
  }
  if (const std::string* token = last("--token")) o.token = *token;
  // Tests for empty text rather than for an absent flag, so an empty --token also falls through to
  // the environment.
  if (o.token.empty()) {
    if (const char* env = std::getenv(kTokenEnvironment); env && *env) o.token = env;
  }
  if (o.token.empty()) {
    error = "no token: give --token, --settings FILE or the environment variable CAPSHOT_TARVOCK_TOKEN";
    return false;
  }
  // Follows the same order as the token, but may stay empty: the server then starts without a
  // signing key.
  if (const std::string* key = last("--social-key")) o.socialSigningKey = *key;
  if (o.socialSigningKey.empty()) {
    if (const char* env = std::getenv(kSocialKeyEnvironment); env && *env) o.socialSigningKey = env;
  }

  if (const std::string* v = last("--host")) o.host = *v;
  // Shared by all the numeric flags below. Each one reads it only after its own ParseInt has
  // succeeded, so a value from an earlier flag is never used.
  long long number = 0;
  // Must run before --public-url is read: a changed port clears the address from the settings, and
  // in the other order it would wipe the one given by flag.
  if (const std::string* v = last("--port")) {
    if (!ParseInt(*v, 0, 65535, number)) {
      error = "--port needs a number from 0 to 65535";
      return false;
    }
    // The settings' address names another port then; links must name the one we bind.
    if (o.port != static_cast<int>(number)) o.publicUrl.clear();
    o.port = static_cast<int>(number);
  }
  if (const std::string* v = last("--db")) o.dbPath = *v;
  // Writes the same option as --db and is read after it, so it wins when both are given. Unlike
  // --db, it refuses anything that is not a PostgreSQL address.
  if (const std::string* v = last("--pg")) {
    if (!IsPostgresLocation(*v)) {
      error = "--pg needs a PostgreSQL connection URL (postgresql://...)";
      return false;
    }
    o.dbPath = *v;
  }
  if (const std::string* v = last("--db-connections")) {
    if (!ParseInt(*v, 1, 256, number)) {
      error = "--db-connections needs a number from 1 to 256";
      return false;
    }
    o.dbConnections = static_cast<int>(number);
  }
  if (const std::string* v = last("--threads")) {
    if (!ParseInt(*v, 1, 4096, number)) {
      error = "--threads needs a number from 1 to 4096";
      return false;
    }
    o.threads = static_cast<int>(number);
  }
  if (const std::string* v = last("--send-repeat-seconds")) {
    if (!ParseInt(*v, 0, 24LL * 3600, number)) {
      error = "--send-repeat-seconds needs a number of seconds from 0 to 86400";
      return false;
    }
    // Seconds become milliseconds: 30 is stored as 30000, and 0 is allowed.
    o.sendRepeatWindowMs = number * 1000;
  }
  if (const std::string* v = last("--config-dir")) o.configDir = *v;
  if (const std::string* v = last("--config-doc")) o.configDocument = *v;
  if (const std::string* v = last("--promo-dir")) o.promoDir = *v;
  if (const std::string* v = last("--public-url")) {
    if (!ParseUrl(*v)) {
      error = "--public-url needs an http or https address";
      return false;
    }
    o.publicUrl = *v;
  }
  if (const std::string* v = last("--prefix")) o.apiPrefix = *v;
  if (const std::string* v = last("--auth-path")) o.paths.auth = *v;
  if (const std::string* v = last("--config-path")) o.paths.remoteConfig = *v;
  if (const std::string* v = last("--tracking-path")) o.paths.tracking = *v;
  // Takes the whole list, so each repeat of the flag adds one more host.
  if (has("--proxy-allow")) o.proxyAllowedHosts = values["--proxy-allow"];
  if (const std::string* v = last("--max-body")) {
    if (!ParseInt(*v, 1, 64LL * 1024 * 1024, number)) {
      error = "--max-body needs a byte count from 1 to 67108864";
      return false;
    }
    o.maxBodyBytes = static_cast<std::size_t>(number);
  }
  if (const std::string* v = last("--message-lifetime-hours")) {
    // The limit is ten years of 365 days, or 87600 hours. In milliseconds that is 315360000000,
    // too much for 32 bits, so the product relies on number being long long. A week, 168 hours,
    // gives 604800000.
    if (!ParseInt(*v, 0, 24LL * 365 * 10, number)) {
      error = "--message-lifetime-hours needs a number of hours";
      return false;
    }
    o.messageLifetimeMs = number * 3600 * 1000;
  }
  if (const std::string* v = last("--delay-ms")) {
    if (!ParseInt(*v, 0, 120000, number)) {
      error = "--delay-ms needs a number from 0 to 120000";
      return false;
    }
    o.faults.delayMs = static_cast<int>(number);
  }
  if (const std::string* v = last("--status")) {
    if (!ParseInt(*v, 100, 599, number)) {
      error = "--status needs an HTTP status from 100 to 599";
      return false;
    }
    o.faults.forcedStatus = static_cast<int>(number);
  }
  if (has("--status-for")) {
    for (const std::string& entry : values["--status-for"]) {
      // Splits at the last equals sign, so a path may contain one itself. An empty path is
      // refused. For player/messages=500, the normalised path maps to 500, and a later entry for
      // the same path replaces the earlier one.
      const std::size_t eq = entry.rfind('=');
      if (eq == std::string::npos || eq == 0 || !ParseInt(entry.substr(eq + 1), 100, 599, number)) {
        error = "--status-for needs PATH=STATUS, e.g. player/messages=500";
        return false;
      }
      o.faults.forcedStatusByPath[NormalizeEndpointPath(entry.substr(0, eq))] = static_cast<int>(number);
    }
  }
  o.faults.malformedBodies = has("--malformed");
  o.faults.refuse = has("--refuse");
  o.enableAdmin = has("--admin");
  // The flag is negative and the option positive, so house promotion is on unless it is switched
  // off.
  o.housePromotion = !has("--no-house-promo");
  out = std::move(result);
  return true;
}

// The defaults named here are plain text, not taken from the options: a change to kDefaultPort or
// to the database name in ParseCommandLine must be repeated by hand.
std::string UsageText() {
  return R"(usage: capshot-backend [flags]

Backend for Capshot: authentication, configuration, tracking, cross promotion, messages and
cloud save, stored in one SQLite file or in a PostgreSQL database shared by several servers.

  --settings FILE        read "tarvockToken", "socialSigningKey" (and apiURL, endpoint paths)
  --token TOKEN          the Tarvock-Token value (else --settings, else $CAPSHOT_TARVOCK_TOKEN)
  --social-key KEY       key of the players' Social-Token (else the settings' socialSigningKey,
                         else $CAPSHOT_SOCIAL_SIGNING_KEY); without it messages and cloud save answer 401
  --host HOST            address to bind (default 127.0.0.1)
  --port N               port to bind (default 8765, or the settings' apiURL port; 0 = any free)
  --db FILE|URL          SQLite file (default ./capshot-backend.db), or a postgresql:// URL
  --pg URL               PostgreSQL connection URL (postgresql://user@host:port/db); same as --db URL
  --db-connections N     PostgreSQL connections this server keeps at most (default 8)
  --threads N            requests answered at once; each kept-alive connection holds one (default 64)
  --send-repeat-seconds N  the same gift sent again within N s while unread is stored once (default 30)
  --config-dir DIR       configuration documents; the config endpoint names one of them
  --config-doc NAME      document to name (default <bundleId>.json, else config.json)
  --promo-dir DIR        promo.json and its pictures (default <config-dir>/promo)
  --no-house-promo       without a promo.json, promote nothing (default: our own made-up game)
  --public-url URL       address the game reaches this server by (default the bound address)
  --prefix PATH          base path of the endpoints (default /)
  --auth-path P          authentication path (default player/auth)
  --config-path P        configuration path (default game/config)
  --tracking-path P      tracking path (default player/tracking)
  --proxy-allow HOST     host (or host:port) the config proxy may fetch from; repeatable
  --max-body BYTES       largest request body (default 65536); larger gets 413
  --message-lifetime-hours N  how long a message waits for its addressee (default 168)
  --admin                enable GET/POST <prefix>admin/faults (token required)
  --verbose              log every request (paths and statuses only)

fault switches:
  --delay-ms N           wait N ms before every answer
  --status CODE          answer every request with CODE
  --status-for P=CODE    answer requests to path P with CODE; repeatable
  --malformed            answer with broken JSON
  --refuse               refuse connections
)";
}

}  // namespace backend
