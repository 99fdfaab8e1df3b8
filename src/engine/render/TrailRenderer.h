#pragma once

#include <deque>

#include "engine/render/ColorGradient.h"
#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"

namespace engine {

// A ribbon behind a moving object: points are dropped where the object has been (at least
// minVertexDistance apart) and live for `time` seconds. Width and colour run from start (the
// object) to end (the oldest point) by each point's age.
class TrailRenderer : public Renderable {
 public:
  struct Point {
    Vec2 position;
    double born = 0;
  };

  float time() const { return time_; }
  void SetTime(float seconds) { time_ = std::max(0.0f, seconds); }
  float startWidth() const { return startWidth_; }
  void SetStartWidth(float w) { startWidth_ = w; }
  float endWidth() const { return endWidth_; }
  void SetEndWidth(float w) { endWidth_ = w; }
  float minVertexDistance() const { return minVertexDistance_; }
  void SetMinVertexDistance(float d) { minVertexDistance_ = std::max(0.0f, d); }
  // The colour along the trail: 0 at the object, 1 at the tail.
  const ColorGradient& colorGradient() const { return gradient_; }
  void SetColorGradient(ColorGradient g) { gradient_ = std::move(g); }
  Color startColor() const { return gradient_.Evaluate(0); }
  Color endColor() const { return gradient_.Evaluate(1); }
  void SetStartColor(Color c) { gradient_ = ColorGradient(c, endColor()); }
  void SetEndColor(Color c) { gradient_ = ColorGradient(startColor(), c); }
  // Optional texture stretched along the ribbon.
  const Sprite& sprite() const { return sprite_; }
  void SetSprite(Sprite s) { sprite_ = std::move(s); }

  // While not emitting, no new points are added; the old ones still fade out.
  bool emitting() const { return emitting_; }
  void SetEmitting(bool on) { emitting_ = on; }
  void Clear() { points_.clear(); }
  const std::deque<Point>& points() const { return points_; }

  void Render(RenderContext& context, const DrawState& state) override;

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void DropOld(double now);

  float time_ = 5;
  float startWidth_ = 1;
  float endWidth_ = 0;
  float minVertexDistance_ = 0.1f;
  ColorGradient gradient_;
  Sprite sprite_;
  bool emitting_ = true;
  std::deque<Point> points_;
  std::vector<unsigned char> scratch_;
  std::vector<int> indices_;
};

}  // namespace engine
