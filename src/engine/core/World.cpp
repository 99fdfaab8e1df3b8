/*
 * Owns one game's state and drives it frame by frame. RunFrame advances the clock, runs as many
 * fixed steps as the accumulated time allows, then updates the scene, tasks, tweens and systems in
 * a set order. The current world is a per-thread pointer: construction and RunFrame set it, and
 * the wait clock for tasks reads through it. Singletons sit in a vector indexed by TypeSlots
 * number, and teardown follows an explicit order rather than member order.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/tasks/Awaitables.h"

namespace engine {

namespace {
// Per thread: a world may run on a thread of its own (the editor's level check) beside the game's.
thread_local World* g_current = nullptr;

// Tasks' waits count on the clock of the world current when they begin.
const Time& CurrentWorldTime() {
  // Gives callers a valid default clock to refer to when this thread has no current world.
  static const Time kNoWorld;
  return g_current ? g_current->time() : kNoWorld;
}
}  // namespace

World::World() : previous_(g_current) {
  // Set before the scene is built, so World::Current() already answers with this world during the
  // rest of construction.
  g_current = this;
  scene_ = std::make_unique<Scene>(*this);
  // The scheduler is given time_, which is declared after tasks_; creating it in the body means
  // every member has been constructed by then.
  tasks_ = std::make_unique<TaskScheduler>(time_);
  tweens_ = std::make_unique<SceneTweens>();
  SetWaitClock(&CurrentWorldTime);
}

World::~World() {
  // Components go first, while the systems they registered with still exist.
  for (GameObject* root : scene_->Roots()) scene_->Destroy(root);
  // Destroy is followed by an explicit flush because no further frame will run to do it.
  scene_->FlushDestroyed();
  tasks_->Clear();
  tweens_->KillAll();
  componentSingletons_.clear();
  plainSingletonIndex_.clear();
  plainSingletons_.clear();
  while (!systems_.empty()) systems_.pop_back();
  // Reset by hand so the scene goes before the tasks_ and tweens_ objects; reverse member order
  // would destroy those two first.
  scene_.reset();
  // If another world has become current since, it stays current.
  if (g_current == this) g_current = previous_;
}

World& World::Current() { return *g_current; }
World* World::CurrentOrNull() { return g_current; }

void World::RunFrame(double realDeltaSeconds) {
  // Remembered so that a frame run from inside another world's frame hands control back to that
  // world at the end.
  World* outer = g_current;
  g_current = this;

  time_.inFrame = true;
  // A negative delta counts as zero, so unscaled time never runs backwards.
  const float real = static_cast<float>(std::max(0.0, realDeltaSeconds));
  time_.unscaledDeltaTime = real;
  time_.deltaTime = real * time_.timeScale;
  time_.unscaledTime += real;
  time_.time += time_.deltaTime;

  for (auto& s : systems_) s->OnFrameBegin();
  scene_->RunStarts();

  // Scaled time feeds the fixed steps, so a timeScale of 0 adds none.
  accumulator_ += time_.deltaTime;
  int steps = 0;
  const float frameDelta = time_.deltaTime;
  while (accumulator_ >= time_.fixedDeltaTime && steps < Time::kMaxFixedStepsPerFrame) {
    time_.inFixedStep = true;
    // During a step deltaTime reads as the fixed step; the frame's own value is kept in frameDelta
    // and put back after the loop.
    time_.deltaTime = time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    ++time_.fixedStepCount;
    scene_->RunFixedUpdate();
    tasks_->ResumeFixedStep();
    for (auto& s : systems_) s->OnFixedStep(time_.fixedDeltaTime);
    time_.inFixedStep = false;
    accumulator_ -= time_.fixedDeltaTime;
    ++steps;
    // Called again after each step, so starts that became due in it need not wait for the next
    // frame.
    scene_->RunStarts();
  }
  // A long stall does not turn into a burst of catch-up steps.
  if (steps == Time::kMaxFixedStepsPerFrame)
    accumulator_ = std::min<double>(accumulator_, time_.fixedDeltaTime);
  time_.deltaTime = frameDelta;
  // The fraction of a step left over, for rendering between steps. With a 0.02 s step and an empty
  // accumulator, a 0.05 s frame runs two steps, keeps 0.01 s and gives 0.5.
  interpolation_ = time_.fixedDeltaTime > 0 ? static_cast<float>(accumulator_ / time_.fixedDeltaTime) : 0;

  scene_->RunUpdate();
  tasks_->ResumeFrame();
  tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);
  scene_->RunLateUpdate();
  for (auto& s : systems_) s->OnRender(interpolation_);
  tasks_->ResumeEndOfFrame();
  // Flushed after rendering and end-of-frame tasks, but before the systems' OnFrameEnd.
  scene_->FlushDestroyed();
  for (auto& s : systems_) s->OnFrameEnd();
  ++time_.frameCount;
  time_.inFrame = false;

  // With no outer world, this one stays current between frames.
  g_current = outer ? outer : this;
}

void World::RestartFixedStepPhase() {
  // Only the leftover time is dropped; fixedTime and fixedStepCount keep their values.
  accumulator_ = 0;
  interpolation_ = 0;
}

void World::RunFrames(int frames, double frameSeconds) {
  for (int i = 0; i < frames; ++i) RunFrame(frameSeconds);
}

void World::RunSeconds(double seconds, double frameSeconds) {
  // Rounds to the nearest whole frame: 0.1 s at 1/60 s gives 6 frames, while 0.005 s gives none.
  const auto frames = static_cast<int>(std::lround(std::max(0.0, seconds / frameSeconds)));
  RunFrames(frames, frameSeconds);
}

bool World::RunUntil(const std::function<bool()>& pred, double maxSeconds, double frameSeconds) {
  double spent = 0;
  while (!pred()) {
    // The condition is tested before the time limit, so success on the last frame still counts. A
    // limit of 0.05 s with 0.02 s frames runs up to three frames, as the limit is checked only
    // between them.
    if (spent >= maxSeconds) return false;
    RunFrame(frameSeconds);
    spent += frameSeconds;
  }
  return true;
}

void World::SendPause(bool paused) { scene_->BroadcastPause(paused); }
void World::SendFocus(bool focused) { scene_->BroadcastFocus(focused); }

void World::SendQuit() {
  // Set before the broadcast so that handlers already see IsQuitting() as true.
  quitting_ = true;
  scene_->BroadcastQuit();
}

GameObject* World::Instantiate(const Template& tmpl, GameObject* parent, Vec3 position, float rotationZ) {
  if (!tmpl) {
    Log(LogLevel::Error, "[Scene]", "no template named \"" + tmpl.name + "\"");
    return nullptr;
  }
  scene_->BeginConstruction();
  GameObject* root = nullptr;
  try {
    root = tmpl.build(*scene_, parent);
  } catch (const std::exception& e) {
    Log(LogLevel::Error, "[Scene]", "template \"" + tmpl.name + "\" failed: " + e.what());
  }
  if (root) {
    // Placed before EndConstruction, so whatever that call triggers finds the root at its final
    // position and rotation.
    root->transform().SetPosition(position);
    root->transform().SetRotationZ(rotationZ);
  }
  scene_->EndConstruction();
  // The root may already have been destroyed by now; callers then get null, as they do for a
  // failed build.
  return root && root->IsAlive() ? root : nullptr;
}

GameObject* World::Instantiate(const std::string& templateName, GameObject* parent, Vec3 position,
                               float rotationZ) {
  return Instantiate(templates_.Get(templateName), parent, position, rotationZ);
}

Component* World::FindComponentSingleton(std::type_index type) const {
  return ComponentSingletonAt(TypeSlots::Of(type));
}

void World::SetComponentSingleton(std::type_index type, Component* instance) {
  const std::size_t slot = TypeSlots::Of(type);
  if (slot >= componentSingletons_.size()) {
    // Clearing a slot that was never filled needs no growth. Otherwise the vector grows to reach
    // the slot, and the gaps hold empty references that look up as null.
    if (!instance) return;
    componentSingletons_.resize(slot + 1);
  }
  componentSingletons_[slot] = instance ? Ref<Component>(instance) : Ref<Component>();
}

void World::ClearComponentSingletons() { componentSingletons_.clear(); }

}  // namespace engine
