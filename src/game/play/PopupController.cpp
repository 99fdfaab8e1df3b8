/*
 * Shows a message panel and reports how it was dismissed: the OK and close handlers play their
 * sound and meet in Close, which raises the answer.
 */
#include "game/play/PopupController.h"

#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"

namespace capshot {

void PopupController::Awake() {
  if (p_panel) p_panel->SetActive(false);
}

void PopupController::SetupPopup(const std::string& t_title, const std::string& t_content) {
  if (l_tittle) l_tittle->SetText(t_title);
  if (l_content) l_content->SetText(t_content);
  if (p_panel) p_panel->SetActive(true);
  if (popupOpenEvent) popupOpenEvent->Raise();
}

void PopupController::OnOK() {
  if (SoundManager* sound = SoundManager::Instance()) sound->OnClick();
  Close(true);
}

void PopupController::OnClose() {
  if (SoundManager* sound = SoundManager::Instance()) sound->OnBack();
  Close(false);
}

// The event goes out before the panel is hidden, so a listener called during Raise still finds the
// popup shown.
void PopupController::Close(bool ok) {
  if (popupCloseEvent) popupCloseEvent->Raise(ok);
  if (p_panel) p_panel->SetActive(false);
}

}  // namespace capshot
