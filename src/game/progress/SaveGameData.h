#pragma once

#include <string>

#include "game/progress/GameData.h"

namespace capshot {

// Holds the one cloud-synchronised record of the run.
class SaveGameData {
 public:
  // The run's record (the one authored instance), read from the preferences the first time it is asked
  // for in this world.
  static SaveGameData& OfRun();

  void LoadLocal();
  void SaveLocal() const;
  std::string GetJSON() const;
  int Currency() const { return data_.Currency; }
  void AddCurrency(int n) { data_.Currency += n; }
  bool IsConflictWith(const SaveGameData& other) const { return data_.Currency != other.data_.Currency; }
  void SyncWithData(const SaveGameData& other) { data_.Currency = other.data_.Currency; }
  SyncGameData& data() { return data_; }

 private:
  SyncGameData data_;
};

}  // namespace capshot
