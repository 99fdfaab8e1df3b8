/*
 * Opens a game database directly with SQLite and turns what it holds into a snapshot.
 * ReadStoredState runs the integrity check first, and only an "ok" lets it go on to the pointer,
 * the two balances and the progress record, which it looks up through ReadRow. Values that cannot
 * be read add to one error text without stopping the rest, so a single call can report several.
 * Describe and ParseSnapshot write and read the same snapshot as a line of text.
 */
#include "kill/StoredState.h"

#include <sqlite3.h>

#include <charconv>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/core/Utils.h"

namespace capshot::killtest {

namespace {

struct Row {
  std::string type;
  std::string value;
};

// A missing key and a missing table both give nullopt, so a database with nothing stored yet reads
// as the defaults.
std::optional<Row> ReadRow(sqlite3* db, const std::string& key) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT type, value FROM preferences WHERE key = ?1", -1, &stmt, nullptr) !=
      SQLITE_OK)
    return std::nullopt;
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::optional<Row> row;
  if (sqlite3_step(stmt) == SQLITE_ROW) {
    const auto text = [&](int column) {
      const unsigned char* t = sqlite3_column_text(stmt, column);
      // SQL NULL comes back as a null pointer and becomes an empty string. The text is copied here
      // because SQLite's pointer dies with the statement.
      return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    row = Row{text(0), text(1)};
  }
  sqlite3_finalize(stmt);
  return row;
}

std::optional<int> ToInt(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "12x" stops at the x, and empty or overflowing text sets ec.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A balance: key Base64(prefix + kind), value Base64(prefix + decimal).
std::optional<int> ReadBalance(sqlite3* db, const std::string& prefix, const std::string& kind,
                               std::string& error) {
  const std::optional<Row> row = ReadRow(db, Utils::EncodeBase64(prefix + kind));
  // A balance never saved counts as 0, unlike one that is there but unreadable, which gives
  // nullopt.
  if (!row) return 0;
  try {
    const std::string plain = Utils::DecodeBase64(row->value);
    // At least one character must follow the prefix: with an 18-character prefix, "150" makes 21
    // characters and substr(18) gives it back.
    if (row->type == "string" && plain.size() > prefix.size())
      if (std::optional<int> n = ToInt(plain.substr(prefix.size()))) return n;
  } catch (const std::invalid_argument&) {
  }
  error += "the " + kind + " balance reads '" + row->value + "'; ";
  return std::nullopt;
}

}  // namespace

std::string Describe(const Snapshot& s) {
  std::ostringstream out;
  out << "pointer " << s.pointer << " gems " << s.gems << " bought " << s.bought << " stars ";
  for (size_t i = 0; i < s.stars.size(); ++i) out << (i ? "," : "") << s.stars[i];
  return out.str();
}

std::optional<Snapshot> ParseSnapshot(const std::string& text) {
  std::istringstream in(text);
  Snapshot s;
  std::string w1, w2, w3, w4, list;
  if (!(in >> w1 >> s.pointer >> w2 >> s.gems >> w3 >> s.bought >> w4) || w1 != "pointer" || w2 != "gems" ||
      w3 != "bought" || w4 != "stars")
    return std::nullopt;
  in >> list;
  // With no levels the list is empty, the loop does not run, and the snapshot is still valid.
  std::istringstream items(list);
  for (std::string item; std::getline(items, item, ',');) {
    std::optional<int> n = ToInt(item);
    if (!n) return std::nullopt;
    s.stars.push_back(*n);
  }
  return s;
}

StoredState ReadStoredState(const std::string& dbPath, const std::string& currencyKey) {
  StoredState state;
  sqlite3* db = nullptr;
  // Without the create flag a missing file is an error, not a new empty database. Write access
  // lets SQLite recover from a journal that a kill left behind.
  if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    state.error = std::string("cannot open: ") + (db ? sqlite3_errmsg(db) : "no memory");
    // A failed open can still hand back a handle that has to be closed; closing null does nothing.
    sqlite3_close_v2(db);
    return state;
  }
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK) {
    while (sqlite3_step(check) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(check, 0);
      if (!state.integrity.empty()) state.integrity += "; ";
      state.integrity += t ? reinterpret_cast<const char*>(t) : "";
    }
    state.opened = true;
  } else {
    state.error = std::string("cannot read: ") + sqlite3_errmsg(db);
  }
  sqlite3_finalize(check);
  if (!state.opened || state.integrity != "ok") {
    sqlite3_close_v2(db);
    return state;
  }

  Snapshot& s = state.snapshot;
  if (std::optional<Row> pointer = ReadRow(db, "levelcurrentkey")) {
    std::optional<int> n = ToInt(pointer->value);
    // Stored pointers below 2 all read as level 1, so 0 and 1 compare equal.
    if (pointer->type == "int" && n)
      s.pointer = *n < 2 ? 1 : *n;
    else
      state.error += "the pointer reads '" + pointer->value + "'; ";
  }
  // -1 marks an unreadable balance, so it cannot pass for a missing one, which is 0.
  s.gems = ReadBalance(db, currencyKey, "Gems", state.error).value_or(-1);
  s.bought = ReadBalance(db, currencyKey, "BuyingStar", state.error).value_or(-1);
  if (std::optional<Row> progress = ReadRow(db, "DEFINE_SAVE_GAME_DATA")) {
    // With exceptions off, broken JSON yields a discarded value, which fails the is_object test
    // below.
    const nlohmann::json record = nlohmann::json::parse(progress->value, nullptr, false);
    if (record.is_object() && record.contains("listLevel") && record["listLevel"].is_array()) {
      state.hasProgress = true;
      for (const auto& level : record["listLevel"]) s.stars.push_back(level.value("stars", -99));
    } else {
      state.error += "the progress record is not readable; ";
    }
  }
  sqlite3_close_v2(db);
  return state;
}

}  // namespace capshot::killtest
