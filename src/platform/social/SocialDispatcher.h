#pragma once

#include "engine/core/Component.h"

namespace platform {

class SocialSdkBase;

// The frame-loop side of a social SDK: once a frame it lets the SDK deliver the answers that are due.
// Lives on a persistent object of its own, made by the SDK when it first has something to deliver.
class SocialDispatcher : public engine::Component {
 public:
  explicit SocialDispatcher(SocialSdkBase* owner) : owner_(owner) {}
  void Detach() { owner_ = nullptr; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  SocialSdkBase* owner_;
};

}  // namespace platform
