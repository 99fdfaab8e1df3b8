/*
 * Queues answers for a social SDK and has a persistent scene object deliver them. Post stamps each
 * action with a due time and makes sure a dispatcher exists; DeliverDueAnswers later hands the
 * queue the current time and this object's life.
 */
#include "platform/social/SocialSdkBase.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "platform/social/SocialDispatcher.h"

namespace platform {

SocialSdkBase::SocialSdkBase() : world_(engine::World::CurrentOrNull()) {}

SocialSdkBase::~SocialSdkBase() {
  // Cleared before anything else, because callbacks wrapped by Guarded share this token and can
  // outlive the object.
  life_->alive = false;
  if (dispatcher_ && dispatcherLife_ && dispatcherLife_->alive) {
    dispatcher_->Detach();
    dispatcher_->gameObject().scene().Destroy(&dispatcher_->gameObject());
  }
}

std::function<void()> SocialSdkBase::Guarded(std::function<void()> action) const {
  return PostedCallbacks::Guarded(life_, std::move(action));
}

double SocialSdkBase::Now() const { return world_ ? world_->time().unscaledTime : 0.0; }

void SocialSdkBase::EnsureDispatcher() {
  // The pointer alone proves nothing, since the scene owns the dispatcher; its life token tells
  // whether it still exists.
  if (dispatcher_ && dispatcherLife_ && dispatcherLife_->alive) return;
  dispatcher_ = nullptr;
  if (!world_) return;
  engine::GameObject* host = world_->scene().CreateObject("SocialSdkAnswers");
  host->MarkPersistent();
  dispatcher_ = host->AddComponent<SocialDispatcher>(this);
  dispatcherLife_ = dispatcher_->life();
}

void SocialSdkBase::DispatcherGone(SocialDispatcher* dispatcher) {
  if (dispatcher_ == dispatcher) dispatcher_ = nullptr;
}

void SocialSdkBase::Post(std::function<void()> action, double delaySeconds) {
  // A negative delay counts as zero; at time 10 a delay of 2 falls due at 12.
  answers_.Post(Now() + std::max(0.0, delaySeconds), std::move(action));
  EnsureDispatcher();
}

void SocialSdkBase::DeliverDueAnswers() { answers_.DeliverDue(Now(), life_); }

}  // namespace platform
