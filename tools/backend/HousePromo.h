#pragma once

#include <string>

#include "backend/DocumentLibrary.h"

namespace backend {

// The promotion the server offers when it has no promo.json: a made-up game of ours with a picture
// drawn here, so a plain development run shows the game's promotion button working end to end.
struct HousePromo {
  static constexpr const char* kImageName = "house_sheet.png";
  static constexpr int kFrameSize = 256;
  static constexpr int kColumns = 4;
  static constexpr int kRows = 2;

  static PromoCampaign Campaign();
  // The spritesheet as PNG bytes: kColumns x kRows frames of a bottle popping its lid among stars.
  // Drawn once per process.
  static const std::string& SheetPng();
};

}  // namespace backend
