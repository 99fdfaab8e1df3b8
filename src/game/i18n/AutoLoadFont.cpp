#include "game/i18n/AutoLoadFont.h"

#include "game/i18n/Localization.h"

namespace capshot {

void AutoLoadFont::Apply() {
  Localization* localization = Localization::Instance();
  if (!localization) return;
  const LanguageInfo* info = localization->CurrentLanguageInfo();
  if (!info) return;
  LocalizationLabel& label = UpdateText.IsBound() ? UpdateText : UpdateTextPro;
  // No font found for the language: the label's own font beats drawing with none.
  if (label.setFont && !info->RegularFont.empty()) label.setFont(info->RegularFont, info->GetSize(fontSize));
  const auto& material = IsOutlineText ? info->OutlineMaterial : info->RegularMaterial;
  if (material && label.setMaterial) label.setMaterial(*material);
}

}  // namespace capshot
