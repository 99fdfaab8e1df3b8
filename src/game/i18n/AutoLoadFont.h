#pragma once

#include "engine/core/Engine.h"
#include "game/i18n/LanguageData.h"
#include "game/i18n/LocalizationLabel.h"

namespace capshot {

// On a text label: takes the current language's font (with the language's size for `fontSize`) and,
// when the language has one, its regular or outline material, each time it is enabled.
class AutoLoadFont : public engine::Component {
 public:
  LocalizationLabel UpdateText;     // UI text label
  LocalizationLabel UpdateTextPro;  // world text label; used when UpdateText is not bound
  bool IsOutlineText = false;
  FONT_SIZE fontSize = FONT_SIZE::MEDIUM;

  // Writes font and material now.
  void Apply();

 protected:
  void OnEnable() override { Apply(); }
};

}  // namespace capshot
