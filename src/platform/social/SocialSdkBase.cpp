#include "platform/social/SocialSdkBase.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "platform/social/SocialDispatcher.h"

namespace platform {

namespace {
constexpr const char* kSocialSdkBaseTag = "[SocialSdk]";
}

SocialSdkBase::SocialSdkBase() : world_(engine::World::CurrentOrNull()) {}

SocialSdkBase::~SocialSdkBase() {
  life_->alive = false;
  if (dispatcher_ && dispatcherLife_ && dispatcherLife_->alive) {
    dispatcher_->Detach();
    dispatcher_->gameObject().scene().Destroy(&dispatcher_->gameObject());
  }
}

std::function<void()> SocialSdkBase::Guarded(std::function<void()> action) const {
  return [life = engine::LifeToken(life_), action = std::move(action)] {
    if (life->alive && action) action();
  };
}

double SocialSdkBase::Now() const { return world_ ? world_->time().unscaledTime : 0.0; }

void SocialSdkBase::EnsureDispatcher() {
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
  queue_.push_back({Now() + std::max(0.0, delaySeconds), nextSeq_++, std::move(action)});
  EnsureDispatcher();
}

void SocialSdkBase::DeliverDueAnswers() {
  const double now = Now();
  std::vector<Pending> due;
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = queue_.erase(it);
    } else {
      ++it;
    }
  }
  // Answers queued while these run wait for the next delivery.
  std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  // A callback may replace this SDK (a test installing another): the rest of the batch goes with it.
  const engine::LifeToken life = life_;
  for (Pending& p : due) {
    if (!life->alive) return;
    try {
      if (p.action) p.action();
    } catch (const std::exception& e) {
      engine::Log(engine::LogLevel::Error, kSocialSdkBaseTag,
                  std::string("a social callback failed: ") + e.what());
    }
  }
}

}  // namespace platform
