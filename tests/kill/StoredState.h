#pragma once

#include <optional>
#include <string>
#include <vector>

namespace capshot::killtest {

// What the kill test holds the game to: the level pointer, the gem and bought-star balances and each
// level's best stars (-1 locked).
struct Snapshot {
  int pointer = 1;
  int gems = 0;
  int bought = 0;
  std::vector<int> stars;
  bool operator==(const Snapshot&) const = default;
};

std::string Describe(const Snapshot& s);
// "pointer P gems G bought B stars s1,s2,..." as the child writes it; nullopt when malformed.
std::optional<Snapshot> ParseSnapshot(const std::string& text);

struct StoredState {
  bool opened = false;
  std::string integrity;  // the answer of PRAGMA integrity_check ("ok" when whole)
  std::string error;      // why the state could not be read
  Snapshot snapshot;
  bool hasProgress = false;  // the progress record is there
};

// Reads prefs.db as it lies on disk after a kill, with SQLite itself (not the game's store): the
// pointer, the disguised gem and bought-star balances (under `currencyKey`) and the progress record.
StoredState ReadStoredState(const std::string& dbPath, const std::string& currencyKey);

}  // namespace capshot::killtest
