/*
 * Loads the settings from a JSON file, lays environment variables over them, and derives values
 * such as endpoint addresses and the build number. The order in Load matters: the file is read
 * over the defaults and the environment comes last, so a variable wins over the file. Names and
 * overrides both come from visiting the record's Fields, so a member has to be listed there to
 * take part.
 */
#include "game/services/GameInfo.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "engine/json/RecordText.h"
#include "game/core/Logger.h"
#include "game/core/Utils.h"

namespace capshot {

namespace {
constexpr const char* kGameInfoTag = "[GameInfo]";

struct NameCollector {
  std::vector<std::string> names;
  template <class M>
  void operator()(std::string_view name, M&) {
    names.emplace_back(name);
  }
};

std::string LowerEnvValue(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Writes each variable that is set over its member. A text is taken as it stands, even an empty
// one; a bool takes 1, true, yes, 0, false or no in any letter case. Members of other types are
// left alone.
struct EnvApplier {
  const GameInfo::EnvLookup& env;
  std::vector<std::string> applied;
  std::vector<std::string> refused;

  template <class M>
  void operator()(std::string_view name, M& member) {
    std::string variable = GameInfo::EnvironmentName(name);
    const char* value = env(variable.c_str());
    if (!value) return;
    if constexpr (std::is_same_v<M, std::string>) {
      member = value;
      applied.push_back(variable);
    } else if constexpr (std::is_same_v<M, bool>) {
      std::string text = LowerEnvValue(value);
      if (text == "1" || text == "true" || text == "yes") {
        member = true;
      } else if (text == "0" || text == "false" || text == "no") {
        member = false;
      } else {
        // The member keeps the value it had from the file or its default.
        refused.push_back(variable);
        return;
      }
      applied.push_back(variable);
    }
  }
};

std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}
}  // namespace

// An `apiURL` that cannot be decoded gives an empty base, and EndpointUrl then returns the bare
// path.
std::string GameInfo::BaseUrl() const {
  try {
    return Utils::DecodeBase64(apiURL);
  } catch (const std::exception& e) {
    Logger::Error(std::string("apiURL is not Base64: ") + e.what(), kGameInfoTag);
    return "";
  }
}

// Adds no separator, so the slash has to come from the base or the path.
std::string GameInfo::EndpointUrl(const std::string& path) const { return BaseUrl() + path; }

int GameInfo::BuildNumberValue() const {
  int value = 0;
  const char* begin = buildNumber.data();
  const char* end = begin + buildNumber.size();
  auto [last, ec] = std::from_chars(begin, end, value);
  // from_chars stops at the first character that is not a digit and still reports success, so
  // "12a" would pass as 12 without the check on `last`. A number too large for an int is caught by
  // `ec`.
  if (buildNumber.empty() || ec != std::errc() || last != end) {
    Logger::Error("buildNumber \"" + buildNumber + "\" is not a whole number", kGameInfoTag);
    return 0;
  }
  return value;
}

// Matches exact member names. A new secret member has to be added here, or DescribeForLog prints
// its value.
bool GameInfo::IsSecret(std::string_view member) {
  return member == "tarvockToken" || member == "mediationAndroidKey" || member == "attributionKey" ||
         member == "socialSigningKey" || member == "currencyPrivateKey";
}

std::string GameInfo::EnvironmentName(std::string_view member) {
  std::string out = "CAPSHOT_";
  for (size_t i = 0; i < member.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(member[i]);
    if (i > 0 && std::isupper(c)) {
      // Only a capital after a lower-case letter or a digit gets an underscore, so a run of
      // capitals stays together: "apiURL" becomes CAPSHOT_API_URL.
      unsigned char before = static_cast<unsigned char>(member[i - 1]);
      if (std::islower(before) || std::isdigit(before)) out += '_';
    }
    out += static_cast<char>(std::toupper(c));
  }
  return out;
}

std::vector<std::string> GameInfo::MemberNames() {
  GameInfo probe;
  NameCollector collector;
  probe.Fields(collector);
  return collector.names;
}

std::string GameInfo::DescribeForLog() const {
  // The masking works on this JSON copy, so the record keeps its real values.
  nlohmann::ordered_json tree = engine::json::ToJson(*this);
  for (auto& [name, value] : tree.items())
    if (IsSecret(name)) value = "***";
  // Environment variables may hold any bytes; a log line is no reason to fail.
  return tree.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

GameInfoLoadResult GameInfo::Load(const std::string& path, const EnvLookup& env) {
  GameInfoLoadResult result;
  // Logs the general message and the reason, then returns a copy of the failed result, so each
  // early exit is a single return.
  auto fail = [&result](std::string why) {
    Logger::Error(kMissingMessage);
    Logger::Error(why, kGameInfoTag);
    result.ok = false;
    result.error = std::move(why);
    return result;
  };

  std::ifstream file(path, std::ios::binary);
  if (!file) return fail("settings file not found: " + path);
  std::stringstream text;
  text << file.rdbuf();
  if (file.bad()) return fail("settings file unreadable: " + path);

  engine::json::ReadResult read = engine::json::ParseInto(text.str(), result.info, "GameInfo");
  if (!read.Parsed()) return fail("settings file holds no settings object: " + path);
  if (read.problems > 0)
    Logger::Error(std::to_string(read.problems) + " setting(s) of the wrong type kept their defaults",
                  kGameInfoTag);

  // An empty `env` means the process environment; a caller can pass its own lookup instead.
  EnvLookup lookup = env ? env : EnvLookup([](const char* name) -> const char* { return std::getenv(name); });
  EnvApplier applier{lookup, {}, {}};
  result.info.Fields(applier);
  // Logs names without values, since an overridden member may be a secret.
  if (!applier.applied.empty())
    Logger::Important("overridden from the environment: " + Join(applier.applied), kGameInfoTag);
  if (!applier.refused.empty())
    Logger::Error("ignored, not true or false: " + Join(applier.refused), kGameInfoTag);

  result.ok = true;
  return result;
}

}  // namespace capshot
