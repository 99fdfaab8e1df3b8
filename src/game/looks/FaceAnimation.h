#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Life.h"
#include "engine/core/Math.h"

namespace capshot {

// One drawn face on a bottle: it blinks, looks around, smiles for a while when asked (talking, a
// happy moment), and keeps a sad look once its bottle has cracked. Runs every physics step.
//
// The drawings are child objects switched on and off; `face` (everything that drifts as a whole)
// and `iris` (the pupils) are moved by their local position. Every part may be missing.
class FaceAnimation : public engine::Component {
 public:
  // Drift speeds, units per second, drawn anew each step.
  static constexpr float kDriftSpeedMin = 1.0f;
  static constexpr float kDriftSpeedMax = 2.0f;
  static constexpr float kFaceOffset = 0.2f;
  static constexpr float kIrisOffset = 0.15f;

  engine::Ref<engine::GameObject> eyeIris;
  engine::Ref<engine::GameObject> eyeOpen;
  engine::Ref<engine::GameObject> eyeClose;
  engine::Ref<engine::GameObject> eyeHappy;
  engine::Ref<engine::GameObject> eyeSad;
  engine::Ref<engine::GameObject> mouthIdle;
  engine::Ref<engine::GameObject> mouthHappy;
  engine::Ref<engine::GameObject> mouthSad;

  bool happy = false;  // one-shot: start a short smile
  bool win = false;    // one-shot: show the smile once
  bool lose = false;   // the bottle cracked: sad until the face is replaced

  float timeHappy = 0;  // seconds of smiling left
  float timeClose = 0;  // seconds of closed eyes left
  float timeBlink = 2;  // seconds until the next blink

  engine::Ref<engine::GameObject> face;
  float timeFace = 3;
  int faceDirection = 0;  // 0 centre, 1 right, 2 left, 3 up, 4 down
  bool faceMove = false;

  engine::Ref<engine::GameObject> iris;
  float timeIris = 2;
  int irisDirection = 0;
  bool irisMove = false;

  // A short smile: 1.5 to 3 s.
  void OnHappy();
  // A smile while a voice line plays: 0.5 to 1 s.
  void OnTalking();

  // One animation step of dt seconds (what every physics step runs).
  void Step(float dt);

  // The pupils' resting position, taken when the face starts.
  engine::Vec3 irisRest() const { return irisRest_; }
  // Face drift target for a direction (0..4); pupils add theirs to irisRest().
  static engine::Vec2 FaceTarget(int direction);
  static engine::Vec2 IrisOffset(int direction);
  // Faces whose drawing does not allow a sideways drift.
  bool SkipsSidewaysDrift() const;

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  // The look a step leaves when it shows one of the three plain ones (no win, no sadness).
  enum class Look : std::uint8_t { None, Smile, EyesClosed, EyesOpen };
  // Steps 4-7: switches the drawings for this step's look.
  void ShowLook();
  std::array<const engine::GameObject*, 8> Parts() const;  // in the order of shownParts_
  bool SameParts() const;                                  // the parts are still those shown on
  void ShowSmile();
  void ShowIdle();
  void ShowSad();
  // Moves part towards target at the step's speed; true once the moved coordinate is reached.
  static bool Drift(engine::GameObject& part, engine::Vec2 target, int direction, float dt);

  engine::Vec3 irisRest_;
  bool restTaken_ = false;
  // The plain look last shown, on which parts, and the scene's active-flag count just after: while
  // all three hold, showing that look again would switch nothing.
  Look shownLook_ = Look::None;
  std::array<const engine::GameObject*, 8> shownParts_{};
  std::uint64_t shownActiveFlags_ = 0;
};

}  // namespace capshot
