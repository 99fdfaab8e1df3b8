#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace capshot {

// The end screen's gift button shows one of the faces still to be won: each time it is shown, once
// boot has finished and the item catalogue is there, a locked face drawn from the "gifts" stream, at
// its picture's native size. No locked face, or no picture for it: logged, and the picture stays.
class BtnGift : public engine::Component {
 public:
  static constexpr const char* kRandomStream = "gifts";

  // Authored: the face pictures by face item id, and the image that shows one.
  std::vector<engine::Sprite> listSprite;
  engine::Image* i_face = nullptr;

  int shownFace() const { return shownFace_; }
  // Picks and shows a face now; false when there was none to show.
  bool ShowLockedFace();

 protected:
  void OnEnable() override;

 private:
  engine::Task WaitThenShow();

  int shownFace_ = -1;
  engine::TaskId waiting_ = 0;
};

}  // namespace capshot
