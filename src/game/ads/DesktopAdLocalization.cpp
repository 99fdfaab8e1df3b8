/*
 * Supplies the desktop ad screens with words from the localisation table, falling back to the
 * platform's default text when there is no ID or no translation. Apply installs Text as the
 * source.
 */
#include "game/ads/DesktopAdLocalization.h"

#include "game/i18n/Localization.h"
#include "platform/ads/DesktopAdMediation.h"

namespace capshot {

namespace {
const char* IdOf(platform::DesktopAdText text) {
  switch (text) {
    case platform::DesktopAdText::AdLabel:
      return "UI_AD_LABEL";
    case platform::DesktopAdText::CloseIn:
      return "UI_AD_CLOSES_IN";
    case platform::DesktopAdText::CanClose:
      return "UI_AD_CLOSE";
    case platform::DesktopAdText::RewardIn:
      return "UI_AD_REWARD_IN";
    case platform::DesktopAdText::RewardEarned:
      // Has no ID, so Text uses the default wording.
      return nullptr;
  }
  return nullptr;
}
}  // namespace

std::string DesktopAdLocalization::Text(platform::DesktopAdText text, int seconds) {
  const char* id = IdOf(text);
  if (!id) return platform::DefaultDesktopAdText(text, seconds);
  // The seconds go in as the one argument for every text.
  std::string localized = Localization::GetTextWithID(id, {std::to_string(seconds)});
  // Before a language is loaded the table answers with the ID itself.
  if (localized.empty() || localized == id) return platform::DefaultDesktopAdText(text, seconds);
  return localized;
}

void DesktopAdLocalization::Apply(platform::IAdMediation& sdk) {
  // The cast gives null for any other SDK, which makes this a no-op.
  if (auto* desktop = dynamic_cast<platform::DesktopAdMediation*>(&sdk)) desktop->SetTextSource(&Text);
}

}  // namespace capshot
