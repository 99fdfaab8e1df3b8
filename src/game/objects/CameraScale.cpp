#include "game/objects/CameraScale.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace capshot {

float CameraScale::FittedSize(float startSize, float current, int width, int height) {
  // A minimised window reports no area: nothing to fit to, so the view stays as it was.
  if (width <= 0 || height <= 0) return current;
  // In doubles, so a 9:16 screen gives exactly 1 and keeps the authored size.
  const double f = kReferenceAspect * static_cast<double>(height) / static_cast<double>(width);
  return f >= 1 ? static_cast<float>(static_cast<double>(startSize) * f) : startSize;
}

void CameraScale::Start() {
  if (!_mainCamera) _mainCamera = GetComponent<engine::Camera>();
  if (!_mainCamera) return;
  _startSize = _mainCamera->orthographicSize();
  Fit();
}

void CameraScale::Update() { Fit(); }

void CameraScale::Fit() {
  if (!_mainCamera) return;
  const engine::Screen& s = world().screen();
  if (s.width == fittedWidth_ && s.height == fittedHeight_ && _coverWithView.size() == coverCount_) return;
  fittedWidth_ = s.width;
  fittedHeight_ = s.height;
  coverCount_ = _coverWithView.size();
  const float size = FittedSize(_startSize, _mainCamera->orthographicSize(), s.width, s.height);
  _mainCamera->SetOrthographicSize(size);
  const float k = _startSize > 0 ? size / _startSize : 1;
  for (engine::GameObject* cover : _coverWithView)
    if (cover && cover->IsAlive()) cover->transform().SetLocalScale({k, k, 1});
}

}  // namespace capshot
