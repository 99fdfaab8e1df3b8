/*
 * Redraws a label from the saved record's currency each frame, and writes the record out after
 * each addition.
 */
#include "game/progress/DataUpdater.h"

#include <string>

namespace capshot {

void DataUpdater::Update() {
  if (label) label->SetText(std::to_string(Data().Currency()));
}

void DataUpdater::AddCurrency(int n) {
  SaveGameData& data = Data();
  data.AddCurrency(n);
  data.SaveLocal();
}

}  // namespace capshot
