#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "game/i18n/LocalizationLabel.h"

namespace capshot {

// On a text label with a fixed text ID: shows the current language's text each time it is enabled.
// An ID whose text is blank leaves the label's authored text in place.
class AutoLoadLocalization : public engine::Component {
 public:
  std::string String_ID;
  LocalizationLabel UpdateText;     // UI text label
  LocalizationLabel UpdateTextPro;  // world text label; used when UpdateText is not bound

  // Writes the text now (screens call it to refresh a label that stays shown over a language change).
  void Apply();

 protected:
  void OnEnable() override { Apply(); }
};

}  // namespace capshot
