#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/physics/BodyDefinition.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
b2Vec2 WorldB2(Vec2 v) { return {v.x, v.y}; }
Vec2 WorldVec(b2Vec2 v) { return {v.x, v.y}; }

Vec2 PointVelocity(const b2Body* body, b2Vec2 point) {
  return WorldVec(body->GetLinearVelocityFromWorldPoint(point));
}
}  // namespace

// Copies Box2D's begin and end events into the buffer; never touches game code.
class PhysicsWorld2D::Listener : public b2ContactListener {
 public:
  explicit Listener(std::vector<ContactEvent>& out) : out_(out) {}

  void BeginContact(b2Contact* contact) override { Record(contact, true); }
  void EndContact(b2Contact* contact) override { Record(contact, false); }

 private:
  void Record(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    ContactEvent e;
    e.a = static_cast<std::uint32_t>(fa->GetUserData().pointer);
    e.b = static_cast<std::uint32_t>(fb->GetUserData().pointer);
    e.begin = begin;
    e.trigger = fa->IsSensor() || fb->IsSensor();
    if (begin && !e.trigger) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      const int n = contact->GetManifold()->pointCount;
      b2Vec2 point =
          n > 0 ? wm.points[0] : 0.5f * (fa->GetBody()->GetPosition() + fb->GetBody()->GetPosition());
      if (n > 1) point = 0.5f * (wm.points[0] + wm.points[1]);
      e.point = WorldVec(point);
      e.normal = WorldVec(wm.normal);
      // Measured here, inside the step but before the solver has changed the velocities.
      e.velocityOfBOnA = PointVelocity(fb->GetBody(), point) - PointVelocity(fa->GetBody(), point);
    }
    out_.push_back(e);
  }
  std::vector<ContactEvent>& out_;
};

// Calls the protected collision hooks of components (a friend of Component).
class PhysicsDispatch {
 public:
  static void Collision(GameObject& target, const Collision2D& c, bool enter) {
    Each(target, "collision", [&](Component& comp) {
      if (enter)
        comp.OnCollisionEnter2D(c);
      else
        comp.OnCollisionExit2D(c);
    });
  }
  static void Trigger(GameObject& target, Collider2D& other, bool enter) {
    Each(target, "trigger", [&](Component& comp) {
      if (enter)
        comp.OnTriggerEnter2D(other);
      else
        comp.OnTriggerExit2D(other);
    });
  }
  static void Particle(GameObject& target, GameObject& emitter) {
    Ref<GameObject> from(&emitter);
    Each(target, "particle", [&](Component& comp) {
      if (from) comp.OnParticleCollision(target, emitter);
    });
  }

 private:
  // Handlers run game code that may add components (reallocating the object's list) or destroy and
  // switch off others: walk the listeners found before the first call, and skip what has gone or
  // gone off since. A destroyed component's memory lasts to the end of the frame (Scene), so plain
  // pointers are safe here and cost no reference counting; most objects fit the buffer on the stack.
  template <class Call>
  static void Each(GameObject& target, const char* what, const Call& call) {
    constexpr size_t kOnStack = 16;
    Component* onStack[kOnStack];
    std::vector<Component*> onHeap;
    const auto& components = target.components();
    Component** listeners = onStack;
    if (components.size() > kOnStack) {
      onHeap.resize(components.size());
      listeners = onHeap.data();
    }
    size_t count = 0;
    for (const auto& comp : components)
      if (comp->IsAlive() && comp->isActiveAndEnabled()) listeners[count++] = comp.get();
    for (size_t i = 0; i < count; ++i) {
      Component* comp = listeners[i];
      if (!comp->isActiveAndEnabled()) continue;
      try {
        call(*comp);
      } catch (const std::exception& e) {
        Log(LogLevel::Error, "[Physics]", target.name() + " " + what + " handler failed: " + e.what());
      }
    }
  }
};

PhysicsWorld2D::PhysicsWorld2D(World& world, Vec2 gravity)
    : owner_(world), world_(WorldB2(gravity)), listener_(std::make_unique<Listener>(events_)) {
  world_.SetContactListener(listener_.get());
}

PhysicsWorld2D::~PhysicsWorld2D() {
  world_.SetContactListener(nullptr);
  // Components outlive nothing here: the world destroys the scene before its systems.
}

Vec2 PhysicsWorld2D::gravity() const { return WorldVec(world_.GetGravity()); }
void PhysicsWorld2D::SetGravity(Vec2 g) { world_.SetGravity(WorldB2(g)); }

std::uint32_t PhysicsWorld2D::Register(Collider2D* collider) {
  std::uint32_t h = nextHandle_++;
  colliders_[h] = collider;
  colliderList_.push_back(collider);
  anyDirty_ = true;
  poseSyncStale_ = true;
  return h;
}

void PhysicsWorld2D::Unregister(Collider2D* collider) {
  colliders_.erase(collider->handle());
  colliderList_.erase(std::remove(colliderList_.begin(), colliderList_.end(), collider), colliderList_.end());
  poseSyncStale_ = true;
  for (std::set<Pair>* pairs : {&triggerPairs_, &sweptInside_})
    for (auto it = pairs->begin(); it != pairs->end();)
      it = (it->first == collider->handle() || it->second == collider->handle()) ? pairs->erase(it) : ++it;
}

void PhysicsWorld2D::Register(Rigidbody2D* body) {
  if (std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) bodies_.push_back(body);
}

void PhysicsWorld2D::Unregister(Rigidbody2D* body) {
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), body), bodies_.end());
  dirtyBodies_.erase(std::remove_if(dirtyBodies_.begin(), dirtyBodies_.end(),
                                    [body](const Ref<Rigidbody2D>& r) { return r.raw() == body; }),
                     dirtyBodies_.end());
}

void PhysicsWorld2D::Register(AreaEffector2D* effector) {
  if (std::find(effectors_.begin(), effectors_.end(), effector) == effectors_.end())
    effectors_.push_back(effector);
}

void PhysicsWorld2D::Unregister(AreaEffector2D* effector) {
  effectors_.erase(std::remove(effectors_.begin(), effectors_.end(), effector), effectors_.end());
}

Collider2D* PhysicsWorld2D::ColliderOf(std::uint32_t handle) const {
  auto it = colliders_.find(handle);
  return it != colliders_.end() && it->second->IsAlive() ? it->second : nullptr;
}

Collider2D* PhysicsWorld2D::ColliderOf(const b2Fixture* fixture) const {
  return ColliderOf(static_cast<std::uint32_t>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer));
}

void PhysicsWorld2D::MarkBodyDirty(Rigidbody2D* body) {
  anyDirty_ = true;
  if (body && body->IsAlive() &&
      std::none_of(dirtyBodies_.begin(), dirtyBodies_.end(),
                   [body](const Ref<Rigidbody2D>& r) { return r.raw() == body; }))
    dirtyBodies_.emplace_back(body);
}

void PhysicsWorld2D::Flush() {
  if (!anyDirty_) return;
  anyDirty_ = false;
  poseSyncStale_ = true;  // a rebuild may make or drop a collider's own body, or take a new material
  for (size_t i = 0; i < colliderList_.size(); ++i)
    if (colliderList_[i]->IsAlive() && colliderList_[i]->dirty()) colliderList_[i]->Rebuild();
  std::vector<Ref<Rigidbody2D>> bodies = std::move(dirtyBodies_);
  dirtyBodies_.clear();
  for (const Ref<Rigidbody2D>& rb : bodies)
    if (rb) rb->ApplyMass();
  anyDirty_ = false;
}

void PhysicsWorld2D::ApplyEffectors() {
  for (AreaEffector2D* effector : effectors_) {
    if (!effector->isActiveAndEnabled()) continue;
    float angle = effector->forceAngle + (effector->useGlobalAngle ? 0 : effector->transform().rotationZ());
    Vec2 force = Rotate({effector->forceMagnitude, 0}, angle);
    for (Collider2D* area : effector->gameObject().GetComponents<Collider2D>()) {
      if (!area->isTrigger()) continue;
      for (const Pair& pair : triggerPairs_) {
        std::uint32_t other = pair.first == area->handle()    ? pair.second
                              : pair.second == area->handle() ? pair.first
                                                              : 0;
        if (!other) continue;
        Collider2D* c = ColliderOf(other);
        Rigidbody2D* rb = c ? c->attachedRigidbody() : nullptr;
        if (!rb || !rb->body() || c->isTrigger()) continue;
        rb->JoinStep();
        rb->AddForce(force);
        if (effector->drag > 0) rb->AddForce(rb->velocity() * (-effector->drag * rb->mass()));
      }
    }
  }
}

void PhysicsWorld2D::OnFixedStep(float dt) {
  Flush();
  if (poseSyncStale_) {
    poseSyncStale_ = false;
    poseSynced_.clear();
    for (Collider2D* collider : colliderList_)
      if (collider->ownBody() || collider->sharedMaterial()) poseSynced_.push_back(collider);
  }
  for (Collider2D* collider : poseSynced_) {
    if (collider->ownBody()) collider->SyncOwnBody();
    if (collider->sharedMaterial()) collider->RefreshMaterial();
  }
  bullets_.clear();
  std::vector<std::pair<Rigidbody2D*, BodyStart>>& bullets = bullets_;
  looked_.clear();
  const bool anyAwake = Rigidbody2D::BeforeStep(bodies_, bullets, looked_) || !effectors_.empty();
  if (!effectors_.empty()) ApplyEffectors();
  world_.Step(dt, 8, 3);
  Rigidbody2D::AfterStep(bodies_, looked_, anyAwake);
  if (!bullets.empty() || !sweptInside_.empty()) SweepBullets(bullets);
  if (!events_.empty()) Dispatch();
  if (!particleHits_.empty()) DispatchParticles();
}

void PhysicsWorld2D::SweepBullets(const std::vector<std::pair<Rigidbody2D*, BodyStart>>& starts) {
  // Reported pairs whose sensor contact Box2D never made (the body was moved between steps) end here;
  // a sweep may enter them again below.
  std::set<Pair> ending;
  for (const Pair& key : sweptInside_) {
    Collider2D* a = ColliderOf(key.first);
    Collider2D* b = ColliderOf(key.second);
    if (!a || !b || BoxTouching(*a, *b) || !triggerPairs_.count(key)) continue;
    events_.push_back({key.first, key.second, false, true, {}, {}, {}});
    ending.insert(key);
  }
  sweptInside_.clear();

  for (const auto& [rb, from] : starts) {
    if (!rb->IsAlive() || !rb->body()) continue;
    std::vector<SweptTriggerTouch>& touches = sweptTouches_;
    SweepTriggers(world_, *rb->body(), from, touches);
    // One report per pair of colliders, however many fixtures each has.
    std::vector<Crossed>& crossed = crossed_;
    crossed.clear();
    for (const SweptTriggerTouch& t : touches) {
      Collider2D* own = ColliderOf(t.own);
      Collider2D* trigger = ColliderOf(t.trigger);
      if (!own || !trigger) continue;
      const Pair key = Key(own->handle(), trigger->handle());
      auto it = std::find_if(crossed.begin(), crossed.end(), [&](const Crossed& c) { return c.key == key; });
      if (it == crossed.end())
        crossed.push_back({key, own->handle(), trigger->handle(), t.insideAtEnd});
      else
        it->inside = it->inside || t.insideAtEnd;
    }
    for (const Crossed& c : crossed) {
      if (triggerPairs_.count(c.key) && !ending.count(c.key)) continue;  // already inside
      events_.push_back({c.own, c.trigger, true, true, {}, {}, {}});
      if (c.inside)
        sweptInside_.insert(c.key);
      else
        events_.push_back({c.own, c.trigger, false, true, {}, {}, {}});
    }
  }
}

bool PhysicsWorld2D::BoxTouching(const Collider2D& a, const Collider2D& b) const {
  for (b2Fixture* fa : a.fixtures())
    for (b2ContactEdge* edge = fa->GetBody()->GetContactList(); edge; edge = edge->next) {
      const b2Contact* contact = edge->contact;
      const b2Fixture* other = contact->GetFixtureA() == fa   ? contact->GetFixtureB()
                               : contact->GetFixtureB() == fa ? contact->GetFixtureA()
                                                              : nullptr;
      if (other && contact->IsTouching() &&
          std::find(b.fixtures().begin(), b.fixtures().end(), other) != b.fixtures().end())
        return true;
    }
  return false;
}

void PhysicsWorld2D::Dispatch() {
  // Handlers may destroy bodies, whose ending contacts Box2D reports at once into events_: those wait
  // for the next step. Swapping with the spare keeps both buffers' storage from step to step; a step
  // run from inside a handler hands its events out from buffers of its own.
  std::vector<ContactEvent> nestedEvents;
  Collision2D nestedCollision;
  const bool nested = dispatchDepth_ > 0;
  std::vector<ContactEvent>& events = nested ? nestedEvents : dispatching_;
  Collision2D& collision = nested ? nestedCollision : collision_;
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
  } depth(dispatchDepth_);
  events.swap(events_);
  for (const ContactEvent& e : events) {
    Collider2D* a = ColliderOf(e.a);
    Collider2D* b = ColliderOf(e.b);
    if (e.trigger) {
      Pair key = Key(e.a, e.b);
      if (e.begin) {
        if (!triggerPairs_.insert(key).second) continue;  // already inside (found by the sweep)
      } else if (!triggerPairs_.erase(key)) {
        continue;
      }
    }
    if (!a || !b) continue;
    Ref<Collider2D> ra(a), rbRef(b);
    auto deliver = [&](Collider2D& self, Collider2D& other, Vec2 relative, Vec2 normal) {
      GameObject& obj = self.gameObject();
      Rigidbody2D* body = self.attachedRigidbody();
      GameObject* bodyObj = body ? &body->gameObject() : nullptr;
      if (e.trigger) {
        PhysicsDispatch::Trigger(obj, other, e.begin);
        if (bodyObj && bodyObj != &obj && bodyObj->IsAlive() && other.IsAlive())
          PhysicsDispatch::Trigger(*bodyObj, other, e.begin);
        return;
      }
      // Handed to the handlers by reference for the call only: one record reused keeps its contact list.
      Collision2D& c = collision;
      c.contacts.clear();
      c.collider = &self;
      c.otherCollider = &other;
      c.rigidbody = body;
      c.otherRigidbody = other.attachedRigidbody();
      c.gameObject = &other.gameObject();
      c.relativeVelocity = relative;
      if (e.begin) c.contacts.push_back({e.point, normal});
      PhysicsDispatch::Collision(obj, c, e.begin);
      if (bodyObj && bodyObj != &obj && bodyObj->IsAlive()) PhysicsDispatch::Collision(*bodyObj, c, e.begin);
    };
    deliver(*a, *b, e.velocityOfBOnA, e.normal);
    if (ra && rbRef) deliver(*b, *a, -e.velocityOfBOnA, -e.normal);
  }
  events.clear();
}

void PhysicsWorld2D::QueueParticleCollision(GameObject& hit, GameObject& emitter) {
  particleHits_.emplace_back(Ref<GameObject>(&hit), Ref<GameObject>(&emitter));
}

void PhysicsWorld2D::DispatchParticles() {
  auto hits = std::move(particleHits_);
  particleHits_.clear();
  for (auto& [hit, emitter] : hits)
    if (hit && emitter) PhysicsDispatch::Particle(*hit, *emitter);
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapPoint(Vec2 point, bool includeTriggers) {
  Flush();
  struct Query : b2QueryCallback {
    PhysicsWorld2D* self;
    b2Vec2 p;
    bool triggers;
    std::vector<Collider2D*> out;
    bool ReportFixture(b2Fixture* f) override {
      if ((triggers || !f->IsSensor()) && f->TestPoint(p))
        if (Collider2D* c = self->ColliderOf(f))
          if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
      return true;
    }
  } q;
  q.self = this;
  q.p = WorldB2(point);
  q.triggers = includeTriggers;
  b2AABB box;
  box.lowerBound = q.p - b2Vec2(0.001f, 0.001f);
  box.upperBound = q.p + b2Vec2(0.001f, 0.001f);
  world_.QueryAABB(&q, box);
  return q.out;
}

std::optional<RaycastHit2D> PhysicsWorld2D::Raycast(Vec2 from, Vec2 to, bool includeTriggers) {
  Flush();
  if ((to - from).SqrLength() < 1e-12f) return std::nullopt;
  struct Cast : b2RayCastCallback {
    PhysicsWorld2D* self;
    bool triggers;
    std::optional<RaycastHit2D> best;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
      if (!triggers && f->IsSensor()) return -1;
      Collider2D* c = self->ColliderOf(f);
      if (!c) return -1;
      best = RaycastHit2D{c, WorldVec(p), WorldVec(n), fraction};
      return fraction;  // clip to the nearest
    }
  } cast;
  cast.self = this;
  cast.triggers = includeTriggers;
  world_.RayCast(&cast, WorldB2(from), WorldB2(to));
  return cast.best;
}

bool PhysicsWorld2D::AnySolidFixtureNear(const b2AABB& box) const {
  struct Query : b2QueryCallback {
    bool found = false;
    bool ReportFixture(b2Fixture* f) override {
      found = !f->IsSensor();
      return !found;  // the first solid one is enough
    }
  } q;
  world_.QueryAABB(&q, box);
  return q.found;
}

std::optional<RaycastHit2D> PhysicsWorld2D::ParticleHit(Vec2 from, Vec2 to, float radius) {
  Flush();
  Vec2 d = (to - from).Normalized();
  Vec2 side{-d.y * radius, d.x * radius};
  // Most particles fly in open air: one look at the broad phase around all three casts tells that no
  // solid shape is near, where the casts would each walk the tree to learn the same. The box is a
  // little larger than the casts' own, so anything they could hit is inside it.
  b2AABB box;
  box.lowerBound = b2Min(WorldB2(from), WorldB2(to));
  box.upperBound = b2Max(WorldB2(from), WorldB2(to));
  if (radius > 0)
    for (Vec2 o : {side, -side}) {
      box.lowerBound = b2Min(box.lowerBound, b2Min(WorldB2(from + o), WorldB2(to + o)));
      box.upperBound = b2Max(box.upperBound, b2Max(WorldB2(from + o), WorldB2(to + o)));
    }
  const float reach = std::max({std::fabs(box.lowerBound.x), std::fabs(box.lowerBound.y),
                                std::fabs(box.upperBound.x), std::fabs(box.upperBound.y)});
  const float margin = 0.01f + reach * 1e-4f;
  box.lowerBound -= b2Vec2(margin, margin);
  box.upperBound += b2Vec2(margin, margin);

  if (particleQueryDepth_ > 0) {
    // The shapes of a region around the particle, gathered once and kept for its neighbours; the
    // region holds the box, so every shape that touches the box is among them.
    const bool inside = castRegionValid_ && castRegion_.lowerBound.x <= box.lowerBound.x &&
                        castRegion_.lowerBound.y <= box.lowerBound.y &&
                        box.upperBound.x <= castRegion_.upperBound.x &&
                        box.upperBound.y <= castRegion_.upperBound.y;
    if (!inside) {
      constexpr float kRegionMargin = 2.0f;
      b2AABB region;
      region.lowerBound = box.lowerBound - b2Vec2(kRegionMargin, kRegionMargin);
      region.upperBound = box.upperBound + b2Vec2(kRegionMargin, kRegionMargin);
      GatherCastShapes(region);
    }
    // The casts of this particle lie inside its box: only the shapes whose own boxes touch it can be
    // hit (the broad phase's fatter boxes would let more through, to miss).
    nearShapes_.clear();
    for (const CastShape& s : castShapes_)
      if (b2TestOverlap(s.box, box)) nearShapes_.push_back(&s);
    if (nearShapes_.empty()) return std::nullopt;
    std::optional<RaycastHit2D> hit = RaycastAmongCastShapes(from, to);
    if (hit || radius <= 0) return hit;
    for (Vec2 o : {side, -side})
      if ((hit = RaycastAmongCastShapes(from + o, to + o))) return hit;
    return std::nullopt;
  }

  if (!AnySolidFixtureNear(box)) return std::nullopt;
  std::optional<RaycastHit2D> hit = Raycast(from, to, false);
  if (hit || radius <= 0) return hit;
  for (Vec2 o : {side, -side})
    if ((hit = Raycast(from + o, to + o, false))) return hit;
  return std::nullopt;
}

void PhysicsWorld2D::BeginParticleQueries() {
  if (particleQueryDepth_++ > 0) return;
  Flush();
  castRegionValid_ = false;
}

void PhysicsWorld2D::EndParticleQueries() {
  if (particleQueryDepth_ > 0 && --particleQueryDepth_ == 0) castRegionValid_ = false;
}

void PhysicsWorld2D::GatherCastShapes(const b2AABB& region) {
  castShapes_.clear();
  castRegion_ = region;
  castRegionValid_ = true;
  const b2BroadPhase& broadPhase = world_.GetContactManager().m_broadPhase;
  // The same walk b2World::QueryAABB makes, keeping each proxy with its child and the shape's own box
  // (which holds the shape where it now is).
  struct Gather {
    const b2BroadPhase* broadPhase;
    const PhysicsWorld2D* self;
    std::vector<CastShape>* out;
    bool QueryCallback(int32 proxyId) {
      const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
      if (!proxy->fixture->IsSensor())
        out->push_back({proxy->fixture, proxy->childIndex, proxy->aabb, self->ColliderOf(proxy->fixture)});
      return true;
    }
  } gather{&broadPhase, this, &castShapes_};
  broadPhase.Query(&gather, region);
}

std::optional<RaycastHit2D> PhysicsWorld2D::RaycastAmongCastShapes(Vec2 from, Vec2 to) {
  if ((to - from).SqrLength() < 1e-12f) return std::nullopt;
  b2RayCastInput input;
  input.p1 = WorldB2(from);
  input.p2 = WorldB2(to);
  input.maxFraction = 1;
  b2AABB segment;
  segment.lowerBound = b2Min(input.p1, input.p2);
  segment.upperBound = b2Max(input.p1, input.p2);
  // Box2D's cast reports the shapes in its tree's order, each clipped to the nearest so far, and keeps
  // the last: the nearest. Casting against every gathered shape finds the same one unless two lie
  // about equally near (which of them wins, and how Box2D rounds against its clipped reach, then
  // follows its tree): those casts go to Box2D itself.
  constexpr float kTie = 1e-5f;
  const CastShape* best = nullptr;
  b2RayCastOutput bestOut{};
  float runnerUp = 2;
  for (const CastShape* near : nearShapes_) {
    const CastShape& s = *near;
    if (!s.collider || !b2TestOverlap(s.box, segment)) continue;
    b2RayCastOutput out;
    if (!s.fixture->RayCast(&out, input, s.child)) continue;
    if (!best || out.fraction < bestOut.fraction) {
      if (best) runnerUp = bestOut.fraction;
      best = &s;
      bestOut = out;
    } else {
      runnerUp = std::min(runnerUp, out.fraction);
    }
  }
  if (!best) return std::nullopt;
  if (runnerUp <= bestOut.fraction + kTie) return Raycast(from, to, false);
  const float fraction = bestOut.fraction;
  const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;  // as Box2D's cast makes it
  return RaycastHit2D{best->collider, WorldVec(point), WorldVec(bestOut.normal), fraction};
}

std::optional<BodyPose2D> PhysicsWorld2D::InterpolatedPose(const GameObject& object, float alpha) const {
  for (const auto& comp : object.components()) {
    auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
    if (!rb || !rb->IsAlive() || !rb->body() || !rb->body()->IsEnabled() ||
        rb->bodyType() == RigidbodyType2D::Static)
      continue;
    Vec2 now = rb->position();
    float rot = rb->rotation();
    BodyPose2D pose;
    pose.position = Vec2::Lerp(rb->previousPosition(), now, alpha);
    pose.rotation = rb->previousRotation() + (rot - rb->previousRotation()) * alpha;
    return pose;
  }
  return std::nullopt;
}

void PhysicsWorld2D::ResetWorld() {
  // Each body's definition, in the order the old world listed them (newest first), so the new world
  // lists them alike.
  std::vector<std::pair<Rigidbody2D*, b2BodyDef>> kept;
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body();
    if (!b) continue;
    const b2BodyDef def = DefinitionOf(*b);
    kept.emplace_back(rb, def);
  }
  std::stable_sort(kept.begin(), kept.end(), [this](const auto& x, const auto& y) {
    return OrderInWorld(x.first->body()) < OrderInWorld(y.first->body());
  });
  for (Collider2D* c : colliderList_) c->ForgetBox2D();

  const b2Vec2 gravity = world_.GetGravity();
  const bool allowSleep = world_.GetAllowSleeping(), warm = world_.GetWarmStarting(),
             continuous = world_.GetContinuousPhysics(), subStepping = world_.GetSubStepping(),
             autoClear = world_.GetAutoClearForces();
  world_.SetContactListener(nullptr);
  std::destroy_at(&world_);  // frees every body, fixture and contact at once, without callbacks
  std::construct_at(&world_, gravity);
  world_.SetAllowSleeping(allowSleep);
  world_.SetWarmStarting(warm);
  world_.SetContinuousPhysics(continuous);
  world_.SetSubStepping(subStepping);
  world_.SetAutoClearForces(autoClear);
  world_.SetContactListener(listener_.get());

  // Created oldest first: Box2D puts each new body at the head of its list.
  for (auto it = kept.rbegin(); it != kept.rend(); ++it)
    it->first->ReplaceBody(world_.CreateBody(&it->second));
  // Buffered events and known overlaps stay: the new world reports lasting overlaps as begun again,
  // and the dispatch skips a begin it already delivered.
  anyDirty_ = true;
  Flush();
}

int PhysicsWorld2D::OrderInWorld(const b2Body* body) const {
  int i = 0;
  for (const b2Body* b = world_.GetBodyList(); b; b = b->GetNext(), ++i)
    if (b == body) return i;
  return i;
}

}  // namespace engine
