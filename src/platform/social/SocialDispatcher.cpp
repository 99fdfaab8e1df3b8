/*
 * Passes frame updates to the owning SDK until the owner is detached, and tells it when this
 * component is destroyed.
 */
#include "platform/social/SocialDispatcher.h"

#include "platform/social/SocialSdkBase.h"

namespace platform {

void SocialDispatcher::Update() {
  if (owner_) owner_->DeliverDueAnswers();
}

void SocialDispatcher::OnDestroy() {
  if (owner_) owner_->DispatcherGone(this);
  owner_ = nullptr;
}

}  // namespace platform
