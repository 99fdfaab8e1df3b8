#pragma once

#include <functional>
#include <string>

#include "game/i18n/LanguageData.h"

namespace capshot {

// What the localising components need of a text label: its text, its font file with a pixel size,
// and its material. A screen binds these to its real label (UI or world text); an unbound part is
// simply not written.
struct LocalizationLabel {
  std::function<void(const std::string& text)> setText;
  // `size` is the language's size for the label's class; 0 or less keeps the label's own size.
  std::function<void(const std::string& fontPath, int size)> setFont;
  std::function<void(const TextMaterial& material)> setMaterial;

  bool IsBound() const { return setText || setFont || setMaterial; }
};

}  // namespace capshot
