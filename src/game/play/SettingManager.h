#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace capshot {

// The settings panel: music and sound switches (kept in the preferences, so they survive a restart),
// the language list and the community link. The panel grows to hold the cross promotion when one is
// ready.
class SettingManager : public engine::Component {
 public:
  engine::GameObject* objSound = nullptr;  // shown while sound effects are off
  engine::GameObject* objSFX = nullptr;    // shown while music is off
  engine::GameObject* objSetting = nullptr;
  engine::GameObject* objLanguage = nullptr;
  engine::RectTransform* rectTransform = nullptr;
  engine::GameObject* objPromote = nullptr;
  // The language list's buttons; the current language's is marked.
  struct LanguageButton {
    std::string code;
    engine::Image* image = nullptr;
  };
  std::vector<LanguageButton> buttons;
  int activeIndex = -1;

  void OnSound();
  void OnSfx();
  void OnDiscord();
  void OnOpenLanguage();
  void OnCloseLanguage();
  // Loads the language and relabels every label on screen once its texts are in.
  void OnChooseLanguage(const std::string& code);
  void Refresh();
  void MarkLanguage();

 protected:
  void OnEnable() override;
};

// Rewrites every localised label of the scene in the current language (a language switch while
// screens are shown).
void RelabelScene(engine::World& world);

}  // namespace capshot
