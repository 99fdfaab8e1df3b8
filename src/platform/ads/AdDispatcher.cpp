/*
 * Passes frame updates to the SDK and reports its own destruction, unless detached first.
 */
#include "platform/ads/AdDispatcher.h"

#include "platform/ads/AdMediationBase.h"

namespace platform {

void AdDispatcher::Update() {
  if (owner_) owner_->DeliverDueEvents();
}

void AdDispatcher::OnDestroy() {
  if (owner_) owner_->DispatcherGone(this);
  owner_ = nullptr;
}

}  // namespace platform
