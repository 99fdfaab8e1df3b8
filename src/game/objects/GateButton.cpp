/*
 * Passes the first touch by a lid, solid or trigger alike, on to the gate and starts the button's
 * own animation.
 */
#include "game/objects/GateButton.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/ui/Animator.h"
#include "game/objects/GateObject.h"

namespace capshot {

bool GateButton::IsLid(const engine::GameObject& obj) {
  std::string lower = obj.name();
  // std::tolower is undefined for negative values, which a plain char can hold, hence the unsigned
  // char.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("lid") != std::string::npos;
}

void GateButton::OnCollisionEnter2D(const engine::Collision2D& collision) { Touched(collision.gameObject); }

void GateButton::OnTriggerEnter2D(engine::Collider2D& other) { Touched(&other.gameObject()); }

void GateButton::Touched(engine::GameObject* other) {
  // A touch turned away here or by the name test leaves isActive unset, so a later lid still works
  // the button.
  if (isActive || !gateController || !gateController->IsAlive() || !other || !other->IsAlive()) return;
  if (!IsLid(*other)) return;
  gateController->OnButtonClick();
  isActive = true;
  if (anim && anim->IsAlive()) anim->SetTrigger(kTriggerActive);
}

}  // namespace capshot
