/*
 * Answers the cloud save's login questions from FBManager, looking the instance up on each call;
 * without one it reports no login and empty texts.
 */
#include "game/social/SyncDataManagerFBAccount.h"

#include "game/social/FBManager.h"

namespace capshot {

bool SyncDataManagerFBAccount::HasAccessToken() const {
  const FBManager* fb = FBManager::Instance();
  return fb && fb->HasAccessToken();
}

std::string SyncDataManagerFBAccount::GetUserID() const {
  const FBManager* fb = FBManager::Instance();
  return fb ? fb->GetUserID() : std::string();
}

std::string SyncDataManagerFBAccount::AccessToken() const {
  const FBManager* fb = FBManager::Instance();
  return fb ? fb->GetAccessToken() : std::string();
}

}  // namespace capshot
