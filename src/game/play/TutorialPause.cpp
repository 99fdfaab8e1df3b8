/*
 * Watches two bottles on each physics step, freezing the soda bottle once it falls below
 * kFallenBelow and releasing it when the other shoots. Clearing pause at the shot makes the
 * release happen once.
 */
#include "game/play/TutorialPause.h"

#include "engine/physics/Rigidbody2D.h"
#include "game/objects/ForceController.h"

namespace capshot {

void TutorialPause::Find() {
  for (ForceController* c : world().scene().FindObjectsOfType<ForceController>()) {
    // On a repeated search, the c != soda test keeps the bottle already found from filling both
    // places.
    if (!soda && c->kind == BottleKind::Soda)
      soda = c;
    else if (!force && c != soda)
      force = c;
  }
}

void TutorialPause::FixedUpdate() {
  if (!soda || !force) Find();
  if (!soda || !force) return;
  auto* body = soda->gameObject().GetComponent<engine::Rigidbody2D>();
  if (pause && !holding_ && soda->transform().position().y < kFallenBelow) {
    holding_ = true;
    if (tutorialPause) tutorialPause->SetActive(true);
    if (body) body->SetConstraints(engine::FreezeAll);
  }
  if (pause && force->IsShooted()) {
    pause = false;
    soda->OnClickBottle();
    if (tutorialPause) tutorialPause->SetActive(false);
    if (body) body->SetConstraints(0);
  }
}

}  // namespace capshot
