/*
 * Helpers for play screen parts that may not be set: a null object or text is passed over.
 */
#include "game/play/PlayParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace capshot {

void ShowObject(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

void PlayHud::HideTutorials() const {
  for (engine::GameObject* t : _listTutorials) ShowObject(t, false);
}

void PlayHud::SetScoreText(const std::string& text) const {
  if (t_CurrentScore) t_CurrentScore->SetText(text);
}

}  // namespace capshot
