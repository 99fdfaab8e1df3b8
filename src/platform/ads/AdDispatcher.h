#pragma once

#include "engine/core/Component.h"

namespace platform {

class AdMediationBase;

// The frame-loop side of an SDK: once a frame it hands the SDK the turn to deliver the events that are
// due. Lives on a persistent object of its own, made by the SDK when it first has something to deliver.
class AdDispatcher : public engine::Component {
 public:
  explicit AdDispatcher(AdMediationBase* owner) : owner_(owner) {}
  void Detach() { owner_ = nullptr; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  AdMediationBase* owner_;
};

}  // namespace platform
