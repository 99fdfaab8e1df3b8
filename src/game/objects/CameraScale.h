#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Camera;
}

namespace capshot {

// Keeps the whole level in view whatever the phone: on a screen narrower than 9:16 the level camera
// shows the width a 9:16 screen would, with more height. Follows the window as it is resized.
class CameraScale : public engine::Component {
 public:
  static constexpr double kReferenceAspect = 9.0 / 16.0;

  // Authored: the camera's own half-height, read when it starts.
  float _startSize = 6;
  engine::Camera* _mainCamera = nullptr;
  // Drawn for the authored view (the background, the theme decorations, pinned to its edges): they
  // grow with the view so they still reach its top and bottom.
  std::vector<engine::GameObject*> _coverWithView;

  // The half-height for a screen of the given pixels; a screen with no area keeps `current`.
  static float FittedSize(float startSize, float current, int width, int height);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Fit();
  int fittedWidth_ = -1;
  int fittedHeight_ = -1;
  size_t coverCount_ = 0;
};

}  // namespace capshot
