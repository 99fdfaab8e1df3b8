#pragma once

#include <functional>

#include "engine/core/Life.h"
#include "platform/PostedCallbacks.h"
#include "platform/social/ISocialSdk.h"

namespace engine {
class World;
}

namespace platform {

class SocialDispatcher;

// What both social SDK stand-ins share: the answer queue, delivered by the frame loop in the order the
// answers were queued (each after its delay in unscaled seconds), so nothing answers inside the call
// that asked; and the life that every queued answer checks.
class SocialSdkBase : public ISocialSdk {
 public:
  // Belongs to the world that is current when it is made.
  SocialSdkBase();
  ~SocialSdkBase() override;
  SocialSdkBase(const SocialSdkBase&) = delete;
  SocialSdkBase& operator=(const SocialSdkBase&) = delete;

  std::size_t PendingAnswers() const { return answers_.size(); }

  // Called by the dispatcher once a frame.
  void DeliverDueAnswers();
  void DispatcherGone(SocialDispatcher* dispatcher);

 protected:
  engine::World* world() const { return world_; }
  const engine::LifeToken& life() const { return life_; }
  // Wraps an action of this SDK for a screen or timer that may outlive it.
  std::function<void()> Guarded(std::function<void()> action) const;
  // Runs `action` from the frame loop once `delaySeconds` of unscaled time have passed.
  void Post(std::function<void()> action, double delaySeconds = 0);

 private:
  void EnsureDispatcher();
  double Now() const;

  engine::LifeToken life_ = std::make_shared<engine::Life>();
  engine::World* world_ = nullptr;
  PostedCallbacks answers_{"[SocialSdk]", "a social callback failed: "};
  SocialDispatcher* dispatcher_ = nullptr;
  engine::LifeToken dispatcherLife_;
};

}  // namespace platform
