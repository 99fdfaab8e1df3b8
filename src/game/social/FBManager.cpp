/*
 * Follows the social SDK's session and fetches the profile, friends and pictures that belong to
 * it. A login found at start-up and one made by the player both end in LoginSucceeded, which
 * clears the old account's data, raises the login event and requests the profile. SDK answers
 * arrive in callbacks, which first check that this object is still alive; the profile and friend
 * answers also compare the session number they were sent under. Friend requests made during a
 * fetch share its answer.
 */
#include "game/social/FBManager.h"

#include <chrono>
#include <utility>

#include "engine/tasks/Awaitables.h"
#include "game/core/Logger.h"
#include "game/core/Utils.h"
#include "game/social/SocialChannels.h"
#include "game/social/SocialGraph.h"
#include "platform/social/SocialAnalytics.h"
#include "platform/social/SocialSdk.h"

namespace capshot {

namespace {
constexpr const char* kFBManagerTag = "[FBManager]";

}  // namespace

const std::vector<std::string>& FBManager::Permissions() {
  static const std::vector<std::string> permissions{"public_profile", "user_friends"};
  return permissions;
}

platform::ISocialSdk& FBManager::Sdk() { return platform::SocialSdk::Get(); }

std::int64_t FBManager::Now() const {
  if (clock) return clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void FBManager::Awake() {
  SocialChannels& channels = SocialChannels::Instance();
  // Set this early because Start can already raise the login event for a session kept from before.
  if (!LoginSuccessEvent) LoginSuccessEvent = &channels.LoginSuccessEvent;
  if (!LogoutSuccessEvent) LogoutSuccessEvent = &channels.LogoutSuccessEvent;
}

void FBManager::Start() {
  // The SDK may be up already (tracking starts it first): a login kept from an earlier run is
  // reported now, else once the initialisation ends.
  const bool wasInitialized = Sdk().IsInitialized();
  // The flag is read before this call because Initialize has a callback that runs CheckStatus
  // itself; testing afterwards could report one login twice.
  FBAppActive();
  if (wasInitialized) CheckStatus();
}

void FBManager::OnApplicationPause(bool paused) {
  if (!paused) FBAppActive();
}

bool FBManager::HasAccessToken() const {
  platform::ISocialSdk& sdk = Sdk();
  if (!sdk.IsInitialized() || !sdk.IsLoggedIn()) return false;
  const std::optional<platform::SocialAccessToken> token = sdk.CurrentAccessToken();
  // A token is still good in the second it expires: with expiresAt 1000 it passes at 1000 and
  // fails at 1001.
  return token && !token->tokenString.empty() && !(token->expiresAt < Now());
}

std::string FBManager::GetUserID() const {
  if (!HasAccessToken()) return "";
  if (currentUser_) return currentUser_->Id;
  // HasAccessToken has just found a token, so the optional can be dereferenced.
  return Sdk().CurrentAccessToken()->userId;
}

std::string FBManager::GetUserName() const { return currentUser_ ? currentUser_->Name : ""; }

std::string FBManager::GetAccessToken() const {
  if (!HasAccessToken()) return "";
  return Sdk().CurrentAccessToken()->tokenString;
}

void FBManager::onFacebookLoginRequest() {
  platform::ISocialSdk& sdk = Sdk();
  if (sdk.IsLoggedIn()) return;
  sdk.LogInWithReadPermissions(Permissions(),
                               [this, life = life()](const platform::SocialLoginResult& result) {
                                 // The answer may come after this object has gone, so the shared
                                 // life record is checked before a member is touched.
                                 if (!life->alive) return;
                                 if (result.cancelled) {
                                   Logger::Important("User Cancel", kFBManagerTag);
                                   return;
                                 }
                                 if (!result.error.empty()) {
                                   Logger::Error("login failed: " + result.error, kFBManagerTag);
                                   return;
                                 }
                                 // Neither cancelled nor failed is not enough: the SDK must also
                                 // hold a session before the login is announced.
                                 if (!Sdk().IsLoggedIn()) return;
                                 LoginSucceeded();
                               });
}

void FBManager::LoginSucceeded() {
  // What an earlier login fetched belongs to that account.
  ++session_;
  currentUser_.reset();
  friendsList_.clear();
  friendOrder_.clear();
  // Raised after the old account's data is cleared and before the profile is requested: listeners
  // start with no current user, and GetUserID gives the token's id until the profile arrives.
  if (LoginSuccessEvent) LoginSuccessEvent->Raise();
  RequestCurrentUser();
}

void FBManager::onFacebookLogoutRequest() {
  platform::ISocialSdk& sdk = Sdk();
  if (!sdk.IsLoggedIn()) return;
  if (beforeLogout) beforeLogout();
  sdk.LogOut();
  // Makes answers still under way fail their session check. The picture cache stays, as it is
  // keyed by user id and not by login.
  ++session_;
  currentUser_.reset();
  friendsList_.clear();
  friendOrder_.clear();
  if (LogoutSuccessEvent) LogoutSuccessEvent->Raise();
}

void FBManager::RequestCurrentUser(ProfileCallback callback, bool forceRefresh) {
  // A forced refresh leaves the held profile in place until a good answer replaces it, so a failed
  // refresh does not lose it.
  if (currentUser_ && !forceRefresh) {
    if (callback) callback(currentUser_);
    return;
  }
  // Copied into the callback to compare later. A request sent in session 1, followed by a logout
  // (2) and a new login (3), comes back with 1 and is refused.
  const std::uint64_t session = session_;
  Sdk().GraphGet(ME_PATH,
                 [this, life = life(), session, callback](const platform::SocialGraphResult& result) {
                   if (!life->alive) return;
                   auto fail = [&](const std::string& why) {
                     Logger::Error("the current user could not be fetched: " + why, kFBManagerTag);
                     if (callback) callback(nullptr);
                   };
                   if (session != session_) return fail("the login changed meanwhile");
                   if (!result.error.empty()) return fail(result.error);
                   std::string error;
                   std::optional<GraphPerson> me = SocialGraph::ParseMe(result.rawResult, error);
                   if (!me) return fail(error);
                   // The profile must be the session's own account.
                   const std::optional<platform::SocialAccessToken> token = Sdk().CurrentAccessToken();
                   // GetUserID prefers the profile's id to the token's, so a profile of another
                   // account would change who the player is taken for.
                   if (!token || token->userId != me->id)
                     return fail("the answer names another account than the session");
                   currentUser_ = std::make_shared<UserProfile>(me->id, me->name, me->pictureUrl);
                   SetPicture(currentUser_);
                   if (callback) callback(currentUser_);
                 });
}

void FBManager::SetPicture(const UserProfilePtr& profile) {
  // The cache is looked up by user id alone: once a picture is held, a new photo URL for the same
  // user is not downloaded.
  if (auto it = cachedTexture_.find(profile->Id); it != cachedTexture_.end()) {
    profile->SetAvatar(it->second);
    return;
  }
  if (profile->PhotoURL.empty()) return;
  // The task belongs to this manager: it ends with it, and so does the callback.
  StartTask(Utils::GetTextureFromURL(profile->PhotoURL, [this, profile](Texture2D texture) {
    // Copied into the cache before the move below empties the local texture. The captured pointer
    // keeps the profile alive even if the friend list was cleared during the download.
    cachedTexture_[profile->Id] = texture;
    profile->SetAvatar(std::move(texture));
  }));
}

void FBManager::RequestFriendList(FriendsCallback callback, bool forceRefresh) {
  if (!Sdk().IsLoggedIn()) {
    Logger::Error(LOGIN_FIRST, kFBManagerTag);
    if (callback) callback({});
    return;
  }
  // Tested before the held list, because that list is cleared when a fetch starts. A forced
  // refresh also joins the running fetch.
  if (fetchingFriends_) {
    if (callback) waitingForFriends_.push_back(std::move(callback));
    return;
  }
  // An empty list does not count as held, so a player without friends causes a new fetch with each
  // request.
  if (!friendOrder_.empty() && !forceRefresh) {
    if (callback) callback(friendOrder_);
    return;
  }
  // Unlike the profile, the old friends go before the answer is in: GetFriend finds nobody
  // meanwhile, and a failed refresh leaves the list empty.
  friendsList_.clear();
  friendOrder_.clear();
  fetchingFriends_ = true;
  if (callback) waitingForFriends_.push_back(std::move(callback));
  const std::uint64_t session = session_;
  Sdk().GraphGet(FRIENDS_PATH, [this, life = life(), session](const platform::SocialGraphResult& result) {
    if (!life->alive) return;
    // The login change emptied the list and no other fetch could start meanwhile, so the waiters
    // get an empty one.
    if (session != session_) {
      Logger::Error("friend list dropped: the login changed meanwhile", kFBManagerTag);
      EndFriendFetch();
      return;
    }
    FriendsArrived(result.error, result.rawResult);
  });
}

// Each way out goes through EndFriendFetch; without it fetchingFriends_ would stay set and later
// requests would queue with no fetch to answer them.
void FBManager::FriendsArrived(const std::string& error, const std::string& raw) {
  if (!error.empty()) {
    Logger::Error("the friend list could not be fetched: " + error, kFBManagerTag);
    EndFriendFetch();
    return;
  }
  std::string why;
  int refused = 0;
  std::optional<std::vector<GraphPerson>> people = SocialGraph::ParseFriends(raw, why, refused);
  if (!people) {
    Logger::Error("the friend list answer is unusable: " + why, kFBManagerTag);
    EndFriendFetch();
    return;
  }
  if (refused > 0)
    Logger::Error(std::to_string(refused) + " friend(s) without a user id or given twice left out",
                  kFBManagerTag);
  for (GraphPerson& person : *people) {
    auto profile = std::make_shared<UserProfile>(person.id, person.name, person.pictureUrl);
    // The map and the vector share the same profile objects: one serves lookup by id, the other
    // keeps the order of the answer.
    friendsList_[profile->Id] = profile;
    friendOrder_.push_back(profile);
    // The waiters are not held up for pictures, so they may get profiles whose avatars are still
    // downloading.
    SetPicture(profile);
  }
  EndFriendFetch();
}

void FBManager::EndFriendFetch() {
  fetchingFriends_ = false;
  // A callback may ask again: it starts a new round with its own waiters.
  std::vector<FriendsCallback> waiting = std::exchange(waitingForFriends_, {});
  // A copy, because a callback that forces a refresh clears friendOrder_ while others still wait
  // for this round's list.
  const std::vector<UserProfilePtr> list = friendOrder_;
  for (auto& callback : waiting)
    if (callback) callback(list);
}

UserProfilePtr FBManager::GetFriend(const std::string& fbid) const {
  auto it = friendsList_.find(fbid);
  return it == friendsList_.end() ? nullptr : it->second;
}

void FBManager::FBAppActive(std::function<void()> callback) {
  platform::ISocialSdk& sdk = Sdk();
  if (sdk.IsInitialized()) {
    sdk.ActivateApp();
    if (callback) callback();
    return;
  }
  if (platform::SocialAnalytics::IsInitStarted()) {
    // Someone else is initialising the SDK: the stored login is looked at once it is done.
    if (!waitingForInit_) {
      // Each resume before the SDK is up can come this way; the flag keeps it to one waiting task.
      waitingForInit_ = true;
      StartTask(WaitForInitThenCheck());
    }
    return;
  }
  // Marked before the call so that FacebookManager::InitFB, which tests the same mark, does not
  // start a second initialisation.
  platform::SocialAnalytics::MarkInitStarted();
  sdk.Initialize([this, life = life(), callback] {
    if (!life->alive) return;
    Sdk().ActivateApp();
    if (callback) callback();
    CheckStatus();
  });
}

engine::Task FBManager::WaitForInitThenCheck() {
  co_await engine::Until([] { return Sdk().IsInitialized(); });
  waitingForInit_ = false;
  CheckStatus();
}

// Does nothing without a valid token. With one it runs the whole login path, so calling it again
// raises the event and fetches the profile again.
void FBManager::CheckStatus() {
  if (!Sdk().IsInitialized() || !HasAccessToken()) return;
  if (const auto token = Sdk().CurrentAccessToken())
    Logger::Important("logged in as " + token->userId + " with " + platform::JoinedList(token->permissions),
                      kFBManagerTag);
  LoginSucceeded();
}

}  // namespace capshot
