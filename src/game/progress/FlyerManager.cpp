/*
 * Splits a payout over pooled flyers that cross a canvas and credit the gem counter as they land.
 * SpawnAt records a job, SpawnTask hands one share a frame to a flyer from Take, and the flyer's
 * callback lands the share and returns the flyer to the idle list. A share counts as handed out
 * before its flyer starts, so a job's remainder is exactly what no flyer carries yet. On a pause
 * or when disabled, the manager lands those remainders, while flyers cut short report their own
 * shares.
 */
#include "game/progress/FlyerManager.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "game/core/Logger.h"
#include "game/progress/CurrencyCounter.h"
#include "game/progress/RewardFlyAnimation.h"

namespace capshot {

// ---- AutoFlyItem ----

void AutoFlyItem::Fly(engine::Vec2 fromPos, engine::Vec2 toPos, unsigned cost, Done done) {
  // A flight cut short by a new one still delivers what it carried.
  Arrive();
  from = fromPos;
  to = toPos;
  cash = cost;
  callbackDone = std::move(done);
  flying_ = true;
  Place(from);
  // An inactive flyer only records the flight, and OnEnable starts the task later. SpawnTask
  // relies on this: it calls Fly first and activates the flyer afterwards.
  if (gameObject().activeInHierarchy()) {
    taskRunning_ = true;
    task_ = StartTask(Flight());
  }
}

void AutoFlyItem::OnEnable() {
  if (flying_ && !taskRunning_) {
    taskRunning_ = true;
    task_ = StartTask(Flight());
  }
}

void AutoFlyItem::OnDisable() { Arrive(); }

void AutoFlyItem::OnApplicationPause(bool paused) {
  if (paused) Arrive();
}

void AutoFlyItem::Place(engine::Vec2 p) {
  LayOutNow(*this);
  transform().SetPosition({p.x, p.y, 0});
}

// Flies two legs: a third of timer to a random nearby point, slowing down, then two thirds to the
// target, speeding up. With a timer of 1.5 they take 0.5 and 1 second.
engine::Task AutoFlyItem::Flight() {
  engine::RandomStream& r = world().random().Stream("flights");
  const engine::Vec2 offset{r.Range(-randomDistance, randomDistance),
                            r.Range(-randomDistance, randomDistance)};
  const engine::Vec2 start = from;
  const engine::Vec2 scattered = from + offset;
  const float scatterSeconds = timer / 3;
  const float flySeconds = timer * 2 / 3;
  engine::Vec2 at = start;
  for (float t = 0; t < scatterSeconds;) {
    co_await engine::NextFrame();
    t += world().time().deltaTime;
    at = start + (scattered - start) * EaseOut(std::min(1.0f, t / scatterSeconds));
    Place(at);
  }
  // The second leg starts where the first really ended; with a timer of 0 the scatter loop never
  // runs and this is still the start.
  const engine::Vec2 reached = at;
  for (float t = 0; t < flySeconds;) {
    co_await engine::NextFrame();
    t += world().time().deltaTime;
    Place(reached + (to - reached) * EaseIn(std::min(1.0f, t / flySeconds)));
  }
  Place(to);
  // Cleared before Arrive, which would otherwise stop the very task it is called from.
  taskRunning_ = false;
  Arrive();
}

void AutoFlyItem::Arrive() {
  if (!flying_) return;
  // Cleared before the callback runs, because the callback hides the flyer and OnDisable then
  // calls Arrive again. That second call returns at once, so the share is reported only once.
  flying_ = false;
  if (taskRunning_) {
    taskRunning_ = false;
    StopTask(task_);
  }
  Done done = std::exchange(callbackDone, Done{});
  if (done) done(cash, this);
}

// ---- FlyerManager ----

void FlyerManager::Start() { BuildPool(); }

void FlyerManager::BuildPool() {
  if (poolBuilt_ || !flyerTemplate) return;
  poolBuilt_ = true;
  for (int i = 0; i < kPoolSize; ++i) {
    engine::GameObject* o = world().Instantiate(flyerTemplate, &gameObject());
    auto* item = o ? o->GetComponent<AutoFlyItem>() : nullptr;
    if (!item) continue;
    o->SetActive(false);
    idle_.push_back(item);
  }
}

AutoFlyItem* FlyerManager::Take() {
  BuildPool();
  while (!idle_.empty()) {
    engine::Ref<AutoFlyItem> item = idle_.back();
    idle_.pop_back();
    if (!item) continue;
    busy_.push_back(item);
    return item.get();
  }
  // More flights overlap than the pool holds: it grows by one.
  if (!flyerTemplate) return nullptr;
  engine::GameObject* o = world().Instantiate(flyerTemplate, &gameObject());
  auto* item = o ? o->GetComponent<AutoFlyItem>() : nullptr;
  if (!item) return nullptr;
  o->SetActive(false);
  busy_.push_back(item);
  return item;
}

engine::Vec2 FlyerManager::Size() const {
  if (canvasRect && canvasRect->laidOut()) return canvasRect->size();
  return {1080, 1920};
}

engine::Vec2 FlyerManager::CanvasToViewport(engine::Vec2 p) const {
  const engine::Vec2 size = Size();
  return {(p.x + size.x / 2) / size.x, (p.y + size.y / 2) / size.y};
}

void FlyerManager::SpawnAt(engine::Vec2 viewportPos, unsigned totalCash) {
  SpawnAt(viewportPos, totalCash, CashHUD);
}

void FlyerManager::SpawnAt(engine::Vec2 viewportPos, unsigned totalCash, engine::GameObject* hud) {
  const engine::Vec2 size = Size();
  Job job;
  job.id = nextJob_++;
  // Turns 0..1 into canvas units with the centre at 0: on a width of 1080, x 0.75 gives 810 - 540
  // = 270. CanvasToViewport does the reverse.
  job.from = {viewportPos.x * size.x - size.x / 2, viewportPos.y * size.y - size.y / 2};
  // The counter is a UI element: its world position is already a canvas point.
  job.to = hud ? hud->transform().position().xy() : engine::Vec2{};
  job.total = totalCash;
  job.counter = hud ? hud->GetComponent<GemAmount>() : nullptr;
  // No flyer to share it out: the whole amount lands at once.
  if (totalFlyer <= 0 || totalCash == 0 || !gameObject().activeInHierarchy()) {
    Land(job.counter, totalCash);
    return;
  }
  job.flyersLeft = totalFlyer;
  jobs_.push_back(job);
  StartTask(SpawnTask(job.id));
}

FlyerManager::Job* FlyerManager::FindJob(int id) {
  for (Job& j : jobs_)
    if (j.id == id) return &j;
  return nullptr;
}

engine::Task FlyerManager::SpawnTask(int jobId) {
  const unsigned share = FindJob(jobId)->total / static_cast<unsigned>(totalFlyer);
  while (Job* job = FindJob(jobId)) {
    const bool last = job->flyersLeft == 1;
    // The last flyer also takes what the integer division left over: 103 over 5 flyers gives four
    // shares of 20 and one of 23.
    const unsigned cash = last ? job->total - job->handedOut : share;
    job->handedOut += cash;
    --job->flyersLeft;
    // Copied out because job points into jobs_, and the erase below or a SpawnAt that grows the
    // vector would leave it dangling. For the same reason the loop looks the job up again each
    // frame.
    const engine::Vec2 from = job->from, to = job->to;
    engine::Ref<GemAmount> counter = job->counter;
    if (last)
      jobs_.erase(std::find_if(jobs_.begin(), jobs_.end(), [jobId](const Job& j) { return j.id == jobId; }));
    if (AutoFlyItem* item = Take()) {
      // The callback may run after the manager is gone, so the share lands through the static
      // Land; only the return to the pool needs self.
      engine::Ref<FlyerManager> self(this);
      item->Fly(from, to, cash, [self, counter](unsigned carried, AutoFlyItem* flyer) {
        Land(counter, carried);
        if (self) self->OnReachDestination(carried, flyer);
      });
      item->gameObject().SetActive(true);
    } else {
      Land(counter, cash);
    }
    if (last) co_return;
    co_await engine::NextFrame();
  }
}

void FlyerManager::OnReachDestination(unsigned /*cash*/, AutoFlyItem* item) {
  if (!item) return;
  auto it = std::find_if(busy_.begin(), busy_.end(), [item](const auto& r) { return r.get() == item; });
  // A flyer not listed as busy is ignored, so it cannot enter the idle list twice.
  if (it == busy_.end()) return;
  busy_.erase(it);
  idle_.push_back(item);
  item->gameObject().SetActive(false);
}

void FlyerManager::Land(const engine::Ref<GemAmount>& counter, unsigned cash) {
  if (counter && cash > 0) counter->Release(static_cast<int>(cash));
}

unsigned FlyerManager::Unspawned() const {
  unsigned n = 0;
  for (const Job& j : jobs_) n += j.total - j.handedOut;
  return n;
}

void FlyerManager::LandUnspawned() {
  // The list is emptied before anything lands, so a running SpawnTask finds its job gone and ends
  // without paying again. With 100 in total and 40 handed out, 60 lands here.
  std::vector<Job> jobs = std::exchange(jobs_, {});
  for (const Job& j : jobs) Land(j.counter, j.total - j.handedOut);
}

void FlyerManager::OnApplicationPause(bool paused) {
  // The flyers land by themselves; what was not handed out yet lands with them.
  if (paused) LandUnspawned();
}

void FlyerManager::OnDisable() { LandUnspawned(); }

}  // namespace capshot
