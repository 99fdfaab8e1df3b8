/*
 * Turns each collider's outline, offset and material into Box2D fixtures and keeps them in step
 * with the object they belong to. Setters only mark the collider dirty; the physics world's flush,
 * run before a step or query, calls Rebuild, which picks a body, has the subclass's MakeShapes lay
 * out shapes in that body's frame and creates the fixtures. Between rebuilds, each step uses
 * SyncOwnBody and RefreshMaterial to follow a moved static object or an edited material without
 * new fixtures. Fixtures carry the collider's handle instead of a pointer, so the world looks the
 * collider up for each event.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
Vec2 V(b2Vec2 v) { return {v.x, v.y}; }

// Box2D's hull builder gives up (and asserts) on fewer than three distinct points or no area.
bool UsablePolygon(const b2Vec2* points, int count) {
  if (count < 3 || count > b2_maxPolygonVertices) return false;
  // The same distance within which Box2D's own hull builder welds points, so corners it would
  // merge are not counted as distinct here.
  const float weld = 0.5f * b2_linearSlop;
  int distinct = 0;
  for (int i = 0; i < count; ++i) {
    bool unique = true;
    for (int j = 0; j < i; ++j)
      if (b2DistanceSquared(points[i], points[j]) < weld * weld) unique = false;
    distinct += unique;
  }
  if (distinct < 3) return false;
  float area = 0;
  // The cross products add up to twice the area, signed by winding: a unit square gives 2 or -2.
  // The absolute value below accepts mirrored outlines too.
  for (int i = 0; i < count; ++i) area += b2Cross(points[i], points[(i + 1) % count]);
  return std::fabs(area) * 0.5f > 1e-6f;
}

// Walks from the object up through its parents. A Rigidbody2D that is disabled or has no Box2D
// body is passed over, and the search goes on above it.
Rigidbody2D* BodyFor(GameObject& object) {
  for (GameObject* o = &object; o; o = o->parent())
    for (Rigidbody2D* rb : o->GetComponents<Rigidbody2D>())
      if (rb->isActiveAndEnabled() && rb->body()) return rb;
  return nullptr;
}
}  // namespace

Collider2D::~Collider2D() {
  // The world owns the bodies; by now OnDestroy has released ours.
}

PhysicsWorld2D* Collider2D::physics() const { return world().GetSystem<PhysicsWorld2D>(); }

void Collider2D::OnEnable() {
  PhysicsWorld2D* p = physics();
  if (!p) {
    Log(LogLevel::Error, "[Physics]", name() + ": no physics in this world");
    return;
  }
  // Registration lasts from the first enable until OnDestroy, so switching the collider off and on
  // keeps its handle.
  if (!registered_) {
    handle_ = p->Register(this);
    registered_ = true;
  }
  MarkDirty();
}

void Collider2D::OnDisable() {
  DestroyFixtures();
  dirty_ = false;
}

void Collider2D::OnDestroy() {
  // Fixtures go first: DestroyBody would free those on our own body and leave fixtures_ pointing
  // at dead memory.
  DestroyFixtures();
  PhysicsWorld2D* p = physics();
  if (p && ownBody_) p->box2d().DestroyBody(ownBody_);
  ownBody_ = nullptr;
  ownBodySynced_ = false;
  if (p && registered_) p->Unregister(this);
  registered_ = false;
}

// Passing null raises the world's dirty flag without queuing a rigidbody for new mass. Before
// registration only the local flag is set, and OnEnable marks the collider again.
void Collider2D::MarkDirty() {
  dirty_ = true;
  if (registered_)
    if (PhysicsWorld2D* p = physics()) p->MarkBodyDirty(nullptr);
}

void Collider2D::SetTrigger(bool on) {
  isTrigger_ = on;
  MarkDirty();
}

void Collider2D::SetOffset(Vec2 offset) {
  offset_ = offset;
  MarkDirty();
}

void Collider2D::SetSharedMaterial(PhysicsMaterialPtr material) {
  material_ = std::move(material);
  MarkDirty();
}

void Collider2D::DestroyFixtures() {
  if (fixtures_.empty()) return;
  // Rebuild puts all fixtures of a collider on one body, so the first one speaks for them all.
  b2Body* body = fixtures_.front()->GetBody();
  // Bodies resting on this shape would sleep on in mid-air: wake them.
  Rigidbody2D::WakeTouching(*body);
  for (b2Fixture* f : fixtures_) body->DestroyFixture(f);
  fixtures_.clear();
  // Losing shapes changes the mass, so the rigidbody is queued for ApplyMass, unless it no longer
  // holds the body these fixtures were on.
  if (attached_ && attached_->body() == body)
    if (PhysicsWorld2D* p = physics()) p->MarkBodyDirty(attached_);
  attached_ = nullptr;
}

// Makes no Box2D calls, since the old world frees everything itself. With the list empty, the
// DestroyFixtures call in the next Rebuild returns at once and touches no freed fixture.
void Collider2D::ForgetBox2D() {
  fixtures_.clear();
  ownBody_ = nullptr;
  ownBodySynced_ = false;
  attached_ = nullptr;
  dirty_ = true;
}

void Collider2D::Rebuild() {
  // Cleared before the early return, so a disabled collider is not retried at each flush; OnEnable
  // marks it again.
  dirty_ = false;
  DestroyFixtures();
  PhysicsWorld2D* p = physics();
  if (!p || !isActiveAndEnabled()) return;

  Rigidbody2D* rb = BodyFor(gameObject());
  b2Body* body = nullptr;
  if (rb) {
    // The shapes are laid out from the transform: a body that is not where its transform is (moved
    // while not simulated, or teleported before the next step) must be put there first, or every
    // fixture lands offset by the difference.
    {
      const Vec2 p = rb->transform().position().xy();
      const float r = rb->transform().rotationZ();
      // The angle gets a tolerance because converting between radians and degrees rounds.
      if (rb->body() &&
          (V(rb->body()->GetPosition()) != p || std::fabs(rb->body()->GetAngle() * kRad2Deg - r) > 1e-4f))
        rb->SyncFromTransform();
    }
    body = rb->body();
    // A rigidbody has taken over, so the static body is dropped. Its fixtures were already
    // destroyed above.
    if (ownBody_) {
      p->box2d().DestroyBody(ownBody_);
      ownBody_ = nullptr;
      ownBodySynced_ = false;
    }
  } else {
    if (!ownBody_) {
      b2BodyDef def;
      def.type = b2_staticBody;
      Vec3 pos = transform().position();
      def.position = {pos.x, pos.y};
      def.angle = transform().rotationZ() * kDeg2Rad;
      ownBody_ = p->box2d().CreateBody(&def);
      ownBodySynced_ = false;
    }
    body = ownBody_;
  }
  attached_ = rb;

  const Vec2 bodyPos = V(body->GetPosition());
  const float bodyAngle = body->GetAngle() * kRad2Deg;
  const Transform& t = transform();
  // Goes from local space to world space, then undoes the body's pose. With the body at (3, 0)
  // turned by 90 degrees, world point (3, 2) is (0, 2) away from it and becomes (2, 0) in its
  // frame.
  auto toBody = [&](Vec2 local) { return Rotate(t.TransformPoint(local + offset_) - bodyPos, -bodyAngle); };
  // Mirrored objects have negative scale; the absolute value keeps a circle's radius from turning
  // negative.
  Vec3 s = t.lossyScale();
  std::vector<b2Shape*> shapes;
  MakeShapes(toBody, {std::fabs(s.x), std::fabs(s.y)}, shapes);

  b2FixtureDef def;
  def.density = 1.0f;
  def.friction = material_ ? material_->friction() : 0.4f;
  def.restitution = material_ ? material_->bounciness() : 0.0f;
  def.isSensor = isTrigger_;
  def.userData.pointer = handle_;
  for (b2Shape* shape : shapes) {
    // CreateFixture clones the shape, so ours is freed at the end of each turn.
    std::unique_ptr<b2Shape> owned(shape);
    def.shape = shape;
    fixtures_.push_back(body->CreateFixture(&def));
  }
  // Material versions start at 1, so 0 stands for having none.
  materialVersion_ = material_ ? material_->version() : 0;
  // Flush applies mass after its loop over the colliders, so a compound body is weighed once its
  // dirty shapes are in place.
  if (rb) p->MarkBodyDirty(rb);
}

void Collider2D::RefreshMaterial() {
  // The version counter lets each collider notice a change by itself; the material keeps no list
  // of its users.
  if (!material_ || material_->version() == materialVersion_) return;
  materialVersion_ = material_->version();
  for (b2Fixture* f : fixtures_) {
    f->SetFriction(material_->friction());
    f->SetRestitution(material_->bounciness());
  }
}

void Collider2D::SyncOwnBody() {
  if (!ownBody_) return;
  // Nothing moved this object or an ancestor since the last sync: the body is where it should be.
  const std::uint64_t version = transform().poseVersion();
  // The flag is needed beside the version: a body not yet synced must not pass just because the
  // stored number happens to match.
  if (ownBodySynced_ && version == syncedPoseVersion_) return;
  ownBodySynced_ = true;
  syncedPoseVersion_ = version;
  Vec3 p = transform().position();
  float a = transform().rotationZ() * kDeg2Rad;
  b2Vec2 cur = ownBody_->GetPosition();
  if (cur.x != p.x || cur.y != p.y || ownBody_->GetAngle() != a) ownBody_->SetTransform({p.x, p.y}, a);
}

// Tests the fixtures as they stand, without a flush, so a change made since the last rebuild is
// not seen. The world's OverlapPoint does flush.
bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint(B(worldPoint))) return true;
  return false;
}

// ---- Box ----

void BoxCollider2D::SetSize(Vec2 size) {
  size_ = size;
  MarkDirty();
}

void BoxCollider2D::MakeShapes(const std::function<Vec2(Vec2)>& toBody, Vec2,
                               std::vector<b2Shape*>& out) const {
  const Vec2 h = size_ * 0.5f;
  b2Vec2 corners[4] = {B(toBody({-h.x, -h.y})), B(toBody({h.x, -h.y})), B(toBody({h.x, h.y})),
                       B(toBody({-h.x, h.y}))};
  // A box flattened by zero size or scale yields no shape, which leaves the collider without
  // fixtures.
  if (!UsablePolygon(corners, 4)) return;
  auto* shape = new b2PolygonShape();
  shape->Set(corners, 4);
  out.push_back(shape);
}

// ---- Circle ----

void CircleCollider2D::SetRadius(float r) {
  radius_ = r;
  MarkDirty();
}

void CircleCollider2D::MakeShapes(const std::function<Vec2(Vec2)>& toBody, Vec2 scale,
                                  std::vector<b2Shape*>& out) const {
  auto* shape = new b2CircleShape();
  shape->m_p = B(toBody({0, 0}));
  // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 at scale (2, 3) gives
  // 1.5. The floor keeps the radius above zero.
  shape->m_radius = std::max(0.001f, radius_ * std::max(scale.x, scale.y));
  out.push_back(shape);
}

// ---- Polygon ----

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  MarkDirty();
}

namespace {

using Pieces = std::vector<std::vector<Vec2>>;

// Splitting an outline is a pure function of its corners, and every level builds the same few
// outlines again, so the pieces are kept by the corners' exact bits.
std::shared_ptr<const Pieces> CachedConvexPieces(const std::vector<Vec2>& points) {
  constexpr size_t kMaxOutlines = 512;
  static std::mutex mutex;
  static std::unordered_map<std::string, std::shared_ptr<const Pieces>> cache;
  // Corners are keyed in local space, before any transform, so copies of one outline at different
  // places and scales share an entry.
  std::string key(points.size() * sizeof(Vec2), '\0');
  if (!points.empty()) std::memcpy(key.data(), points.data(), key.size());
  std::lock_guard<std::mutex> lock(mutex);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // Clearing the whole cache is harmless to callers still reading: their shared_ptr keeps the
  // pieces alive.
  if (cache.size() >= kMaxOutlines) cache.clear();
  auto pieces = std::make_shared<const Pieces>(ConvexPieces(points, b2_maxPolygonVertices));
  cache.emplace(std::move(key), pieces);
  return pieces;
}

}  // namespace

void PolygonCollider2D::MakeShapes(const std::function<Vec2(Vec2)>& toBody, Vec2,
                                   std::vector<b2Shape*>& out) const {
  const std::shared_ptr<const Pieces> pieces = CachedConvexPieces(points_);
  std::vector<b2Vec2> mapped;
  for (const auto& piece : *pieces) {
    mapped.clear();
    for (Vec2 p : piece) mapped.push_back(B(toBody(p)));
    // A piece may collapse once scaled; only that piece is skipped.
    if (!UsablePolygon(mapped.data(), static_cast<int>(mapped.size()))) continue;
    auto* shape = new b2PolygonShape();
    shape->Set(mapped.data(), static_cast<int32>(mapped.size()));
    out.push_back(shape);
  }
}

namespace {

float SignedArea(const std::vector<Vec2>& poly) {
  float a = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2& p = poly[i];
    const Vec2& q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a * 0.5f;
}

// Expects counter-clockwise order. The small negative tolerance lets straight corners pass as
// convex.
bool IsConvex(const std::vector<Vec2>& poly) {
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = poly[i], b = poly[(i + 1) % n], c = poly[(i + 2) % n];
    if (Vec2::Cross(b - a, c - b) < -1e-7f) return false;
  }
  return true;
}

// For a counter-clockwise triangle. Points on an edge count as inside, so a corner touching a
// candidate ear blocks it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  float d1 = Vec2::Cross(b - a, p - a), d2 = Vec2::Cross(c - b, p - b), d3 = Vec2::Cross(a - c, p - c);
  return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

}  // namespace

std::vector<std::vector<Vec2>> ConvexPieces(std::vector<Vec2> polygon, size_t maxVertices) {
  std::vector<std::vector<Vec2>> pieces;
  if (polygon.size() < 3) return pieces;
  // The convexity and ear tests below rely on counter-clockwise order.
  if (SignedArea(polygon) < 0) std::reverse(polygon.begin(), polygon.end());
  if (polygon.size() <= maxVertices && IsConvex(polygon)) {
    pieces.push_back(polygon);
    return pieces;
  }
  // Ear clipping into triangles.
  std::vector<Vec2> rest = polygon;
  std::vector<std::vector<Vec2>> triangles;
  // Each pass clips one corner or stops, so n corners need at most n - 3 passes; the guard is a
  // plain upper bound.
  size_t guard = 0;
  while (rest.size() > 3 && guard++ < 10000) {
    bool clipped = false;
    for (size_t i = 0; i < rest.size(); ++i) {
      Vec2 a = rest[(i + rest.size() - 1) % rest.size()], b = rest[i], c = rest[(i + 1) % rest.size()];
      if (Vec2::Cross(b - a, c - b) <= 1e-7f) continue;  // reflex or flat corner
      bool blocked = false;
      // Corners are compared by value, so a repeated point equal to one of the ear's own corners
      // does not block it.
      for (const Vec2& p : rest)
        if (!(p == a) && !(p == b) && !(p == c) && InTriangle(p, a, b, c)) {
          blocked = true;
          break;
        }
      if (blocked) continue;
      triangles.push_back({a, b, c});
      // The scan restarts after a clip, because the indices have shifted and both neighbours have
      // new angles.
      rest.erase(rest.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon: keep what was found
  }
  if (rest.size() == 3) triangles.push_back(rest);
  // Merge neighbouring pieces while the result stays convex and small enough.
  pieces = triangles;
  bool merged = true;
  // Each merge removes one piece and starts the search afresh, so the loop must end.
  while (merged) {
    merged = false;
    for (size_t i = 0; i < pieces.size() && !merged; ++i)
      for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
        const auto& A = pieces[i];
        const auto& Bp = pieces[j];
        for (size_t ai = 0; ai < A.size() && !merged; ++ai) {
          Vec2 a0 = A[ai], a1 = A[(ai + 1) % A.size()];
          for (size_t bi = 0; bi < Bp.size(); ++bi) {
            // Both pieces run counter-clockwise, so a shared edge appears in opposite directions:
            // a0 to a1 in one, a1 to a0 in the other.
            if (!(Bp[bi] == a1) || !(Bp[(bi + 1) % Bp.size()] == a0)) continue;
            std::vector<Vec2> joined;
            // Takes all of A starting at a1, then Bp without the two shared corners. For A = (3,
            // 0, 1) and Bp = (1, 2, 3), sharing the edge between 1 and 3, the result is (3, 0, 1,
            // 2).
            for (size_t k = 0; k < A.size(); ++k) joined.push_back(A[(ai + 1 + k) % A.size()]);
            for (size_t k = 2; k < Bp.size(); ++k) joined.push_back(Bp[(bi + k) % Bp.size()]);
            if (joined.size() <= maxVertices && IsConvex(joined)) {
              pieces[i] = joined;
              // Erasing at j leaves i valid because j is larger, but Bp must not be used after
              // this; the merged flag ends the loops.
              pieces.erase(pieces.begin() + static_cast<long>(j));
              merged = true;
            }
            break;
          }
        }
      }
  }
  return pieces;
}

}  // namespace engine
