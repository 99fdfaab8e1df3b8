/*
 * Simulates and draws point particles. Each frame Update scales the world's time step and hands it
 * to Simulate, which emits by rate and bursts, then moves, collides and ages the particles,
 * removes the expired ones and last reports the objects hit. Play starts the run that timed
 * emission depends on, while Emit adds particles at any time. Render leaves the particles as they
 * are and turns the visible ones into quads for a single draw call.
 */
#include "engine/render/ParticleSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::SetRandomSeed(uint32_t seed) {
  rng_.Seed(seed);
  // Nothing clears this flag, so TakeSeed leaves the generator alone from now on, even when the
  // world's streams restart.
  seeded_ = true;
}

void ParticleSystem::TakeSeed() {
  // Each system takes its seed from the world's "particles" stream at its first emission after the
  // streams (re)start, as at a level load: a level played the same way draws the same particles, also
  // from systems that outlive an attempt, and a system built but never played (a template probed for
  // what it makes) takes nothing from the stream.
  if (seeded_) return;
  Random& random = world().random();
  if (generation_ == random.generation()) return;
  rng_.Seed(random.Stream("particles").NextU64());
  generation_ = random.generation();
}

void ParticleSystem::OnEnable() {
  if (main.playOnAwake) Play();
}

// Enabling again therefore begins with no particles, and emits by itself only with playOnAwake.
void ParticleSystem::OnDisable() {
  playing_ = false;
  emitting_ = false;
  particles_.clear();
}

void ParticleSystem::Update() {
  const Time& t = world().time();
  Simulate((main.useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime) * main.simulationSpeed);
}

float ParticleSystem::Pick(const ParticleRange& r) {
  // A constant or reversed range gives min and takes no number from the generator, so changing a
  // setting into a range shifts the later draws.
  if (r.max <= r.min) return r.min;
  return rng_.Range(r.min, r.max);
}

void ParticleSystem::Restart() {
  cycleTime_ = 0;
  emitAccumulator_ = 0;
  delayLeft_ = main.startDelay;
  burstFired_.assign(emission.bursts.size(), 0);
}

void ParticleSystem::Play() {
  // A call during emission does not restart the cycle. Once a non-looping run has stopped emitting
  // it does, and particles still living are kept.
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  Restart();
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  // Requests beyond maxParticles are dropped, not held for later.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < main.maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  TakeSeed();
  Vec2 offset;
  switch (shape.shape) {
    case ParticleShape::Point:
      break;
    case ParticleShape::Circle: {
      const float a = rng_.Unit() * 2 * kPi;
      // The square root spreads points evenly over the disc: a draw of 0.25 gives half the radius,
      // and that inner circle holds a quarter of the area.
      const float r = shape.emitFromEdge ? shape.radius : shape.radius * std::sqrt(rng_.Unit());
      offset = {std::cos(a) * r, std::sin(a) * r};
      break;
    }
    case ParticleShape::Box:
      offset = {(rng_.Unit() - 0.5f) * shape.boxSize.x, (rng_.Unit() - 0.5f) * shape.boxSize.y};
      break;
  }
  // The spread is centred on the direction: 90 with a spread of 30 gives angles from 75 to 105.
  float angle = shape.directionAngle + (rng_.Unit() - 0.5f) * shape.spreadAngle;
  // A point at the very centre has no outward direction and keeps the angle above.
  if (shape.radialDirection && shape.shape != ParticleShape::Point && offset.SqrLength() > 1e-10f)
    angle = std::atan2(offset.y, offset.x) * kRad2Deg + (rng_.Unit() - 0.5f) * shape.spreadAngle;
  Vec2 dir{std::cos(angle * kDeg2Rad), std::sin(angle * kDeg2Rad)};

  Particle p;
  // The floor keeps the lifetime above zero, as Render divides by it.
  p.lifetime = std::max(1e-3f, Pick(main.startLifetime));
  p.size = Pick(main.startSize);
  p.color = main.startColor2 ? Color::Lerp(main.startColor, *main.startColor2, rng_.Unit()) : main.startColor;
  p.phase = rng_.Unit() * 2 * kPi;
  const float speed = Pick(main.startSpeed);
  // World particles take the emitter's placement once, at birth, and then no longer follow it.
  // Local ones stay in its frame and are placed when drawn.
  if (main.simulationSpace == ParticleSimulationSpace::World) {
    const Transform& t = transform();
    p.position = t.TransformPoint(offset);
    p.velocity = Rotate(dir, t.rotationZ()) * speed;
  } else {
    p.position = offset;
    p.velocity = dir * speed;
  }
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;

  // Emission.
  if (playing_ && emitting_) {
    float run = dt;
    if (delayLeft_ > 0) {
      // The delay uses up part of the step: 0.3 left with a step of 0.5 leaves 0.2 for emission.
      const float used = std::min(delayLeft_, run);
      delayLeft_ -= used;
      run -= used;
    }
    while (run > 0 && emitting_) {
      const float duration = std::max(1e-3f, main.duration);
      // Stops at the cycle's end so that a long step still runs every cycle it spans: at 0.9 of a
      // duration of 1, a step of 0.3 runs as 0.1 and then 0.2.
      const float step = std::min(run, duration - cycleTime_);
      cycleTime_ += step;
      run -= step;
      if (emission.enabled) {
        emitAccumulator_ += emission.rateOverTime * step;
        // The fraction carries over: at 10 a second a step of 0.25 makes 2.5, so 2 are emitted now
        // and 3 the next time.
        const int n = static_cast<int>(emitAccumulator_);
        emitAccumulator_ -= static_cast<float>(n);
        Emit(n);
        // The burst list is public and may change length during a run; the counters must match it
        // before they are indexed.
        if (burstFired_.size() != emission.bursts.size()) burstFired_.assign(emission.bursts.size(), 0);
        for (size_t i = 0; i < emission.bursts.size(); ++i) {
          const ParticleBurst& b = emission.bursts[i];
          // Catches up on repeats that fell due within the step: time 0, interval 0.01 and 3
          // cycles at cycle time 0.016 fire twice now and once later.
          while (burstFired_[i] < std::max(1, b.cycles) &&
                 b.time + static_cast<float>(burstFired_[i]) * b.interval <= cycleTime_) {
            Emit(b.count);
            ++burstFired_[i];
          }
        }
      }
      // The tolerance absorbs rounding in the summed cycle time.
      if (cycleTime_ >= duration - 1e-6f) {
        if (main.looping) {
          cycleTime_ = 0;
          burstFired_.assign(emission.bursts.size(), 0);
        } else {
          cycleTime_ = duration;
          emitting_ = false;
        }
      }
    }
  }

  // Nothing alive: no motion to run (a stopped or idle system costs nothing more each frame).
  if (particles_.empty()) {
    if (playing_ && !emitting_) playing_ = false;
    return;
  }

  // Motion, collisions, ageing.
  const Transform& t = transform();
  const bool local = main.simulationSpace == ParticleSimulationSpace::Local;
  // Without gravity its pull is a signed zero, which leaves every velocity but a zero one as it is:
  // the emitter's rotation (a walk up its parents and a sine) is wanted only for such a particle.
  const bool weightless = main.gravityModifier == 0;
  Vec2 gravity{0, -kGravity * main.gravityModifier};
  bool gravityTurned = !local;
  auto pull = [&]() {
    if (!gravityTurned) {
      // Turned back by the emitter's rotation, the pull still points down in the world; done at
      // most once a step, since the rotated vector is kept.
      gravity = Rotate(gravity, -t.rotationZ());
      gravityTurned = true;
    }
    return gravity;
  };
  ParticleCollisionHooks* hooks = collision.enabled ? &ParticleCollisionHooks::Instance() : nullptr;
  const bool collide = hooks && hooks->query;
  hitScratch_.clear();
  const float now = cycleTime_;
  // Pairs the two hooks by scope, so endQueries runs however Simulate is left. Unless both are
  // set, neither is called.
  struct QueryScope {
    ParticleCollisionHooks* hooks;
    explicit QueryScope(ParticleCollisionHooks* h)
        : hooks(h && h->beginQueries && h->endQueries ? h : nullptr) {
      if (hooks) hooks->beginQueries();
    }
    ~QueryScope() {
      if (hooks) hooks->endQueries();
    }
    QueryScope(const QueryScope&) = delete;
    QueryScope& operator=(const QueryScope&) = delete;
  } scope(collide ? hooks : nullptr);
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    if (!weightless || p.velocity.x == 0 || p.velocity.y == 0) p.velocity += pull() * dt;
    if (noise.enabled) {
      const float w = 2 * kPi * noise.frequency;
      // The phase drawn at birth keeps particles from swaying in step.
      p.velocity +=
          Vec2{std::sin(p.phase + (now + p.age) * w), std::cos(p.phase * 1.7f + (now + p.age) * w)} *
          (noise.strength * dt * 10.0f);
    }
    const Vec2 from = p.position;
    Vec2 to = from + p.velocity * dt;
    if (collide) {
      // The query works in world space, so local positions are converted for it and the result is
      // converted back.
      const Vec2 wf = local ? t.TransformPoint(from) : from;
      const Vec2 wt = local ? t.TransformPoint(to) : to;
      const float radius = std::max(0.0f, p.size * 0.5f * collision.radiusScale);
      if (std::optional<ParticleHitResult> hit = hooks->query(wf, wt, radius)) {
        Vec2 n = hit->normal.Normalized();
        if (n.SqrLength() == 0) n = {0, 1};
        Vec2 wv = local ? Rotate(p.velocity, t.rotationZ()) : p.velocity;
        const float vn = Vec2::Dot(wv, n);
        // Acts only on motion into the surface: vn = -4 with bounce 0.5 adds 6 along the normal
        // and leaves 2 outward.
        if (vn < 0) wv -= n * (vn * (1.0f + collision.bounce));
        wv *= (1.0f - Clamp01(collision.dampen));
        p.velocity = local ? Rotate(wv, -t.rotationZ()) : wv;
        // Puts the centre a radius and a small gap off the contact point; the rest of this step's
        // motion is dropped.
        const Vec2 rest = hit->point + n * (radius + 1e-3f);
        to = local ? t.InverseTransformPoint(rest) : rest;
        // A loss of 0.25 ages a particle of lifetime 4 by 1. A loss of 1 has it removed at the end
        // of this step.
        p.age += Clamp01(collision.lifetimeLoss) * p.lifetime;
        if (hit->object && collision.sendCollisionMessages) {
          // Several particles may hit one object, which is to be reported once per step.
          const bool seen = std::any_of(hitScratch_.begin(), hitScratch_.end(),
                                        [&](const Ref<GameObject>& r) { return r.raw() == hit->object; });
          if (!seen) hitScratch_.emplace_back(hit->object);
        }
      }
    }
    p.position = to;
  }
  // Survivors keep their relative order, and so their drawing order.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;

  if (!hitScratch_.empty() && hooks && hooks->onHit) {
    // Moved to a local list because a callback may run Simulate again, which clears hitScratch_.
    std::vector<Ref<GameObject>> hits;
    hits.swap(hitScratch_);
    for (const Ref<GameObject>& h : hits) {
      if (!IsAlive()) break;
      if (GameObject* o = h.get()) hooks->onHit(*o, gameObject());
    }
  }
}

void ParticleSystem::Render(RenderContext& ctx, const DrawState& state) {
  if (particles_.empty()) return;
  SDL_Texture* texture = nullptr;
  if (renderer.sprite.valid()) {
    const SpriteTexture t = ctx.sprites().Get(renderer.sprite, 1.0f);
    if (!t.placeholder) texture = t.texture;
  }
  if (!texture) texture = ctx.DotTexture();
  const bool local = main.simulationSpace == ParticleSimulationSpace::Local;
  // Local particles grow with the emitter's larger scale axis, ignoring mirroring; world ones keep
  // their own size.
  const float scale = local ? std::max(std::fabs(state.pose.scale.x), std::fabs(state.pose.scale.y)) : 1.0f;
  const ViewTransform& view = ctx.view();

  const size_t n = particles_.size();
  // Sized for every particle; skipped ones leave the tail unused, and count tells how much is
  // drawn.
  vertexScratch_.resize(n * 4 * sizeof(SDL_Vertex));
  auto* v = reinterpret_cast<SDL_Vertex*>(vertexScratch_.data());
  indexScratch_.resize(n * 6);
  size_t count = 0;
  for (const Particle& p : particles_) {
    const float life = Clamp01(p.age / p.lifetime);
    Color c = p.color;
    if (colorOverLifetime.enabled) c = c * colorOverLifetime.gradient.Evaluate(life);
    c.a *= state.alpha;
    float size = p.size * scale;
    if (sizeOverLifetime.enabled)
      size *= Lerp(sizeOverLifetime.startMultiplier, sizeOverLifetime.endMultiplier, life);
    if (size <= 0 || c.a <= 0) continue;
    const Vec2 center = view.ToScreen(local ? state.pose.Apply(p.position) : p.position);
    const float h = size * 0.5f * view.pixelsPerUnit;
    const Rgba8 k = ToRgba8(c);
    const SDL_Color col{k.r, k.g, k.b, k.a};
    SDL_Vertex* q = v + count * 4;
    q[0] = {{center.x - h, center.y - h}, col, {0, 0}};
    q[1] = {{center.x + h, center.y - h}, col, {1, 0}};
    q[2] = {{center.x + h, center.y + h}, col, {1, 1}};
    q[3] = {{center.x - h, center.y + h}, col, {0, 1}};
    int* idx = indexScratch_.data() + count * 6;
    const int base = static_cast<int>(count * 4);
    // Two triangles share the diagonal from corner 0 to corner 2; the third drawn particle starts
    // at vertex 8.
    idx[0] = base;
    idx[1] = base + 1;
    idx[2] = base + 2;
    idx[3] = base;
    idx[4] = base + 2;
    idx[5] = base + 3;
    ++count;
  }
  if (count == 0) return;
  if (renderer.additive) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
  SDL_RenderGeometry(ctx.sdl(), texture, v, static_cast<int>(count * 4), indexScratch_.data(),
                     static_cast<int>(count * 6));
  // The blend mode belongs to the texture, which other draws may share, so it is set back
  // afterwards.
  if (renderer.additive) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  ++ctx.drawn;
}

}  // namespace engine
