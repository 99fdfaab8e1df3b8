#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "game/events/EventChannels.h"
#include "game/progress/SaveGameData.h"
#include "game/services/GameInfo.h"
#include "game/social/SyncDataManagerAccount.h"

namespace capshot {

// The cloud copy of the synchronised record (SaveGameData) for the logged-in social account: fetched
// after each login, reported as a conflict when it differs from the local copy (the player chooses
// which wins), uploaded when the application pauses or quits and before a logout.
//
// A copy on the server is never overwritten by one that was not meant for it: nothing is uploaded
// before a fetch for the account has succeeded (a fresh device would otherwise replace the server's
// progress with nothing), nor while a conflict waits for the player's choice. The local record
// belongs to the account under "FBUID"; when another account logs in, its server copy (or a fresh
// record when it has none) replaces the local one before anything is uploaded for it, so one
// account's progress is never uploaded under another's id.
class SyncDataManager : public engine::SingletonPersistent<SyncDataManager> {
 public:
  static constexpr const char* kFetchPath = "player/data/fetch";
  static constexpr const char* kSavePath = "player/data/save";
  static constexpr const char* kSocialTokenHeader = "Social-Token";
  static constexpr double kTimeout = 2;

  // Authored.
  SaveGameData* saveGameData = nullptr;  // the run's record when unset
  GameInfo gameInfo;
  BasicEvent* DataConflictEvent = nullptr;
  std::shared_ptr<SyncDataManagerAccount> account;

  // The login channel's listener: fetch (after the identity request on the first login).
  void OnFacebookLogin();
  // Uploads the local record when a valid login is there and the upload is allowed.
  void ForceSynchronizeData(bool forceSync = false);
  // The conflict dialog's buttons.
  void OnChooseMyData();
  void OnChooseServerData();
  // The logout channel's listener: what was fetched belonged to the account that left.
  void OnFacebookLogout();

  bool IsConflictData() const { return isConflictData_; }
  // A conflict was reported and the player has not chosen yet.
  bool IsWaitingForChoice() const { return isConflictData_ && !choiceMade_; }
  const std::optional<SaveGameData>& onlineSaveData() const { return onlineSaveData_; }
  // A request (or the identity request before a first fetch) is on its way.
  bool IsContactingServer() const { return isContactingServer_ || authenticating_; }
  // The account whose fetch succeeded in this run (empty before).
  const std::string& FetchedAccount() const { return fetchedFor_; }
  // Uploads the backend has answered with 200 in this run.
  int UploadsAcknowledged() const { return uploadsAcknowledged_; }
  SaveGameData& Data() const { return saveGameData ? *saveGameData : SaveGameData::OfRun(); }

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  engine::Task Fetch();
  engine::Task Upload(bool forceSync);
  engine::Task AuthenticateThenFetch();
  engine::HttpRequest Request(const std::string& path, const std::string& body) const;
  void TakeFetched(const std::string& user, std::optional<SaveGameData> online);
  void SaveAndSync();
  bool UploadAllowed(const std::string& user) const;

  std::optional<SaveGameData> onlineSaveData_;
  bool isConflictData_ = false;
  bool choiceMade_ = false;
  bool isContactingServer_ = false;
  bool authenticating_ = false;
  int requestsInFlight_ = 0;
  int uploadsAcknowledged_ = 0;
  std::string fetchedFor_;
};

}  // namespace capshot
