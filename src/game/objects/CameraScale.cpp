#include "game/objects/CameraScale.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace capshot {

CameraScale::View CameraScale::FitFor(float startSize, float current, int width, int height,
                                      float insetPixels) {
  // A minimised window reports no area: nothing to fit to, so the view stays as it was.
  if (width <= 0 || height <= 0) return {current, 0};
  // In doubles, so a 9:16 screen gives exactly 1 and keeps the authored size.
  const double h = static_cast<double>(height);
  double f = std::max(1.0, kReferenceAspect * h / static_cast<double>(width));
  // A strip over nine tenths of the screen or more is no banner: ignored rather than zoomed out for.
  const double inset = insetPixels > 0 && insetPixels < h * 0.9 ? static_cast<double>(insetPixels) : 0;
  f = std::max(f, h / (h - inset));
  const double size = static_cast<double>(startSize) * f;
  // Where the strip's top edge lies below the camera, in scene units; the authored bottom must be above.
  const double stripTop = size - 2 * size * inset / h;
  const double shift = std::min(0.0, stripTop - static_cast<double>(startSize));
  return {static_cast<float>(size), static_cast<float>(shift)};
}

float CameraScale::FittedSize(float startSize, float current, int width, int height) {
  return FitFor(startSize, current, width, height).size;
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
  if (s.width == fittedWidth_ && s.height == fittedHeight_ && _coverWithView.size() == coverCount_ &&
      _bottomInset == fittedInset_)
    return;
  fittedWidth_ = s.width;
  fittedHeight_ = s.height;
  coverCount_ = _coverWithView.size();
  fittedInset_ = _bottomInset;
  const float insetPixels = _bottomInset * engine::Canvas::ScaleFor(s);
  const View fit = FitFor(_startSize, _mainCamera->orthographicSize(), s.width, s.height, insetPixels);
  _mainCamera->SetOrthographicSize(fit.size);
  if (_viewShift && _viewShift->IsAlive() && s.width > 0 && s.height > 0) {
    const engine::Vec3 p = _viewShift->transform().localPosition();
    _viewShift->transform().SetLocalPosition({p.x, fit.shift, p.z});
  }
  const float k = _startSize > 0 ? fit.size / _startSize : 1;
  for (engine::GameObject* cover : _coverWithView)
    if (cover && cover->IsAlive()) cover->transform().SetLocalScale({k, k, 1});
}

}  // namespace capshot
