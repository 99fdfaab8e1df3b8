#pragma once

#include "engine/core/Life.h"

namespace engine {
class GameObject;
class Selectable;
}  // namespace engine

namespace capshot {

// The free gems of a rewarded video (the store's and the home screen's free-gems buttons).
class FreeGems {
 public:
  static constexpr int kAmount = 20;

  // Shows a rewarded video when one is ready; once it has both paid and closed (in either order) the
  // gems are added to the balance as it stands then, once, and saved. The button goes not interactable
  // at once in every case; Refresh makes it interactable again when the next video is ready.
  // Nothing is paid once `owner` is gone.
  static void Offer(engine::Selectable* button, engine::LifeToken owner);
  // Makes `button` interactable when it is not and a video is ready.
  static void Refresh(engine::Selectable* button);
  // Adds the reward to the current balance and saves it. With `from`, the gems fly from there to the
  // gem counter of its screen, which counts each share in as it lands.
  static void Pay(int amount, engine::GameObject* from = nullptr);
};

}  // namespace capshot
