#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "game/events/EventChannels.h"
#include "game/objects/KindTemplates.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace capshot {

// The parts of the play screen the level manager works with, set by the play screen builder (the
// authored references of the scene). Grouped by the collaborator that uses them.

// Where a built level goes and what builds it.
struct LevelSources {
  engine::GameObject* parentBottles = nullptr;
  engine::GameObject* parentEnvironments = nullptr;
  engine::GameObject* parentStars = nullptr;
  KindTemplates bottleTemplates;             // every kind's templates, in variant order
  std::vector<PickupTemplate> starTemplate;  // star and gem pickups
  engine::Template platformTemplate, teleportTemplate, windTemplate, gateTemplate, bouncyTemplate;
  engine::Template _gemFlyTemplate;  // the gem that flies out of a broken bottle
};

// What is shown over a level while it is played: caption, score, hints and tutorials, and the camera.
struct PlayHud {
  std::vector<engine::GameObject*> _listTutorials;  // index 0 for the first level, 1 for the second
  engine::GameObject* objHandHelper = nullptr;      // a pointing hand
  engine::Text* levelText = nullptr;
  engine::Text* t_CurrentScore = nullptr;
  engine::GameObject* objLevelData = nullptr;  // the in-play caption group
  // The camera that looks away while a level is built and travels up when it ends.
  engine::GameObject* mainCamera = nullptr;
  // Moves the hand of a tutorial overlay to a world x (the overlay's tutorial animation).
  std::function<void(engine::GameObject* overlay, float x)> tutorialHandMover;

  // Hides every tutorial overlay.
  void HideTutorials() const;
  void SetScoreText(const std::string& text) const;
};

// The end screen and the channels the level raises.
struct EndScreen {
  engine::GameObject* resultPanel = nullptr;
  engine::GameObject* objParticle = nullptr;
  engine::GameObject* titleRetry = nullptr;
  engine::GameObject* titleComplete = nullptr;
  engine::GameObject *btnNext = nullptr, *btnSkip = nullptr, *buttonRetry = nullptr,
                     *buttonNextLevel = nullptr, *buttonSetting = nullptr, *btnRetryHome = nullptr,
                     *btnShopHome = nullptr, *btnGift = nullptr, *btnCrossPromo = nullptr,
                     *btnFacebookConnect = nullptr, *btnFacebookInvite = nullptr, *btnShare = nullptr,
                     *btnRateUs = nullptr, *btnMoreGem = nullptr, *btnMoreStar = nullptr, *btnSpin = nullptr,
                     *_spinObj = nullptr;
  std::vector<engine::Button*> disableButtonsWhenSpin;
  engine::Animator* _panelAnimator = nullptr;
  BoolEvent* LoadingEvent = nullptr;     // a load or a rewarded video is running
  BasicEvent* ResetGameEvent = nullptr;  // play restarts
};

// Shows or hides an object that may be missing.
void ShowObject(engine::GameObject* o, bool on);

}  // namespace capshot
