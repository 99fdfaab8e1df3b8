#include "engine/physics/TriggerSweep.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_time_of_impact.h>

#include <algorithm>

namespace engine {

namespace {

// The farthest any solid shape of the body reaches from its centre of mass.
float Reach(const b2Body& body) {
  const b2Vec2 centre = body.GetLocalCenter();
  b2Transform identity;
  identity.SetIdentity();
  float reach = 0;
  for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor()) continue;
    const b2Shape* shape = f->GetShape();
    for (int32 i = 0; i < shape->GetChildCount(); ++i) {
      b2AABB box;
      shape->ComputeAABB(&box, identity, i);
      for (b2Vec2 corner : {box.lowerBound, box.upperBound, b2Vec2(box.lowerBound.x, box.upperBound.y),
                            b2Vec2(box.upperBound.x, box.lowerBound.y)})
        reach = std::max(reach, (corner - centre).Length());
    }
  }
  return reach;
}

b2Sweep StandingSweep(const b2Body& body) {
  b2Sweep s;
  s.localCenter = body.GetLocalCenter();
  s.c0 = s.c = body.GetWorldCenter();
  s.a0 = s.a = body.GetAngle();
  s.alpha0 = 0;
  return s;
}

// Whether Box2D would ever make a contact of the two fixtures (its filter and body rules).
bool WouldMeet(b2World& world, b2Fixture* own, b2Fixture* sensor) {
  const b2Body* a = own->GetBody();
  const b2Body* b = sensor->GetBody();
  if (a->GetType() != b2_dynamicBody && b->GetType() != b2_dynamicBody) return false;
  for (const b2JointEdge* edge = b->GetJointList(); edge; edge = edge->next)
    if (edge->other == a && !edge->joint->GetCollideConnected()) return false;
  b2ContactFilter* filter = world.GetContactManager().m_contactFilter;
  return !filter || filter->ShouldCollide(own, sensor);
}

bool TouchesDuring(const b2Shape* a, int32 ia, const b2Sweep& sa, const b2Shape* b, int32 ib,
                   const b2Sweep& sb) {
  b2TOIInput in;
  in.proxyA.Set(a, ia);
  in.proxyB.Set(b, ib);
  // The time of impact stops three slops short of the shapes' radii; widen one shape by as much so
  // "touching" reaches exactly as far as b2TestOverlap, the test of Box2D's sensor contacts.
  in.proxyA.m_radius += 3.0f * b2_linearSlop;
  in.sweepA = sa;
  in.sweepB = sb;
  in.tMax = 1.0f;
  b2TOIOutput out;
  b2TimeOfImpact(&out, &in);
  switch (out.state) {
    case b2TOIOutput::e_overlapped:
    case b2TOIOutput::e_touching:
      return true;
    case b2TOIOutput::e_separated:
      return false;
    default:
      break;
  }
  // The root finder gave up (fast spin against a thin shape): test poses along the step instead.
  constexpr int kSamples = 32;
  for (int k = 0; k <= kSamples; ++k) {
    b2Transform xa, xb;
    const float t = static_cast<float>(k) / kSamples;
    sa.GetTransform(&xa, t);
    sb.GetTransform(&xb, t);
    if (b2TestOverlap(a, ia, b, ib, xa, xb)) return true;
  }
  return false;
}

}  // namespace

void SweepTriggers(b2World& world, b2Body& body, const BodyStart& start,
                   std::vector<SweptTriggerTouch>& touches) {
  touches.clear();
  b2Sweep path;
  path.localCenter = body.GetLocalCenter();
  path.c0 = b2Mul(b2Transform(start.position, b2Rot(start.angle)), path.localCenter);
  path.a0 = start.angle;
  path.c = body.GetWorldCenter();
  path.a = body.GetAngle();
  path.alpha0 = 0;

  // Candidates: sensors whose boxes meet the disc of the body's reach swept along its centre's path.
  const float reach = Reach(body) + b2_linearSlop;
  b2AABB area;
  area.lowerBound = b2Min(path.c0, path.c) - b2Vec2(reach, reach);
  area.upperBound = b2Max(path.c0, path.c) + b2Vec2(reach, reach);
  struct Query : b2QueryCallback {
    b2Body* self = nullptr;
    std::vector<b2Fixture*> sensors;
    bool ReportFixture(b2Fixture* f) override {
      if (f->IsSensor() && f->GetBody() != self &&
          std::find(sensors.begin(), sensors.end(), f) == sensors.end())
        sensors.push_back(f);
      return true;
    }
  } query;
  query.self = &body;
  world.QueryAABB(&query, area);
  if (query.sensors.empty()) return;

  const b2Transform end = body.GetTransform();
  for (b2Fixture* own = body.GetFixtureList(); own; own = own->GetNext()) {
    if (own->IsSensor()) continue;
    const b2Shape* ownShape = own->GetShape();
    for (b2Fixture* sensor : query.sensors) {
      if (!WouldMeet(world, own, sensor)) continue;
      const b2Shape* sensorShape = sensor->GetShape();
      const b2Body& sensorBody = *sensor->GetBody();
      const b2Sweep standing = StandingSweep(sensorBody);
      bool touched = false, inside = false;
      for (int32 i = 0; i < ownShape->GetChildCount() && !inside; ++i)
        for (int32 j = 0; j < sensorShape->GetChildCount() && !inside; ++j) {
          inside = b2TestOverlap(ownShape, i, sensorShape, j, end, sensorBody.GetTransform());
          touched = touched || inside || TouchesDuring(ownShape, i, path, sensorShape, j, standing);
        }
      if (touched) touches.push_back({own, sensor, inside});
    }
  }
}

}  // namespace engine
