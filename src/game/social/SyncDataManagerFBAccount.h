#pragma once

#include "game/social/SyncDataManagerAccount.h"

namespace capshot {

// The cloud save's view of the Facebook login: FBManager's, whichever instance lives now.
class SyncDataManagerFBAccount : public SyncDataManagerAccount {
 public:
  bool HasAccessToken() const override;
  std::string GetUserID() const override;
  std::string AccessToken() const override;
};

}  // namespace capshot
