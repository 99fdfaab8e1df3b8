#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Life.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskId.h"
#include "game/levels/PhysicInfos.h"
#include "game/objects/BottleKinds.h"
#include "game/objects/LidCheck.h"

namespace engine {
class GameObject;
class Rigidbody2D;
class Transform;
}  // namespace engine

namespace capshot {

class BottleAnimation;
class FaceAnimation;
class FaceController;
class LidCheck;
struct BottleSaveData;
struct ColorData;
struct FaceData;

// The one place where a touch turns into physics: on each bottle's body. A touch pops the lid (a
// force towards the lid, a velocity along the bottle's axes) while the bottle recoils; further touches
// crack and break glass; liquids of other bottles give power-ups or wings; the spray bottle sprays.
// Also keeps the bottle frozen until play starts, counts its one shot, tracks its motion, removes it
// when it leaves the play area and dresses it in the player's look.
class ForceController : public engine::Component {
 public:
  static constexpr float kOutBelow = -50;
  static constexpr float kOutAbove = 40;
  static constexpr float kMovingTouchScale = 1.5f;
  static constexpr float kPowerUpFactor = 1.2f;
  static constexpr float kSprayBurstSeconds = 1.1f;
  static constexpr float kVoiceDelay = 0.2f;
  static constexpr float kInitialPopUpVelocity = 11.7f;

  // ---- Authored by the bottle's template ----
  std::optional<BottleKind> kind;                  // a bottle built without a template reads its body's name
  std::optional<int> tuningRow;                    // the same
  engine::Ref<engine::Rigidbody2D> bottleRigid2d;  // the body
  engine::Ref<LidCheck> lidCheck;
  engine::Ref<engine::GameObject> _libObject;  // the lid's object
  BottleAnimation* bottleAnimation = nullptr;
  engine::Template faceTemplate;
  engine::Transform* _touchArea = nullptr;  // scaled up while the bottle moves
  engine::Transform* _transformEye = nullptr;
  std::vector<engine::Ref<engine::GameObject>> _listColorChange;  // parts may go before the bottle
  engine::GameObject* wingsObject = nullptr;
  engine::GameObject* objSpray = nullptr;  // spray bottles only
  // The variant of the level record: selects the player's saved look for it (set by the builder).
  int type = 1;

  // ---- What the level, the tutorial and the tools read ----
  bool IsShooted() const { return _isShooted; }
  bool IsMoving() const { return isMoving; }
  bool IsOut() const { return isOut; }
  bool IsFlyingEnergy() const { return flyingEnergy; }
  int CountClick() const { return countClick; }
  int CountHitByBottle() const { return countHitByBottle; }
  int CountHitByLid() const { return countHitByLid; }
  FaceAnimation* CurrentFaceAnimation() const { return _currentFaceAnimation.get(); }
  // The kind's record; nothing for a bottle whose kind is unknown (it plays as plain glass).
  const BottleKindInfo* KindInfo() const;

  // Touch entry points (the touch area's pointer events).
  void OnTouchMe();
  void OnDragMe();
  void Touched();
  void Pop();

  void OnClickBottle();
  void DragFunction();
  void ReleaseLid();
  void CountAShoot();

  // The tuning row: once per level when play starts.
  void InitPhysic();
  void InitDataPhysic(int index);
  PhysicRow GetPhysicInfo(int index) const;
  void SetUpLid();

  // A bottle counts each object it touches once, by name, so every lid of a level needs a name of
  // its own: the lid's name followed by its bottle's index in the level. Two lids are then two hits,
  // while one lid bumping twice stays one.
  void NameLid(int bottleIndex);

  // The contact rules (bottle hits, lid hits), run when a contact with the body begins.
  void HandleContact(const engine::Collision2D& collision);

  // The break-away every ending of a bottle goes through (always called with the bottle's object).
  static void DestroyBottleAndLid(engine::GameObject* obj);

  void UpdateFaceAndColor(const BottleSaveData* bottle = nullptr);
  void UpdateFace(const FaceData& face);
  void UpdateColor(ColorData& colorData);
  void UpdateBlackColor();
  void RemovePhysic();
  void ActiveLidCollider();
  void DeactiveLidCollider();
  void DestroyParticle();
  void OnSpray();

  // The scene object carrying the body (the controller's own when there is no body).
  engine::GameObject& BodyObject() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override { HandleContact(collision); }
  void OnParticleCollision(engine::GameObject& other, engine::GameObject& emitter) override;

 private:
  engine::Task PlaceTask();
  engine::Task LaunchTask();
  engine::Task SprayTask();
  engine::Task VoiceTask(int voice);
  engine::Task DestroyParticleTask();
  void LaunchLid();
  void ApplyColors(engine::Color first, engine::Color second, bool markUnlocked, ColorData* data);
  void RestoreLidOrder();

  // Rules of the bottle's kind (plain glass when its kind is unknown).
  bool Sprays() const;
  bool CracksByTouch() const;

  // Looks.
  engine::Ref<FaceAnimation> _currentFaceAnimation;
  engine::Ref<FaceController> _currentFaceController;
  engine::GameObject* _eyeObj = nullptr;
  bool _isBlack = false;  // the locked look: every tinted part black

  // The applied tuning row (copies the launch reads).
  DataPhysicPtr dataPhysic;
  bool isInitPhysic = false;
  int _currentIndex = -1;
  float popUpVelocity = kInitialPopUpVelocity;
  float popRightVelocity = 0;
  float angularVelocity = 0;
  float forceBody = 0;
  float forceLid = 0;
  float massBody = 0, massLid = 0, dragBody = 0, dragCap = 0;
  int currentOrder = 0;  // the lid's sorting order, put back when it flies
  bool isSetupLid = false;
  engine::Vec2 centerOfMass{};

  // Touches, the shot and the launch.
  int countClick = 0;
  bool isDrag = false;
  bool _isShooted = false;
  bool _tapAndShoot = false;
  bool shoot = false;
  bool isHit = false;
  bool hasPopped = false;
  bool isSprayWorking = false;
  engine::TaskId launchTask_ = 0;

  // Contacts.
  int countHitByBottle = 0;
  int countHitByLid = 0;
  std::vector<std::string> listCollider;  // names of what this bottle already touched

  // Motion and the energy drink's wings.
  bool isMoving = false;
  bool isOut = false;
  bool flyingEnergy = false;
  float DeltaVelocity = 3;

  engine::Ref<engine::GameObject> particleObj;
  bool lookApplied_ = false;
};

// On a bottle's touch area: a press reaches the bottle's OnTouchMe, a drag its OnDragMe.
class BottleTouchArea : public engine::Component {
 public:
  engine::Ref<ForceController> controller;  // authored; the nearest one above when unset

 protected:
  bool WantsPointer() const override { return true; }
  void OnPointerDown(const engine::PointerEvent&) override;
  void OnBeginDrag(const engine::PointerEvent&) override;
  void OnDrag(const engine::PointerEvent&) override;

 private:
  ForceController* Target();
};

}  // namespace capshot
