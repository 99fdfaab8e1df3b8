#pragma once

#include "engine/core/Engine.h"

namespace capshot {

// Removes its object when it is created after boot has finished (what only the first start should
// see); created before that, it does nothing.
class AutoDestroy : public engine::Component {
 protected:
  void Awake() override;
};

}  // namespace capshot
