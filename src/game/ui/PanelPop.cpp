#include "game/ui/PanelPop.h"

#include <algorithm>

namespace capshot::ui {

void PanelPop::OnEnable() {
  elapsed_ = 0;
  transform().SetLocalScale({kFrom, kFrom, 1});
}

void PanelPop::Update() {
  if (!IsPlaying()) return;
  elapsed_ = std::min(kSeconds, elapsed_ + world().time().unscaledDeltaTime);
  // Ease out with a small overshoot, like a card dropped on the table.
  const float t = elapsed_ / kSeconds;
  const float c = 1.70158f;
  const float e = 1 + (c + 1) * (t - 1) * (t - 1) * (t - 1) + c * (t - 1) * (t - 1);
  const float s = kFrom + (1 - kFrom) * e;
  transform().SetLocalScale({s, s, 1});
}

}  // namespace capshot::ui
