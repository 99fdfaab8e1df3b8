/*
 * Looks up the text for String_ID and hands it to the bound label.
 */
#include "game/i18n/AutoLoadLocalization.h"

#include <cctype>

#include "game/i18n/Localization.h"

namespace capshot {

namespace {
bool IsBlankText(const std::string& s) {
  // The cast is needed because std::isspace is undefined for negative values, which UTF-8 bytes
  // can give.
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}
}  // namespace

void AutoLoadLocalization::Apply() {
  LocalizationLabel& label = UpdateText.IsBound() ? UpdateText : UpdateTextPro;
  if (!label.setText) return;
  std::string text = Localization::GetTextWithID(String_ID);
  if (!IsBlankText(text)) label.setText(text);
}

}  // namespace capshot
