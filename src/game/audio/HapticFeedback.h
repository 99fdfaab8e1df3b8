#pragma once

namespace capshot {

enum class UIFeedbackType {
  Selection = 0,
  ImpactLight = 1,
  ImpactMedium = 2,
  ImpactHeavy = 3,
  Success = 4,
  Warning = 5,
  Error = 6,
};

// Marks the moments where a device vibration belongs. This platform has no vibration motor to
// drive, so it does nothing; callers keep marking the moments for the phone build.
class HapticFeedback {
 public:
  static void Generate(UIFeedbackType /*type*/) {}
};

}  // namespace capshot
