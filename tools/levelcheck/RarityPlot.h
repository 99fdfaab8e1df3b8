#pragma once

#include <string>
#include <vector>

#include "engine/render/RgbaImage.h"

namespace levelcheck {

struct LevelRarity {
  int level = 0;
  double share = 0;  // of random person's schedules that pass
};

// A bar per level, coloured by chapter (20 levels each), on a scale from 0 to 100 %, with the lines a
// level should stay under: one half (chapter 1) and one third (chapters 2 on).
engine::RgbaImage DrawRarityPlot(const std::vector<LevelRarity>& levels);

// DrawRarityPlot written as a PNG; false (and a message in `error`) when it cannot be written.
bool SaveRarityPlot(const std::vector<LevelRarity>& levels, const std::string& path, std::string* error);

}  // namespace levelcheck
