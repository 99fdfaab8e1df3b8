/*
 * Puts a message into the label and fires the animator's trigger, skipping whichever of the two is
 * missing.
 */
#include "game/ui/UIMessageNotify.h"

namespace capshot {

void UIMessageNotify::Awake() { animator_ = engine::Ref<engine::Animator>(GetComponent<engine::Animator>()); }

void UIMessageNotify::OnMessageNotify(const std::string& message) {
  if (label) label->SetText(message);
  if (animator_) animator_->SetTrigger(kShowTrigger);
}

}  // namespace capshot
