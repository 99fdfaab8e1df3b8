/*
 * Carries the saved record between the device and the backend for the logged-in account. A login
 * leads to a fetch, whose answer replaces the local record, raises a conflict or simply opens the
 * way for uploads. Uploads pass one gate that looks at the fetched account, the owner of the local
 * record and any open choice. Requests are coroutines, so the account can change while one waits;
 * the fetch checks for this before it uses its answer. A logout clears the fetch state, so the
 * next login has to fetch again before anything is sent.
 */
#include "game/social/SyncDataManager.h"

#include "engine/json/RecordText.h"
#include "engine/net/HttpSystem.h"
#include "game/core/Logger.h"
#include "game/core/OfflineData.h"
#include "game/core/SaveString.h"
#include "game/core/Utils.h"
#include "game/services/DeviceInfo.h"
#include "game/social/SyncDataManagerRecords.h"

namespace capshot {

namespace {
constexpr const char* kSyncDataManagerTag = "[SyncData]";

std::string ErrorText(const engine::HttpResponse& response) {
  std::string text = response.error;
  if (response.statusCode != 0) text += "  - with response code: " + std::to_string(response.statusCode);
  return text;
}

// Counts requests in flight (a forced upload may overlap another) and clears its mark however the
// task ends.
class InFlight {
 public:
  InFlight(int& count, bool& flag) : count_(count), flag_(flag) {
    ++count_;
    flag_ = true;
  }
  ~InFlight() {
    // With two requests running the count goes 2, 1, 0, and the flag falls only at the last. Both
    // are references to the manager's members, so the manager has to outlive the task.
    if (--count_ <= 0) {
      count_ = 0;
      flag_ = false;
    }
  }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;

 private:
  int& count_;
  bool& flag_;
};
}  // namespace

void SyncDataManager::Awake() {
  isConflictData_ = false;
  Data().LoadLocal();
}

// The social token is read anew for each request; without an account the header is still sent, but
// empty.
engine::HttpRequest SyncDataManager::Request(const std::string& path, const std::string& body) const {
  engine::HttpRequest request =
      Utils::GetRequest(gameInfo.EndpointUrl(path), "POST", gameInfo.tarvockToken, body, kTimeout);
  request.headers.emplace_back(kSocialTokenHeader, account ? account->AccessToken() : std::string());
  return request;
}

void SyncDataManager::OnFacebookLogin() {
  if (!account || !account->HasAccessToken()) {
    Logger::Warning("a login without a valid token: nothing to fetch", kSyncDataManagerTag);
    return;
  }
  // The stored owner is read before it is written. Since a first login writes its id here,
  // TakeFetched later finds a matching owner and compares the two copies instead of replacing the
  // local one.
  const bool firstLogin = OfflineData::GetString(SaveString::FBUID, "").empty();
  if (firstLogin) OfflineData::SetString(SaveString::FBUID, account->GetUserID());
  // The first login on the installation introduces it to the backend again; and the backend knows a
  // save only under a device it has authenticated.
  if (firstLogin || DeviceInfo::Instance().TKUID().empty()) {
    StartTask(AuthenticateThenFetch());
    return;
  }
  StartTask(Fetch());
}

engine::Task SyncDataManager::AuthenticateThenFetch() {
  // Covers the identity request, during which no InFlight mark exists yet; IsContactingServer
  // reports either.
  authenticating_ = true;
  co_await DeviceInfo::Instance().RequestingTKUID(gameInfo);
  authenticating_ = false;
  co_await Fetch();
}

engine::Task SyncDataManager::Fetch() {
  // A fetch asked for while another request is running is dropped, not queued.
  if (isContactingServer_) co_return;
  if (!account || !account->HasAccessToken()) co_return;
  // Remembered before the wait, so the answer can be matched with the account that is logged in
  // afterwards.
  const std::string user = account->GetUserID();
  InFlight inFlight(requestsInFlight_, isContactingServer_);
  FetchInfo info{DeviceInfo::Instance().TKUID(), user, gameInfo.bundleId};
  engine::HttpResponse response =
      co_await engine::Http::Send(Request(kFetchPath, Utils::GetBodyRawFromSerializeClass(info)));
  if (!account || account->GetUserID() != user) {
    Logger::Warning("the account changed while its copy was fetched: the answer is dropped",
                    kSyncDataManagerTag);
    co_return;
  }
  if (!response.Succeeded() || response.statusCode != 200) {
    Logger::Error("FetchData Error: " + ErrorText(response), kSyncDataManagerTag);
    co_return;
  }
  const std::string body(response.Text());
  Logger::Info("FetchData info: " + body, kSyncDataManagerTag);
  const std::optional<FetchResponse> answer = engine::json::Parse<FetchResponse>(body, "FetchResponse");
  if (!answer) {
    Logger::Error("FetchData Error: the answer is no FetchResponse", kSyncDataManagerTag);
    co_return;
  }
  // An account without a save still counts as fetched, which opens uploads for it. A failed
  // request or an unreadable answer returns before TakeFetched and leaves them closed.
  if (answer->data.empty() || answer->data == "{}") {
    Logger::Warning("Data empty on server", kSyncDataManagerTag);
    TakeFetched(user, std::nullopt);
    co_return;
  }
  const std::optional<SyncGameData> online = engine::json::Parse<SyncGameData>(answer->data, "SyncGameData");
  if (!online) {
    Logger::Error("FetchData Error: the server's copy is no SyncGameData", kSyncDataManagerTag);
    co_return;
  }
  SaveGameData copy;
  copy.data() = *online;
  Logger::Info("online Save Data: " + copy.GetJSON(), kSyncDataManagerTag);
  TakeFetched(user, copy);
}

// Settles what a successful fetch means for the local record. With owner 11, user 22 and no online
// copy, the local record is reset and saved, FBUID becomes 22 and no conflict is raised. With a
// matching or empty owner the local record stays as it is, and the online copy is kept for
// comparison.
void SyncDataManager::TakeFetched(const std::string& user, std::optional<SaveGameData> online) {
  fetchedFor_ = user;
  const std::string owner = OfflineData::GetString(SaveString::FBUID, "");
  SaveGameData& local = Data();
  if (!owner.empty() && owner != user) {
    // The local record is another account's: this account starts from its own copy (a fresh record
    // when it has none), and the other's is never uploaded under this id.
    if (online)
      local.SyncWithData(*online);
    else
      local.data() = SyncGameData{};
    local.SaveLocal();
    OfflineData::SetString(SaveString::FBUID, user);
    onlineSaveData_.reset();
    isConflictData_ = false;
    choiceMade_ = false;
    Logger::Important("another account logged in: the local record is now its own", kSyncDataManagerTag);
    return;
  }
  if (owner.empty()) OfflineData::SetString(SaveString::FBUID, user);
  onlineSaveData_ = std::move(online);
  if (!onlineSaveData_ || !onlineSaveData_->IsConflictWith(local)) return;
  // Each fetch that finds the copies apart asks again (the dialog may have been closed undecided).
  isConflictData_ = true;
  choiceMade_ = false;
  // Raised last, so a listener already finds the online copy and the waiting state in place.
  if (DataConflictEvent) DataConflictEvent->Raise();
}

// The owner check is needed beside the fetch check because FBUID is stored separately from this
// run's state. An empty user is refused first, as it would otherwise equal an empty `fetchedFor_`.
bool SyncDataManager::UploadAllowed(const std::string& user) const {
  if (user.empty()) return false;
  if (fetchedFor_ != user) {
    Logger::Warning("no upload before this account's copy has been fetched", kSyncDataManagerTag);
    return false;
  }
  if (OfflineData::GetString(SaveString::FBUID, "") != user) {
    Logger::Warning("no upload: the local record is another account's", kSyncDataManagerTag);
    return false;
  }
  if (IsWaitingForChoice()) {
    Logger::Warning("no upload while the player chooses between the two copies", kSyncDataManagerTag);
    return false;
  }
  return true;
}

void SyncDataManager::ForceSynchronizeData(bool forceSync) {
  if (!account || !account->HasAccessToken()) return;
  Logger::Info("Synchronize Call", kSyncDataManagerTag);
  // Forcing does not pass this gate; it only lets an upload run beside another request.
  if (!UploadAllowed(account->GetUserID())) return;
  if (!gameObject().activeInHierarchy()) return;
  StartTask(Upload(forceSync));
}

engine::Task SyncDataManager::Upload(bool forceSync) {
  // An unforced upload gives way to any running request, a fetch included, and is not tried again
  // later.
  if (isContactingServer_ && !forceSync) co_return;
  const std::string user = account ? account->GetUserID() : std::string();
  InFlight inFlight(requestsInFlight_, isContactingServer_);
  Logger::Info("SynchronizingData start", kSyncDataManagerTag);
  // The record becomes text before the wait, so changes made while the request runs are not part
  // of this upload.
  SyncInfo info{DeviceInfo::Instance().TKUID(), user, gameInfo.bundleId, Data().GetJSON()};
  engine::HttpResponse response =
      co_await engine::Http::Send(Request(kSavePath, Utils::GetBodyRawFromSerializeClass(info)));
  if (!response.Succeeded() || response.statusCode != 200) {
    Logger::Error("SynchronizingData Error: " + ErrorText(response), kSyncDataManagerTag);
    co_return;
  }
  ++uploadsAcknowledged_;
  Logger::Info("SynchronizingData info: " + std::string(response.Text()), kSyncDataManagerTag);
}

void SyncDataManager::OnChooseMyData() {
  // Has to come before the upload: while the choice is open, UploadAllowed refuses. The upload is
  // forced so that a request already running does not swallow the player's choice.
  choiceMade_ = true;
  onlineSaveData_.reset();
  ForceSynchronizeData(true);
}

// Without an online copy the local record stays as it is, but the choice is closed all the same.
void SyncDataManager::OnChooseServerData() {
  if (onlineSaveData_) {
    // Taken at once: a kill right after the choice keeps what the player chose.
    Data().SyncWithData(*onlineSaveData_);
    Data().SaveLocal();
  }
  onlineSaveData_.reset();
  choiceMade_ = true;
}

void SyncDataManager::OnFacebookLogout() {
  // Closes uploads until the next fetch. FBUID is left in place, so a different account is noticed
  // when it logs in.
  fetchedFor_.clear();
  onlineSaveData_.reset();
  isConflictData_ = false;
  choiceMade_ = false;
}

void SyncDataManager::SaveAndSync() {
  // The local save comes first, so it does not depend on whether the upload is allowed or
  // succeeds.
  Data().SaveLocal();
  ForceSynchronizeData(false);
}

void SyncDataManager::OnApplicationPause(bool paused) {
  if (paused) SaveAndSync();
}

void SyncDataManager::OnApplicationQuit() { SaveAndSync(); }

}  // namespace capshot
