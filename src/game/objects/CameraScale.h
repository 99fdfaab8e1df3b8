#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Camera;
}

namespace capshot {

// Keeps the whole level in view whatever the phone: on a screen narrower than 9:16 the level camera
// shows the width a 9:16 screen would, with more height. A strip at the bottom of the screen that
// something else covers (the ad banner) is kept clear of the authored view: the view grows until the
// authored height fits above the strip, and moves down just enough to lift it there. Follows the
// window as it is resized.
class CameraScale : public engine::Component {
 public:
  static constexpr double kReferenceAspect = 9.0 / 16.0;

  // Authored: the camera's own half-height, read when it starts.
  float _startSize = 6;
  engine::Camera* _mainCamera = nullptr;
  // Drawn for the authored view (the background, the theme decorations, pinned to its edges): they
  // grow with the view so they still reach its top and bottom.
  std::vector<engine::GameObject*> _coverWithView;
  // Height of the covered bottom strip in canvas reference units (1080 x 1920); 0 for none.
  float _bottomInset = 0;
  // Moved down to lift the authored view above the strip: the camera's parent, as the level itself
  // places the camera.
  engine::GameObject* _viewShift = nullptr;

  struct View {
    float size = 0;   // half-height
    float shift = 0;  // vertical offset of the camera from the authored centre (0 or below)
  };
  // The view for a screen of the given pixels with `insetPixels` covered at its bottom; a screen with
  // no area keeps `current` and no shift.
  static View FitFor(float startSize, float current, int width, int height, float insetPixels = 0);
  // The half-height alone, with nothing covered.
  static float FittedSize(float startSize, float current, int width, int height);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Fit();
  int fittedWidth_ = -1;
  int fittedHeight_ = -1;
  size_t coverCount_ = 0;
  float fittedInset_ = -1;
};

}  // namespace capshot
