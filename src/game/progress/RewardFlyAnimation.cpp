/*
 * Flies reward icons in two phases, both stepped by FixedUpdate: a bloom that eases towards a
 * random point, then a straight flight to _toPosition that ends by setting the counter bar's jump
 * flag. Stars and gems share the bloom through templates that use their same-named fields. A gem
 * may also carry cash, so its ways of ending lead to Land, which pays the counter once.
 */
#include "game/progress/RewardFlyAnimation.h"

#include "engine/ui/RectTransform.h"
#include "game/audio/HapticFeedback.h"

namespace capshot {

namespace {

constexpr float kScatter = 400.0f;  // canvas units around the start, in x and in y

engine::Vec3 MoveTowards(engine::Vec3 from, engine::Vec3 to, float maxStep) {
  const engine::Vec3 d = to - from;
  const float len = d.Length();
  // A distance of 30 with a step of 10 goes a third of the way; a distance of 8 lands on the
  // target exactly.
  return len <= maxStep || len == 0 ? to : from + d * (maxStep / len);
}

// The start of a flight: a random size, a random scatter point and time.
template <class Icon>
void StartBloom(Icon& icon, engine::RandomStream& r, float minScale, float maxScale) {
  icon.scale = r.Range(minScale, maxScale);
  icon.transform().SetLocalScale({icon.scale, icon.scale, 1});
  icon.bloomTime = r.Range(0.75f, 1.25f);
  const engine::Vec3 at = icon.transform().localPosition();
  icon.bloomCoordinate = at + engine::Vec3{r.Range(-kScatter, kScatter), r.Range(-kScatter, kScatter), 0};
  icon.bloom = true;
}

// One fixed step of the bloom: the icon eases towards its scatter point. True while it still blooms.
template <class Icon>
bool StepBloom(Icon& icon, float dt, engine::RandomStream& r) {
  engine::Transform& t = icon.transform();
  // Covers a share of what is left, so the icon slows as it nears the point: with dt 0.02 and a
  // draw of 7 it is 14%. The cap at 1 stops a long step from overshooting.
  const float k = std::min(1.0f, dt * static_cast<float>(r.RangeInt(6, 9)));
  t.SetLocalPosition(t.localPosition() + (icon.bloomCoordinate - t.localPosition()) * k);
  icon.bloomTime -= dt;
  // Time ends the bloom, not arrival. The step that ends it returns false, so the caller starts
  // the flight in that same step.
  if (icon.bloomTime > 0) return true;
  icon.bloom = false;
  return false;
}

bool IsNone(engine::Vec3 p) { return p.x == 0 && p.y == 0; }

}  // namespace

void LayOutNow(engine::Component& element) {
  auto* rt = element.GetComponent<engine::RectTransform>();
  if (!rt || rt->laidOut()) return;
  engine::Transform* parent = element.transform().parent();
  auto* parentRect = parent ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  // The layout moves the element to its anchor, so the world position is noted before and put back
  // after.
  const engine::Vec3 at = element.transform().position();
  rt->ApplyLayout(parentRect ? parentRect->rect() : engine::Rect{});
  element.transform().SetPosition(at);
}

// ---- StarFlyAnimation ----

engine::RandomStream& StarFlyAnimation::Draws() { return world().random().Stream("flights"); }

void StarFlyAnimation::Start() {
  LayOutNow(*this);
  StartBloom(*this, Draws(), 0.625f, 0.825f);
  started_ = true;
}

void StarFlyAnimation::FixedUpdate() {
  // Until Start has run, bloom is still false, and a step would skip the scatter and fly straight
  // off.
  if (!started_) return;
  const float dt = world().time().fixedDeltaTime;
  engine::Transform& t = transform();
  if (bloom) {
    if (StepBloom(*this, dt, Draws())) return;
    if (IsNone(_toPosition)) {
      gameObject().scene().Destroy(&gameObject());
      return;
    }
  }
  // A draw of 40 with dt 0.02 gives 0.02 * 40 * 100 = 80 canvas units.
  const float step = dt * static_cast<float>(Draws().RangeInt(30, 49)) * kCanvasUnitsPerSpeed;
  const engine::Vec3 p = MoveTowards(t.position(), _toPosition, step);
  t.SetPosition(p);
  // Height alone decides arrival. MoveTowards ends exactly on the target, so this is sure to hold
  // by then.
  if (p.y >= _toPosition.y) {
    if (starBar) starBar->jump = true;
    HapticFeedback::Generate(UIFeedbackType::ImpactMedium);
    gameObject().scene().Destroy(&gameObject());
  }
}

// ---- GemFlyAnimation ----

engine::RandomStream& GemFlyAnimation::Draws() { return world().random().Stream("flights"); }

void GemFlyAnimation::Start() {
  LayOutNow(*this);
  StartBloom(*this, Draws(), 0.65f, 0.85f);
  // Slower speeds are raised to 100, which at dt 0.02 makes steps of 60 to 100 units.
  speed = std::max(speed, kMinSpeed);
  started_ = true;
  StartTask(DestroyLater());
}

engine::Task GemFlyAnimation::DestroyLater() {
  co_await engine::Seconds(kLifeSeconds);
  Die();
}

void GemFlyAnimation::FixedUpdate() {
  if (!started_) return;
  const float dt = world().time().fixedDeltaTime;
  engine::Transform& t = transform();
  if (bloom) {
    if (StepBloom(*this, dt, Draws())) return;
    if (IsNone(_toPosition)) {
      Die();
      return;
    }
  }
  const float step = dt * Draws().Range(speed * 30, speed * 50);
  const engine::Vec3 p = MoveTowards(t.position(), _toPosition, step);
  t.SetPosition(p);
  if (p.y >= _toPosition.y) {
    if (gemBar) gemBar->jump = true;
    Die();
  }
}

void GemFlyAnimation::OnApplicationPause(bool paused) {
  // The player may never come back: what the icon carries lands now.
  if (paused) Die();
}

// Covers a gem destroyed by other code, which never passes through Die.
void GemFlyAnimation::OnDestroy() { Land(); }

// Die and OnDestroy both come here for the same gem; the flag lets only the first call release the
// cash. It is set even when there is no counter or nothing to carry.
void GemFlyAnimation::Land() {
  if (landed_) return;
  landed_ = true;
  if (counter && cash > 0) counter->Release(cash);
}

void GemFlyAnimation::Die() {
  Land();
  // The timer, a pause and the arrival can each call Die, so an object already destroyed is left
  // alone.
  if (gameObject().IsAlive()) gameObject().scene().Destroy(&gameObject());
}

}  // namespace capshot
