#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/progress/SaveGameData.h"

namespace capshot {

// Shows the cloud-saved record's Currency in a label, refreshed every frame.
class DataUpdater : public engine::Component {
 public:
  // Authored. The record defaults to the run's one.
  engine::Ref<engine::Text> label;
  SaveGameData* saveGameData = nullptr;

  // Adds to the record's Currency and writes the record at once, as every change of a stored record is.
  void AddCurrency(int n);

 protected:
  void Update() override;

 private:
  SaveGameData& Data() const { return saveGameData ? *saveGameData : SaveGameData::OfRun(); }
};

}  // namespace capshot
