/*
 * Handles the settings panel: the music and effects switches, the language page and the size of
 * the panel. The switch handlers change the sound state first and then call Refresh, which reads
 * it back, so the icons follow the stored state and not a copy kept here. The settings and
 * language pages take turns: each handler that shows one hides the other.
 */
#include "game/play/SettingManager.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundManager.h"
#include "game/i18n/AutoLoadLocalization.h"
#include "game/i18n/Localization.h"
#include "game/play/GameLinks.h"
#include "game/services/CrossPromo.h"

namespace capshot {

namespace {}  // namespace

void RelabelScene(engine::World& world) {
  for (AutoLoadLocalization* label : world.scene().FindObjectsOfType<AutoLoadLocalization>(true))
    label->Apply();
}

void SettingManager::OnEnable() {
  if (objSetting) objSetting->SetActive(true);
  if (objLanguage) objLanguage->SetActive(false);
  Refresh();
  CrossPromo* promo = CrossPromo::Instance();
  const bool promote = promo && promo->IsCrossPromoReady();
  if (objPromote) objPromote->SetActive(promote);
  if (rectTransform)
    rectTransform->SetSizeDelta(promote ? engine::Vec2{1000, 1650} : engine::Vec2{1000, 1050});
}

// The markers mean off, and objSFX follows music while objSound follows effects. Without a
// SoundManager, music counts as on and its marker stays hidden.
void SettingManager::Refresh() {
  SoundManager* sound = SoundManager::Instance();
  const bool music = sound ? sound->IsMusicOn() : true;
  if (objSFX) objSFX->SetActive(!music);
  if (objSound) objSound->SetActive(!SoundManager::IsSFXOn());
}

void SettingManager::OnSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->SetIsMusicOn(!sound->IsMusicOn());
  SoundManager::PlayClick();
  Refresh();
}

void SettingManager::OnSfx() {
  SoundManager::SetIsSFXOn(!SoundManager::IsSFXOn());
  SoundManager::PlayClick();
  Refresh();
}

void SettingManager::OnDiscord() {
  GameLinks::OpenCommunity();
  SoundManager::PlayClick();
}

void SettingManager::OnOpenLanguage() {
  SoundManager::PlayClick();
  if (objSetting) objSetting->SetActive(false);
  if (objLanguage) objLanguage->SetActive(true);
  MarkLanguage();
}

void SettingManager::MarkLanguage() {
  Localization* localization = Localization::Instance();
  const std::string current = localization ? localization->CurrentLanguage() : "";
  // Stays -1 when no button has the current code. A button without an image can still be the
  // active one.
  activeIndex = -1;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const bool on = buttons[i].code == current;
    if (on) activeIndex = static_cast<int>(i);
    if (buttons[i].image)
      buttons[i].image->SetSprite(engine::Sprite::Art(on ? "ui/button_green" : "ui/button_blue"));
  }
}

void SettingManager::OnCloseLanguage() {
  if (objSetting) objSetting->SetActive(true);
  if (objLanguage) objLanguage->SetActive(false);
}

void SettingManager::OnChooseLanguage(const std::string& code) {
  SoundManager::PlayClick();
  Localization* localization = Localization::Instance();
  if (!localization) return;
  engine::World* w = &world();
  auto owner = life();
  // The texts may arrive after this panel is gone, so the callback captures the world and the life
  // token instead of this, and touches the world only while the token is alive. The language page
  // closes at once without waiting for the load.
  localization->LoadLanguage(code, false, [w, owner] {
    if (owner->alive) RelabelScene(*w);
  });
  OnCloseLanguage();
}

}  // namespace capshot
