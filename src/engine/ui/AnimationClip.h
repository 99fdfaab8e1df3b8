#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

struct Keyframe {
  float time = 0;
  float value = 0;
};

enum class CurveInterpolation { Linear, Smooth, Step };

// Keyframes of one float. Smooth curves pass through every key with gentle tangents (flat at
// the ends); Step holds each key's value until the next.
struct AnimationCurve {
  std::vector<Keyframe> keys;
  CurveInterpolation interpolation = CurveInterpolation::Smooth;
  float Evaluate(float time) const;
};

// What a curve drives on its target object. The drawing-only channels (offset, scale, rotation,
// alpha) go to the object's VisualPose, relative to its rest pose, so animations never fight
// layouts, tweens or physics: OffsetX/OffsetY add to the position, Scale/ScaleX/ScaleY multiply
// it, Rotation adds degrees, Alpha multiplies the subtree's alpha. Active shows the object while
// above 0.5. Custom calls the binding's setter.
enum class AnimProperty { OffsetX, OffsetY, Scale, ScaleX, ScaleY, Rotation, Alpha, Active, Custom };

struct CurveBinding {
  std::string path;  // "" the animator's object, else "Child/Grandchild"
  AnimProperty property = AnimProperty::Scale;
  AnimationCurve curve;
  std::function<void(GameObject& target, float value)> setter;  // Custom only
};

// A call at a point of a clip. The callback gets the animator's object; a named event also goes to
// the animator's listeners for that name and to AnimationEventReceiver components on its object.
struct AnimationEvent {
  float time = 0;
  std::string name;
  std::function<void(GameObject& animatorObject)> callback;
};

class AnimationClip {
 public:
  class Builder;

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool loop() const { return loop_; }
  const std::vector<CurveBinding>& bindings() const { return bindings_; }
  const std::vector<AnimationEvent>& events() const { return events_; }

 private:
  std::string name_;
  float length_ = 0;
  bool loop_ = false;
  std::vector<CurveBinding> bindings_;
  std::vector<AnimationEvent> events_;
};

// Builds clips in code:
//   auto show = AnimationClip::Builder("Show")
//       .Curve("", AnimProperty::Scale, {{0, 0}, {0.2f, 1.1f}, {0.3f, 1}})
//       .Curve("Title", AnimProperty::Alpha, {{0, 0}, {0.3f, 1}})
//       .Event(0, "OnStartPlayingAnimShow").Event(0.3f, "OnEndPlayingAnimShow")
//       .Build();
// The length is the last key or event time unless set.
class AnimationClip::Builder {
 public:
  explicit Builder(std::string name);
  Builder& Length(float seconds);
  Builder& Loop(bool loop = true);
  Builder& Curve(std::string path, AnimProperty property, std::vector<Keyframe> keys,
                 CurveInterpolation interpolation = CurveInterpolation::Smooth);
  Builder& Custom(std::string path, std::vector<Keyframe> keys,
                  std::function<void(GameObject&, float)> setter,
                  CurveInterpolation interpolation = CurveInterpolation::Linear);
  Builder& Event(float time, std::string name, std::function<void(GameObject&)> callback = nullptr);
  std::shared_ptr<const AnimationClip> Build();

 private:
  std::shared_ptr<AnimationClip> clip_;
  bool lengthSet_ = false;
};

}  // namespace engine
