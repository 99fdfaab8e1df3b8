/*
 * Keeps a made-up social account as JSON on disk and answers profile and friends queries from it.
 * LoadOrCreate reads the file through Parse and falls back to Default, which it saves at once;
 * ToText writes the fields that Parse reads, so a saved account loads back. Parse is strict about
 * the player's own id and name but lenient about the rest. The two answer methods only read the
 * account in memory and never touch the disk.
 */
#include "platform/social/DesktopSocialAccount.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/files/AtomicFileWriter.h"
#include "engine/files/WholeFile.h"

namespace platform {

namespace {
constexpr const char* kDesktopSocialAccountTag = "[SocialSdk]";
using nlohmann::ordered_json;

// One to 32 digits: "" and "12a" fail. The lambda takes unsigned char because isdigit is undefined
// for negative values.
bool IsDigits(const std::string& text) {
  return !text.empty() && text.size() <= 32 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Serves the player and the friends alike. Id and name are required; an avatar that is missing or
// no string just stays empty.
std::optional<DesktopSocialPerson> PersonFrom(const nlohmann::json& j) {
  if (!j.is_object()) return std::nullopt;
  DesktopSocialPerson p;
  if (!j.contains("id") || !j["id"].is_string() || !j.contains("name") || !j["name"].is_string())
    return std::nullopt;
  p.id = j["id"].get<std::string>();
  p.name = j["name"].get<std::string>();
  if (j.contains("avatar") && j["avatar"].is_string()) p.avatar = j["avatar"].get<std::string>();
  if (!IsDigits(p.id) || p.name.empty()) return std::nullopt;
  return p;
}

ordered_json Picture(const std::string& url) { return {{"data", {{"url", url}}}}; }
}  // namespace

// Logged out, with nothing granted and no pictures. The values are fixed, so each call gives an
// equal account.
DesktopSocialAccount DesktopSocialAccount::Default() {
  DesktopSocialAccount account;
  account.me = {"100000000000001", "Alex Player", ""};
  account.friends = {{"100000000000002", "Robin Fizz", ""},
                     {"100000000000003", "Sam Bubbles", ""},
                     {"100000000000004", "Kai Popper", ""}};
  return account;
}

std::optional<DesktopSocialAccount> DesktopSocialAccount::Parse(const std::string& text) {
  // With exceptions turned off, broken JSON comes back as a discarded value, tested on the next
  // line.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  // The player's own fields sit at the top level of the file, so the root object itself is read as
  // a person.
  std::optional<DesktopSocialPerson> me = PersonFrom(j);
  if (!me) return std::nullopt;
  DesktopSocialAccount account;
  account.me = *me;
  // A field of the wrong type is ignored and keeps its default: "loggedIn": "yes" leaves the
  // player logged out.
  if (j.contains("loggedIn") && j["loggedIn"].is_boolean()) account.loggedIn = j["loggedIn"].get<bool>();
  if (j.contains("granted") && j["granted"].is_array())
    for (const auto& g : j["granted"])
      if (g.is_string()) account.granted.push_back(g.get<std::string>());
  if (j.contains("friends") && j["friends"].is_array()) {
    for (const auto& f : j["friends"]) {
      std::optional<DesktopSocialPerson> friendPerson = PersonFrom(f);
      if (!friendPerson) {
        engine::Log(engine::LogLevel::Error, kDesktopSocialAccountTag,
                    "account file: a friend without digits id or name left out");
        continue;
      }
      // An id counts once: the player can't be their own friend, and of two friends with the same
      // id the first in the file stays.
      const bool known = friendPerson->id == account.me.id ||
                         std::any_of(account.friends.begin(), account.friends.end(),
                                     [&](const DesktopSocialPerson& p) { return p.id == friendPerson->id; });
      if (!known) account.friends.push_back(*friendPerson);
    }
  }
  return account;
}

std::string DesktopSocialAccount::ToText() const {
  auto person = [](const DesktopSocialPerson& p) {
    return ordered_json{{"id", p.id}, {"name", p.name}, {"avatar", p.avatar}};
  };
  // ordered_json keeps insertion order, so the file always lists its fields the same way for
  // whoever edits it by hand.
  ordered_json j = person(me);
  j["loggedIn"] = loggedIn;
  j["granted"] = granted;
  j["friends"] = ordered_json::array();
  for (const auto& f : friends) j["friends"].push_back(person(f));
  // With the replace handler, invalid UTF-8 in a name becomes a replacement character; the default
  // handler would throw.
  return j.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

bool DesktopSocialAccount::Save(const std::string& path,
                                engine::AtomicFileWriter::Durability durability) const {
  engine::AtomicFileWriter writer;
  // The steps run in order and stop at the first failure, so Commit is reached only after a
  // complete Write.
  if (!writer.Open(path) || !writer.Write(ToText()) || !writer.Commit(durability)) {
    engine::Log(engine::LogLevel::Error, kDesktopSocialAccountTag,
                "could not write the account file: " + writer.Error());
    return false;
  }
  return true;
}

DesktopSocialAccount DesktopSocialAccount::LoadOrCreate(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    if (std::optional<std::string> text = engine::ReadWholeFile(path)) {
      // A file that can't be read and one that doesn't parse both fall through to being set aside.
      if (std::optional<DesktopSocialAccount> account = Parse(*text)) return *account;
    }
    engine::Log(engine::LogLevel::Error, kDesktopSocialAccountTag,
                "the account file is unreadable; set aside, default account made");
    // Moved away before the default is saved to the same path, so a hand-edited file with a typo
    // can still be recovered. The ec overload keeps a failed rename from throwing.
    std::filesystem::rename(path, path + ".unreadable", ec);
  }
  // The default is made the same again whenever the file is missing or unreadable: a first run need
  // not wait for the disk to keep it.
  DesktopSocialAccount account = Default();
  // The result is not checked: the account in memory is usable even when the disk refuses the
  // file, and Save has logged the failure.
  account.Save(path, engine::AtomicFileWriter::Durability::kRemakeable);
  return account;
}

std::string DesktopSocialAccount::MeAnswer() const {
  ordered_json j{{"id", me.id}, {"name", me.name}, {"picture", Picture(me.avatar)}};
  return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

std::string DesktopSocialAccount::FriendsAnswer() const {
  ordered_json data = ordered_json::array();
  for (const auto& f : friends)
    data.push_back({{"id", f.id}, {"name", f.name}, {"picture", Picture(f.avatar)}});
  // All friends go out in one page, so paging is an empty object and total_count equals the length
  // of data.
  ordered_json j{
      {"data", data}, {"paging", ordered_json::object()}, {"summary", {{"total_count", friends.size()}}}};
  return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace platform
