/*
 * Turns presses, drags, contacts and liquid into lid launches, cracks and break-aways for one
 * bottle. Start freezes the body; InitPhysic, which has to run after it, loads the tuning row and
 * lets PlaceTask switch simulation on. Touches arrive through BottleTouchArea and reach
 * ReleaseLid, whose LaunchTask counts the shot and fires the lid over several frames with the
 * loaded numbers. HandleContact and Update lead to DestroyBottleAndLid when the bottle is hit
 * often enough or leaves the play area. These paths share _isShooted: Update and the break-away
 * check it before counting a shot.
 */
#include "game/objects/ForceController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tasks/Awaitables.h"
#include "game/levels/LoadLevelManager.h"
#include "game/levels/PhysicLookup.h"
#include "game/looks/BottleSaveData.h"
#include "game/looks/CharacterDataController.h"
#include "game/looks/FaceAnimation.h"
#include "game/looks/FaceController.h"
#include "game/objects/BaseBottle.h"
#include "game/objects/BottleAnimation.h"
#include "game/objects/BottleFace.h"
#include "game/objects/BottleSounds.h"
#include "game/objects/LevelReport.h"
#include "game/objects/LidCheck.h"
#include "game/objects/PhysicsParticleBridge.h"

namespace capshot {

using engine::Vec2;
using engine::Vec3;

namespace {

// A unit vector from a to b in the plane (zero when they coincide).
Vec2 Direction(Vec3 from, Vec3 to) {
  Vec3 d = to - from;
  const float length = d.Length();
  // Without this the division below would be by zero; a zero direction makes the force built from
  // it zero too.
  if (length <= 0) return {0, 0};
  return Vec2{d.x / length, d.y / length};
}

}  // namespace

// ---- lifecycle ----

void ForceController::Awake() {
  if (!bottleRigid2d) bottleRigid2d = GetComponent<engine::Rigidbody2D>();
  PhysicsParticleBridge::EnsureInstalled(world());
}

void ForceController::Start() {
  isDrag = false;
  countClick = 0;
  countHitByBottle = 0;
  dataPhysic = LoadLevelManager::Instance() ? LoadLevelManager::Instance()->DataPhysic() : nullptr;
  UpdateFaceAndColor();
  lookApplied_ = true;
  isHit = false;
  centerOfMass = {0, 0};
  // Keeps physics off until PlaceTask switches it on; an earlier InitPhysic could be undone by
  // this line.
  if (bottleRigid2d) bottleRigid2d->SetSimulated(false);
}

void ForceController::OnEnable() {
  // The first look is applied when the controller starts; later enables re-apply it.
  if (lookApplied_ && gameObject().activeInHierarchy()) UpdateFaceAndColor();
}

engine::GameObject& ForceController::BodyObject() const {
  return bottleRigid2d ? bottleRigid2d->gameObject() : gameObject();
}

const BottleKindInfo* ForceController::KindInfo() const {
  const std::optional<BottleKind> k = kind ? kind : BottleKinds::InObjectName(BodyObject().name());
  return k ? &BottleKinds::Info(*k) : nullptr;
}

bool ForceController::Sprays() const {
  const BottleKindInfo* info = KindInfo();
  // An unknown kind does not spray, while CracksByTouch treats it as glass that cracks.
  return info && info->sprays;
}

bool ForceController::CracksByTouch() const {
  const BottleKindInfo* info = KindInfo();
  return !info || info->cracksByTouch;
}

// ---- touch ----

void ForceController::OnTouchMe() {
  LevelReport* report = LevelReport::Current();
  // Lets three presses through: the count may be 0, 1 or 2 on entry, and at 3 further presses are
  // ignored.
  if (report && report->GameStart() && countClick <= 2 && !hasPopped) OnClickBottle();
}

void ForceController::OnDragMe() {
  LevelReport* report = LevelReport::Current();
  if (report && report->GameStart()) DragFunction();
}

void ForceController::Touched() {
  if (countClick <= 2 && !hasPopped) OnClickBottle();
}

void ForceController::Pop() { OnClickBottle(); }

void ForceController::OnClickBottle() {
  if (!LevelReport::Current()) return;
  // Spray bottles leave before the count goes up, so presses can start one burst after another.
  // For the others the first press launches the lid, the second cracks and the third breaks, the
  // last two only where the kind cracks by touch.
  if (Sprays()) {
    OnSpray();
    return;
  }
  const int before = countClick++;
  if (before == 0) ReleaseLid();
  if (!CracksByTouch()) return;
  if (countClick == 3) {
    if (bottleAnimation) bottleAnimation->broken = true;
    DestroyBottleAndLid(&BodyObject());
  } else if (countClick == 2) {
    if (bottleAnimation) bottleAnimation->crack = true;
    BottleFace::SetLose(_currentFaceAnimation.get());
    BottleSounds::Play(BottleSounds::Clip::GlassHit2);
  }
}

void ForceController::DragFunction() {
  if (!LevelReport::Current()) return;
  if (!isDrag) {
    // A press that already released the lid leaves nothing for the drag to do. A press made before
    // play started did not, so dragging can still pop it.
    if (_isShooted) return;
    isDrag = true;
    // Counts as the first press, so the next one goes to 2 and cracks glass.
    countClick = 1;
    if (Sprays())
      OnSpray();
    else
      ReleaseLid();
  }
  isDrag = true;
}

void ForceController::ReleaseLid() {
  // Set at once, although LaunchTask counts the shot later, so liquid and Update already see the
  // bottle as shot in between. _tapAndShoot then lets only one launch start per bottle.
  _isShooted = true;
  if (_tapAndShoot) return;
  _tapAndShoot = true;
  if (launchTask_) StopTask(launchTask_);
  launchTask_ = StartTask(LaunchTask());
}

void ForceController::CountAShoot() {
  if (LevelReport* report = LevelReport::Current()) report->MakeAShoot();
}

void ForceController::RestoreLidOrder() {
  if (!_libObject) return;
  if (auto* sprite = _libObject->GetComponent<engine::SpriteRenderer>())
    sprite->SetSortingOrder(currentOrder);
}

engine::Task ForceController::LaunchTask() {
  co_await engine::EndOfFrame();
  CountAShoot();
  RestoreLidOrder();
  shoot = true;
  isHit = true;
  if (const BottleKindInfo* info = KindInfo(); info && BottleSounds::Exists()) {
    BottleSounds::PlayOpen(info->openSound);
    if (info->voice) StartTask(VoiceTask(static_cast<int>(*info->voice)));
  }
  co_await engine::EndOfFrame();
  LaunchLid();
  if (bottleAnimation) bottleAnimation->shoot = true;
  if (flyingEnergy) {
    // Gravity returns one wait after the launch, so the lid leaves while the bottle still floats;
    // clearing flyingEnergy last ends that state.
    co_await engine::EndOfFrame();
    if (bottleRigid2d) bottleRigid2d->SetGravityScale(1);
    if (wingsObject) wingsObject->SetActive(false);
    flyingEnergy = false;
  }
}

void ForceController::LaunchLid() {
  if (!_libObject) return;
  const Vec3 here = transform().position();
  const Vec3 lidPos = _libObject->transform().position();
  // Aims from the bottle to where its lid is now: a lid straight above gives {0, 1} and a force of
  // {0, forceLid}.
  const Vec2 d = Direction(here, lidPos);
  Vec2 force = d * forceLid;
  const Vec2 up = transform().up();
  const Vec2 right = transform().right();
  Vec2 upTerm = up * popUpVelocity;
  Vec2 rightTerm = right * popRightVelocity;
  float spin = angularVelocity;
  // A power-up scales force, velocity and spin alike but leaves the recoil below unchanged. With
  // the default popUpVelocity of 11.7 the upward part becomes 11.7 * 1.2 = 14.04.
  if (bottleAnimation && bottleAnimation->powerUp) {
    force = force * kPowerUpFactor;
    upTerm = upTerm * kPowerUpFactor;
    rightTerm = rightTerm * kPowerUpFactor;
    spin *= kPowerUpFactor;
  }
  if (lidCheck) lidCheck->OnShootMe(force, upTerm + rightTerm, spin);
  if (bottleRigid2d) {
    // Taken from lid to body, so the push points away from the lid: a lid straight above sends the
    // body down.
    const Vec2 e = Direction(lidPos, BodyObject().transform().position());
    bottleRigid2d->AddForce(e * forceBody);
  }
}

engine::Task ForceController::VoiceTask(int voice) {
  co_await engine::Seconds(kVoiceDelay);
  if (BottleSounds::PlayVoice(static_cast<BottleSounds::Voice>(voice)))
    BottleFace::Talk(_currentFaceController.get());
}

// ---- spray ----

void ForceController::OnSpray() {
  // One burst at a time: SprayTask clears the mark after the cloud has shown for 1.1 seconds, and
  // presses until then are dropped.
  if (isSprayWorking) return;
  isSprayWorking = true;
  StartTask(SprayTask());
  BottleSounds::OnSpray();
  StartTask(VoiceTask(static_cast<int>(BottleSounds::Voice::Spray)));
}

engine::Task ForceController::SprayTask() {
  co_await engine::EndOfFrame();
  if (!objSpray) {
    engine::Log(engine::LogLevel::Warning, "[ForceController]", gameObject().name() + " has no spray cloud");
    co_return;  // the burst mark stays: a spray without its cloud sprays no more
  }
  objSpray->SetActive(true);
  co_await engine::Seconds(kSprayBurstSeconds);
  objSpray->SetActive(false);
  isSprayWorking = false;
}

// ---- tuning rows ----

PhysicRow ForceController::GetPhysicInfo(int index) const {
  return capshot::GetPhysicInfo(dataPhysic, index);
}

void ForceController::SetUpLid() {
  isSetupLid = true;
  (void)GetPhysicInfo(_currentIndex);
}

void ForceController::InitPhysic() {
  // A second run would stop a bottle in play by zeroing its velocity.
  if (isInitPhysic) return;
  isInitPhysic = true;
  if (!dataPhysic && LoadLevelManager::Instance()) dataPhysic = LoadLevelManager::Instance()->DataPhysic();
  // The authored row comes first, then one found by the body's name. A negative index means no
  // row, and the bottle keeps its default numbers.
  const int index = tuningRow ? *tuningRow : PhysicIndexForBodyName(BodyObject().name());
  if (index >= 0) InitDataPhysic(index);
  if (bottleRigid2d) {
    bottleRigid2d->SetCenterOfMass(centerOfMass);
    bottleRigid2d->SetBodyType(engine::RigidbodyType2D::Dynamic);
    bottleRigid2d->SetVelocity({0, 0});
  }
  StartTask(PlaceTask());
}

void ForceController::InitDataPhysic(int index) {
  // A direct call with a negative index gets row 0, unlike InitPhysic, which then skips the load.
  if (index < 0) index = 0;
  _currentIndex = index;
  const PhysicRow row = GetPhysicInfo(index);
  if (bottleRigid2d) {
    bottleRigid2d->SetMass(row->massBody);
    bottleRigid2d->SetDrag(row->dragBody);
    bottleRigid2d->SetGravityScale(row->gravityScale);
  }
  massLid = row->massCap;
  massBody = row->massBody;
  dragCap = row->dragCap;
  dragBody = row->dragBody;
  forceBody = row->forceBody;
  forceLid = row->forceCap;
  popUpVelocity = row->upVelocity;
  popRightVelocity = row->rightVelocity;
  angularVelocity = row->angularVelocity;
  // Remembers the lid's draw order while it still sits on the bottle; RestoreLidOrder puts it back
  // when the lid leaves.
  if (_libObject)
    if (auto* sprite = _libObject->GetComponent<engine::SpriteRenderer>())
      currentOrder = sprite->sortingOrder();
  if (lidCheck) lidCheck->OnSetupPhysic(row);
}

engine::Task ForceController::PlaceTask() {
  BaseBottle* builder = GetComponent<BaseBottle>();
  if (!builder) {
    if (bottleRigid2d) bottleRigid2d->SetSimulated(true);
    co_return;
  }
  co_await engine::EndOfFrame();
  // Places the bottle before physics takes hold, then once more a frame later with simulation on.
  builder->UpdatePositionAgain();
  if (bottleRigid2d) bottleRigid2d->SetSimulated(true);
  co_await engine::EndOfFrame();
  builder->UpdatePositionAgain();
}

// ---- per frame ----

void ForceController::Update() {
  if (isOut) return;
  const float y = transform().position().y;
  if (y < kOutBelow || y > kOutAbove) {
    isOut = true;
    if (bottleRigid2d) bottleRigid2d->SetSimulated(false);
    // A bottle lost with its lid on still uses up its shot. Setting _isShooted before the
    // break-away keeps DestroyBottleAndLid from counting it a second time.
    if (!_isShooted) {
      CountAShoot();
      _isShooted = true;
      if (_libObject) gameObject().scene().Destroy(_libObject.get());
    }
    DestroyBottleAndLid(&gameObject());
    return;
  }
  if (!bottleRigid2d) {
    if (isMoving) bottleRigid2d = GetComponent<engine::Rigidbody2D>();
    return;
  }
  const Vec2 v = bottleRigid2d->velocity();
  auto setTouchScale = [this](float s) {
    if (!_touchArea) return;
    _touchArea->SetLocalScale({s, s, s});
    // The touch shape is built from the transform: rebuild it at the new size.
    for (auto* c : _touchArea->gameObject().GetComponents<engine::Collider2D>()) c->MarkDirty();
  };
  if (!isMoving) {
    // One axis above 3 starts motion, but both must drop below 3 to end it: {0, 3.5} starts it,
    // {2, 3} keeps it and {2, 2.9} ends it.
    if (std::fabs(v.x) > DeltaVelocity || std::fabs(v.y) > DeltaVelocity) {
      isMoving = true;
      setTouchScale(kMovingTouchScale);
    }
  } else if (std::fabs(v.x) < DeltaVelocity && std::fabs(v.y) < DeltaVelocity) {
    isMoving = false;
    setTouchScale(1);
  }
}

// ---- contacts ----

void ForceController::NameLid(int bottleIndex) {
  // Appends, so it must run once per lid: "lid" with index 3 becomes "lid3", and a second call
  // would make it "lid33".
  if (_libObject) _libObject->SetName(_libObject->name() + std::to_string(bottleIndex));
}

void ForceController::HandleContact(const engine::Collision2D& collision) {
  if (!collision.gameObject) return;
  engine::GameObject& other = *collision.gameObject;
  const std::string otherName = other.name();
  // Names stand for objects here, so two objects sharing a name count as one. The name is stored
  // before the rules run, so a first touch too slow to count still uses it up.
  if (std::find(listCollider.begin(), listCollider.end(), otherName) != listCollider.end()) return;
  listCollider.push_back(otherName);

  const std::string bodyName = BodyObject().name();
  const BottleKindInfo* info = KindInfo();
  const bool unbreakableKind = info && !info->breaksByBottleHit;
  const Vec2 rv = collision.relativeVelocity;
  // Counts another bottle with a body of its own when the relative velocity on x or y is above 5:
  // {6, 0} passes, {4, 4} does not.
  if (other.CompareTag("bottle") && otherName != bodyName && !unbreakableKind && (rv.x > 5 || rv.y > 5) &&
      other.GetComponent<engine::Rigidbody2D>()) {
    const int n = countHitByBottle++;
    if (n == 0) {
      BottleSounds::Play(BottleSounds::Clip::GlassHit1);
    } else if (n == 1) {
      BottleSounds::Play(BottleSounds::Clip::GlassHit2);
      if (bottleAnimation) bottleAnimation->crack = true;
    } else if (n == 2) {
      if (bottleAnimation) bottleAnimation->broken = true;
      DestroyBottleAndLid(&gameObject());
      return;  // the controller is gone
    }
  }

  if (lidCheck && other.CompareTag("lid") && other.GetComponent<LidCheck>()) {
    // Lids have their own count, so two bottle hits and two lid hits do not add up to a break. The
    // first lid changes nothing but the count.
    const int m = countHitByLid++;
    if (m == 1) {
      if (bottleAnimation) bottleAnimation->crack = true;
    } else if (m == 2) {
      // Cans shrug off the third lid.
      if (!info || info->breaksByThirdLid) {
        if (bottleAnimation) bottleAnimation->broken = true;
        DestroyBottleAndLid(&gameObject());
      }
    }
  }
}

void ForceController::OnParticleCollision(engine::GameObject&, engine::GameObject& emitter) {
  // Wings are for a bottle that still has its shot, and further drops while it floats are ignored.
  if (!emitter.CompareTag("energyliquid") || _isShooted || flyingEnergy) return;
  flyingEnergy = true;
  if (bottleRigid2d) bottleRigid2d->SetGravityScale(0);
  if (wingsObject) wingsObject->SetActive(true);
  BottleSounds::OnWings();
}

// ---- break-away ----

void ForceController::DestroyBottleAndLid(engine::GameObject* obj) {
  if (!obj || !obj->IsAlive()) return;
  ForceController* controller = obj->GetComponent<ForceController>();
  if (controller && controller->_libObject) {
    engine::GameObject* lidObject = controller->_libObject.get();
    if (controller->lidCheck) controller->lidCheck->OnSimulate();
    lidObject->transform().SetParent(nullptr, true);
    if (!controller->_isShooted) {
      controller->CountAShoot();
      controller->_isShooted = true;
      controller->RestoreLidOrder();
    }
  }
  // Only glass breaks into shards; the others just let their lid go.
  if (!controller) return;
  // These kinds keep their controller; an unknown kind has no record and goes on to shatter.
  if (const BottleKindInfo* info = controller->KindInfo(); info && !info->shatters) return;
  if (LevelReport* report = LevelReport::Current()) {
    report->BreakBottle(obj);
    BottleSounds::Play(BottleSounds::Clip::GlassHit3);
  }
  // Only the component goes, not the object, and it goes last because its fields are used above.
  obj->scene().Destroy(controller);
}

// ---- looks ----

void ForceController::UpdateFaceAndColor(const BottleSaveData* bottle) {
  CharacterDataController* looks = CharacterDataController::Instance();
  if (!looks) return;
  // The face is built once and reused until its object dies, so later looks only change what it
  // shows.
  if (!_eyeObj || !_eyeObj->IsAlive()) {
    _eyeObj = nullptr;
    if (faceTemplate && _transformEye)
      _eyeObj = world().Instantiate(faceTemplate, &_transformEye->gameObject());
    if (_eyeObj) _eyeObj->transform().SetLocalPosition({0, 0, 0});
    _currentFaceController = BottleFace::ControllerOf(_eyeObj);
  }
  // Without a look passed in, the saved one for this type is used. A caller's look must be
  // writable, since ApplyColors sets its unlock flag.
  BottleSaveData& look = bottle ? const_cast<BottleSaveData&>(*bottle) : looks->GetBottleByType(type);
  _currentFaceAnimation = BottleFace::Show(_currentFaceController.get(), look.faceData);
  // The locked look keeps its face but takes black instead of its colours, and the unlock flag
  // stays untouched.
  if (_isBlack) {
    UpdateBlackColor();
    return;
  }
  ApplyColors(look.colorData.GetColor(), look.colorData.GetColor1(), true, &look.colorData);
}

void ForceController::UpdateFace(const FaceData& face) {
  _currentFaceAnimation = BottleFace::Show(_currentFaceController.get(), face);
}

void ForceController::UpdateColor(ColorData& colorData) {
  ApplyColors(colorData.GetColor(), colorData.GetColor1(), false, nullptr);
}

void ForceController::UpdateBlackColor() {
  const engine::Color black{0, 0, 0, 1};
  ApplyColors(black, black, false, nullptr);
}

void ForceController::ApplyColors(engine::Color first, engine::Color second, bool markUnlocked,
                                  ColorData* data) {
  for (const engine::Ref<engine::GameObject>& ref : _listColorChange) {
    engine::GameObject* part = ref.get();
    if (!part) continue;
    if (auto* sprite = part->GetComponent<engine::SpriteRenderer>()) {
      if (markUnlocked && data) data->unlock = true;
      const bool twoColour = sprite->sharedMaterial() && sprite->sharedMaterial()->HasGradient();
      if (twoColour) {
        // The two-colour material already multiplies the sprite by the look; a tint on top would
        // square the colour, so the tint stays white there.
        sprite->SetColor(engine::Color::White());
        engine::Material& material = sprite->material();
        material.SetColor(engine::Material::kGradientBottom, first);
        material.SetColor(engine::Material::kGradientTop, second);
      } else {
        sprite->SetColor(first);
      }
    }
    if (auto* trail = part->GetComponent<engine::TrailRenderer>()) {
      trail->SetStartColor(first);
      trail->SetEndColor(first);
    }
    if (auto* particles = part->GetComponent<engine::ParticleSystem>()) particles->main.startColor = first;
  }
}

// ---- small entry points ----

void ForceController::RemovePhysic() {
  if (bottleRigid2d) bottleRigid2d->SetSimulated(false);
}

void ForceController::ActiveLidCollider() {
  if (lidCheck) lidCheck->OnActiveMe();
}

void ForceController::DeactiveLidCollider() {
  if (lidCheck) lidCheck->OnDeactiveMe();
}

void ForceController::DestroyParticle() { StartTask(DestroyParticleTask()); }

engine::Task ForceController::DestroyParticleTask() {
  co_await engine::Seconds(2);
  if (particleObj) gameObject().scene().Destroy(particleObj.get());
  particleObj.reset();
}

// ---- touch area ----

ForceController* BottleTouchArea::Target() {
  // A controller found once is kept, so the climb through the parents is not repeated while it
  // lives.
  if (controller) return controller.get();
  // A broken bottle has no controller any more: its touch area then does nothing.
  for (engine::GameObject* o = &gameObject(); o; o = o->parent())
    if (auto* c = o->GetComponent<ForceController>()) {
      controller = c;
      return c;
    }
  return nullptr;
}

void BottleTouchArea::OnPointerDown(const engine::PointerEvent&) {
  if (ForceController* c = Target()) c->OnTouchMe();
}

void BottleTouchArea::OnBeginDrag(const engine::PointerEvent&) {
  if (ForceController* c = Target()) c->OnDragMe();
}

// Drag events repeat as the pointer moves; the first may pop the lid, and isDrag makes the rest do
// nothing more.
void BottleTouchArea::OnDrag(const engine::PointerEvent&) {
  if (ForceController* c = Target()) c->OnDragMe();
}

}  // namespace capshot
