#pragma once

#include <string>
#include <vector>

#include "game/objects/BackgroundGradient.h"

namespace capshot {

// The play background's skies, drawn by the art generators into backgrounds/gradients.json.
class SkyGradients {
 public:
  static constexpr const char* kFile = "backgrounds/gradients.json";

  // From the art set. A missing or unreadable list is logged and gives the one default sky; an entry
  // whose colours cannot be read is logged and left out.
  static std::vector<GradientColor> Read();
  static std::vector<GradientColor> Read(const std::string& path);
  // Sky blue over warm cream.
  static GradientColor Default();
};

}  // namespace capshot
