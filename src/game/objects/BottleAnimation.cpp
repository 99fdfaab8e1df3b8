/*
 * Drives the moving look of one bottle from flags that other code sets. Each frame Update takes a
 * RestKey and returns early if it matches the last settled one; otherwise Animate handles the pop,
 * the pour, the surface, cracks, the glow and last the nudge off quarter turns. The pop sets
 * liquidLost, which lets UpdateLiquid drain the surface's y scale, and UpdateSurface then reads
 * that scale to shift, fade and finally empty the liquid. UpdateSurface has to run second, because
 * it has the last word on whether the neck still pours.
 */
#include "game/objects/BottleAnimation.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/objects/ForceController.h"

namespace capshot {

using engine::Vec3;

namespace {

// Steps by at most maxDelta and lands exactly on the target instead of passing it: from 0.5 to 0
// by 0.2 gives 0.3, 0.1, 0. UpdateSurface relies on the exact landing when it tests the faded
// alpha for 0.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 d = target - current;
  const float length = d.Length();
  if (length <= maxDelta || length == 0) return target;
  return current + d * (maxDelta / length);
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * t;
}

void Show(engine::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

engine::Color LookColorOf(const engine::SpriteRenderer& r) {
  // A two-colour body carries its look in the material (its tint stays white).
  if (r.sharedMaterial() && r.sharedMaterial()->HasGradient())
    return r.sharedMaterial()->GetColor(engine::Material::kGradientBottom);
  return r.color();
}

}  // namespace

void BottleAnimation::Awake() { SetPour(false); }

void BottleAnimation::Start() {
  sprite = GetComponent<engine::SpriteRenderer>();
  _collider = GetComponent<engine::PolygonCollider2D>();
  sodaLayLevel = 11.75f;
  wineLayLevel = 15.75f;
  if (openCircle && sprite)
    if (auto* ring = openCircle->gameObject().GetComponent<engine::SpriteRenderer>())
      ring->SetColor(LookColorOf(*sprite));
  for (engine::GameObject* p : power)
    if (p)
      if (auto* r = p->GetComponent<engine::SpriteRenderer>()) r->SetColor({1, 1, 1, 0});
}

bool BottleAnimation::IsSoda() const { return liquidMask && liquidMask->gameObject().CompareTag(kSodaMask); }
bool BottleAnimation::IsWine() const { return liquidMask && liquidMask->gameObject().CompareTag(kWineMask); }

float BottleAnimation::BodyAngle() const {
  // fmod keeps the sign of its input, so a negative angle needs one turn added: -30 becomes 330,
  // while 370 simply becomes 10.
  float z = std::fmod(transform().rotationZ(), 360.0f);
  if (z < 0) z += 360.0f;
  return z;
}

float BottleAnimation::LiquidLevel() const { return liquidSurface ? liquidSurface->localScale().y : 0; }

void BottleAnimation::SetPour(bool on) {
  if (!particlePour) return;
  auto* particles = particlePour->GetComponent<engine::ParticleSystem>();
  if (!particles) return;
  particles->emission.enabled = on;
  if (on && !particles->IsPlaying()) particles->Play();
}

bool BottleAnimation::IsPouring() const {
  if (!particlePour) return false;
  auto* particles = particlePour->GetComponent<engine::ParticleSystem>();
  // SetPour(false) only turns emission off, so a system that still plays does not by itself mean
  // pouring.
  return particles && particles->emission.enabled && particles->IsPlaying();
}

void BottleAnimation::MakeAShoot() {
  // The once-only rule rests on Animate testing this flag first; a direct call runs the effects
  // again.
  _isShooted = true;
  if (powerUp)
    if (auto* controller = GetComponent<ForceController>())
      if (controller->_libObject)
        if (auto* trail = controller->_libObject->GetComponentInChildren<engine::TrailRenderer>(true)) {
          trail->SetEnabled(true);
          trail->SetEmitting(true);
        }
  for (engine::GameObject* icon : abilityIcon) Show(icon, false);
  for (engine::GameObject* p : power) Show(p, false);
}

// Floats are compared as bit patterns, so even 0 turning into -0 counts as a change. State that a
// quiet frame reads or writes must be in here, or a change to it goes unseen while the bottle
// rests. delayPour can stay out, as it moves only with liquidLost set, and such a frame is not
// quiet.
BottleAnimation::RestKey BottleAnimation::ReadRestKey() const {
  RestKey k;
  const engine::GameObject& self = gameObject();
  k.dt = std::bit_cast<std::uint32_t>(self.scene().world().time().deltaTime);
  k.rotation = std::bit_cast<std::uint32_t>(self.transform().rotationZ());
  k.timeShoot = std::bit_cast<std::uint32_t>(timeShoot);
  k.sodaLayLevel = std::bit_cast<std::uint32_t>(sodaLayLevel);
  k.wineLayLevel = std::bit_cast<std::uint32_t>(wineLayLevel);
  k.mask = liquidMask;
  k.surface = liquidSurface;
  k.ability = ability;
  if (liquidMask) k.maskPose = liquidMask->ownPoseVersion();
  if (liquidSurface) k.surfacePose = liquidSurface->ownPoseVersion();
  if (ability) k.abilityPose = ability->transform().ownPoseVersion();
  k.soda = IsSoda();
  k.wine = !k.soda && IsWine();
  k.shoot = shoot;
  k.crack = crack;
  k.broken = broken;
  k.powerUp = powerUp;
  k.liquidLost = liquidLost;
  return k;
}

// Must be asked before Animate, which clears shoot and may move the level. Quarter turns are out
// because Animate nudges the body there, and a level below 0.15 because UpdateSurface is then
// fading the liquid.
bool BottleAnimation::IsQuietFrame(float z) const {
  if (shoot || timeShoot != 0 || liquidLost || powerUp || crack || broken) return false;
  if (z == 90 || z == 180 || z == 270) return false;
  // The parts' local poses must not depend on their parents' (a world-driven part's would).
  if (liquidSurface && (liquidSurface->IsWorldDriven() || liquidSurface->localScale().y < 0.15f))
    return false;
  return !ability || !ability->transform().IsWorldDriven();
}

void BottleAnimation::Update() {
  // A bottle at rest settles in a few frames and then writes the same values every frame: it is
  // most of a level's bottles most of the time.
  const RestKey before = ReadRestKey();
  // Flags set from outside change the key, so setting shoot or crack wakes a resting bottle with
  // no further call.
  if (restKnown_ && before == restKey_) return;
  const float dt = world().time().deltaTime;
  const float z = BodyAngle();
  const bool quiet = IsQuietFrame(z);
  Animate(dt, z);
  restKey_ = ReadRestKey();
  // An equal key is not enough: the fade and the glow change colours that the key does not hold.
  restKnown_ = quiet && restKey_ == before;
}

void BottleAnimation::Animate(float dt, float z) {
  if (shoot) {
    if (!_isShooted) MakeAShoot();
    timeShoot = kShootSeconds;
    Show(ability, false);
    shoot = false;
  }

  // The mask's tag names the liquid; read once a frame, it is compared for every part below.
  const bool soda = IsSoda();
  const bool wine = !soda && IsWine();
  timeShoot -= dt;
  if (timeShoot < 0) {
    timeShoot = 0;
    if (soda || wine) {
      const Vec3 rest = soda ? (liquidLost ? Vec3{6.25f, 3.75f, 1} : Vec3{6.25f, 5.35f, 1})
                             : (liquidLost ? Vec3{10, 5.75f, 1} : Vec3{10, 7, 1});
      liquidMask->SetLocalScale(Lerp(liquidMask->localScale(), rest, dt * 2));
    }
  }
  if (timeShoot > 0) {
    liquidLost = true;
    Show(particleShoot, true);
    Show(particleSpread, true);
    if ((z < 80 || z > 280) && (soda || wine)) {
      const Vec3 foam = soda ? Vec3{6.25f, 6.25f, 1} : Vec3{10, 9.5f, 1};
      liquidMask->SetLocalScale(Lerp(liquidMask->localScale(), foam, dt * 10));
    }
  }

  UpdateLiquid(dt, z);
  UpdateSurface(z, soda, wine);

  // Only glass shows cracks and shards (a bottle of no known kind counts as glass).
  std::optional<BottleKind> k;
  if (crack || broken) k = kind ? kind : BottleKinds::InObjectName(gameObject().name());
  if ((crack || broken) && (!k || BottleKinds::Info(*k).shatters)) {
    if (crack) Show(bottleCrack, true);
    if (broken) {
      Show(ability, false);
      Show(bottleBody, false);
      Show(bottleBroken, true);
      if (_collider && _collider->enabled()) _collider->SetEnabled(false);
      if (sprite && sprite->enabled()) sprite->SetEnabled(false);
    }
  }

  if (ability) ability->transform().SetLocalEulerAngles({0, 0, -z});
  if (powerUp) UpdatePower(dt);

  // Exactly 90, 180 and 270 fall between the ranges in UpdateSurface, which then sets no position;
  // turning 90 into 89.9 puts the bottle back inside one. -1 stands for no nudge.
  float snapped = -1;
  if (z == 180) snapped = 179.9f;
  if (z == 90) snapped = 89.9f;
  if (z == 270) snapped = 269.9f;
  if (snapped >= 0) {
    if (auto* body = GetComponent<engine::Rigidbody2D>(); body && body->simulated())
      body->SetRotation(snapped);
    else
      transform().SetRotationZ(snapped);
  }
}

void BottleAnimation::UpdateLiquid(float dt, float z) {
  if (!liquidLost) return;
  // The wait counts from the first frame with liquidLost, at whatever angle, and holds back only
  // the drops: the level below starts to sink as soon as the bottle is tipped.
  delayPour = std::min(kPourDelay, delayPour + dt);
  const bool side = (z > 85 && z < 135) || (z > 225 && z < 275);
  const bool upsideDown = z >= 135 && z <= 225;
  if (side || upsideDown) {
    if (delayPour >= kPourDelay) SetPour(true);
    if (liquidSurface) {
      Vec3 s = liquidSurface->localScale();
      // From a level of 1, the 0.15 at which UpdateSurface starts the fade is reached after about
      // 1.1 s on the side and 1.7 s upside down.
      s.y = MoveTowards(s.y, 0, (side ? kSideEmptyRate : kUpsideDownEmptyRate) * dt);
      liquidSurface->SetLocalScale(s);
    }
  } else if (z < 85 || z > 275) {
    SetPour(false);
  }
  if (openCircle) {
    const bool wineOpen = openCircle->gameObject().CompareTag(kWineOpen);
    const float target = wineOpen ? 0.8f : 0.6f;
    const float threshold = wineOpen ? 0.4f : 0.3f;
    openCircle->SetLocalScale(MoveTowards(openCircle->localScale(), {target, target, 1}, 5 * dt));
    // The mask follows once the ring has passed half its target: 0.4 of 0.8 for wine, 0.3 of 0.6
    // otherwise.
    if (openCircle->localScale().x > threshold && openCircleMask)
      openCircleMask->SetLocalScale(MoveTowards(openCircleMask->localScale(), {1, 1, 1}, 10 * dt));
  }
}

void BottleAnimation::UpdateSurface(float z, bool soda, bool wine) {
  if (!liquidSurface) return;
  liquidSurface->SetLocalEulerAngles({0, 0, -z});
  if (soda || wine) {
    const float L = soda ? sodaLayLevel : wineLayLevel;
    const float low = soda ? -4.0f : -7.0f;
    const float high = soda ? 3.75f : 5.0f;
    const Vec3 p = liquidSurface->localPosition();
    // The sideways shift grows with the tilt: soda at 45 degrees gets (135 / 180 - 1) * 11.75,
    // about -2.9, and at 315 degrees the same amount to the other side.
    if (z > 0 && z < 90)
      liquidSurface->SetLocalPosition({(std::fabs(z - 180) / 180 - 1) * L, low, p.z});
    else if (z > 270 && z < 360)
      liquidSurface->SetLocalPosition({-(std::fabs(z - 180) / 180 - 1) * L, low, p.z});
    else if ((z > 90 && z < 180) || (z > 180 && z < 270))
      liquidSurface->SetLocalPosition({(z / 180 - 1) * L, high, p.z});
    if (liquidLost) {
      const float dt = world().time().deltaTime;
      // The shift shrinks as the bottle empties: at level 0.5 the soda value heads for 4.5, the
      // wine value for 7.
      const float level = liquidSurface->localScale().y;
      if (soda)
        sodaLayLevel += (level * 9 - sodaLayLevel) * std::clamp(dt * 5, 0.0f, 1.0f);
      else
        wineLayLevel += (level * 14 - wineLayLevel) * std::clamp(dt * 5, 0.0f, 1.0f);
    }
  }
  // Coming after UpdateLiquid, the SetPour(false) here undoes a pour switched on in the same
  // frame. The scale is zeroed only once alpha has reached 0, about 0.2 s from full, so the last
  // liquid fades out instead of vanishing.
  if (liquidSurface->localScale().y < 0.15f) {
    const float dt = world().time().deltaTime;
    if (liquid) {
      engine::Color c = liquid->color();
      c.a = MoveTowards(c.a, 0, 5 * dt);
      liquid->SetColor(c);
    }
    SetPour(false);
    Show(particleLiquid, false);
    if (!liquid || liquid->color().a == 0) liquidSurface->SetLocalScale({1, 0, 1});
  }
}

void BottleAnimation::UpdatePower(float dt) {
  if (!abilityIcon.empty() && abilityIcon.front() && !abilityIcon.front()->activeSelf())
    abilityIcon.front()->SetActive(true);
  const engine::Color glow{1, 1, 1, 100.0f / 255.0f};
  for (engine::GameObject* p : power) {
    if (!p) continue;
    if (auto* r = p->GetComponent<engine::SpriteRenderer>()) {
      engine::Color c = r->color();
      c = {MoveTowards(c.r, glow.r, dt), MoveTowards(c.g, glow.g, dt), MoveTowards(c.b, glow.b, dt),
           MoveTowards(c.a, glow.a, dt)};
      r->SetColor(c);
    }
    engine::Transform& t = p->transform();
    // A centred sprite rises at 5 units a second and starts again from -7 on reaching 7, a loop of
    // about 2.8 s.
    Vec3 pos = MoveTowards(t.localPosition(), {0, 7, t.localPosition().z}, 5 * dt);
    if (pos.y >= 7) pos = {0, -7, pos.z};
    t.SetLocalPosition(pos);
  }
}

void BottleAnimation::OnParticleCollision(engine::GameObject&, engine::GameObject& emitter) {
  // The milk record in BottleKinds.cpp carries this tag as its liquidTag; the glow itself starts
  // in Update.
  if (emitter.CompareTag("milkliquid") && !powerUp) powerUp = true;
}

}  // namespace capshot
