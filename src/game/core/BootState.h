#pragma once

#include "engine/core/Singleton.h"

namespace capshot {

// The start-up gate every screen waits for. The full loading sequence raises it when it ends; until
// that sequence exists the app raises it once the managers are built (GameScene).
class BootState : public engine::Singleton<BootState> {
 public:
  bool IsBootLoaded() const { return bootLoaded_; }
  void SetBootLoaded() { bootLoaded_ = true; }

 private:
  bool bootLoaded_ = false;
};

}  // namespace capshot
