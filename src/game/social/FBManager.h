#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "game/core/Texture2D.h"
#include "game/events/EventChannels.h"
#include "game/social/UserProfile.h"

namespace platform {
class ISocialSdk;
}

namespace capshot {

// The social login state the social features use: login and logout, the current user's profile, the
// friends who play, and the pictures downloaded in this run. The session lives in the social SDK
// (platform::SocialSdk); this object holds what was fetched with it, for this run and this login only.
//
// Wiring: scene.CreateObject("FBManager")->AddComponent<FBManager>() with the persistent managers. The
// cloud save fills `beforeLogout`; screens and services listen to the two channels.
class FBManager : public engine::SingletonPersistent<FBManager> {
 public:
  // One permission list serves the login and the friend list.
  static const std::vector<std::string>& Permissions();
  static constexpr const char* ME_PATH = "me?fields=id,name,picture{url}";
  static constexpr const char* FRIENDS_PATH = "/me/friends?fields=picture{url},name";
  static constexpr const char* LOGIN_FIRST = "You should login first before calling this function, bro!";

  using ProfileCallback = std::function<void(UserProfilePtr)>;  // nullptr: the fetch failed
  using FriendsCallback = std::function<void(const std::vector<UserProfilePtr>&)>;
  using Clock = std::function<std::int64_t()>;  // UTC epoch seconds

  // Authored; the social channels when left unset.
  BasicEvent* LoginSuccessEvent = nullptr;
  BasicEvent* LogoutSuccessEvent = nullptr;
  // Called before a logout ends the session, while it is still valid (the cloud save's forced upload).
  std::function<void()> beforeLogout;
  // Where "now" comes from (tests); unset: the system clock.
  Clock clock;

  void onFacebookLoginRequest();
  void onFacebookLogoutRequest();
  // The SDK is initialised and logged in, with a token that has not expired (expiry before now).
  bool HasAccessToken() const;
  // With a valid token: the current user's id once fetched, else the token's; otherwise empty.
  std::string GetUserID() const;
  std::string GetUserName() const;
  // The session token for the "Social-Token" header of our backend requests; empty without a valid
  // session. A credential: never log it.
  std::string GetAccessToken() const;

  // The held profile unless a refresh is forced; the callback gets nullptr when the fetch fails.
  void RequestCurrentUser(ProfileCallback callback = {}, bool forceRefresh = false);
  // The friends who play. Logged out, or a failed fetch: an empty list (logged). A call while a fetch
  // runs is answered when that fetch ends.
  void RequestFriendList(FriendsCallback callback = {}, bool forceRefresh = false);
  UserProfilePtr GetFriend(const std::string& fbid) const;
  const std::vector<UserProfilePtr>& friends() const { return friendOrder_; }
  const UserProfilePtr& currentUser() const { return currentUser_; }
  bool IsFetchingFriends() const { return fetchingFriends_; }

  void FBAppActive(std::function<void()> callback = {});
  void CheckStatus();

  std::int64_t Now() const;
  static platform::ISocialSdk& Sdk();

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  void LoginSucceeded();
  void SetPicture(const UserProfilePtr& profile);
  void FriendsArrived(const std::string& error, const std::string& raw);
  void EndFriendFetch();
  engine::Task WaitForInitThenCheck();

  UserProfilePtr currentUser_;
  std::map<std::string, UserProfilePtr> friendsList_;
  std::vector<UserProfilePtr> friendOrder_;
  std::map<std::string, Texture2D> cachedTexture_;
  bool fetchingFriends_ = false;
  std::vector<FriendsCallback> waitingForFriends_;
  // Answers of a session that has ended are dropped: bumped at each login and logout.
  std::uint64_t session_ = 0;
  bool waitingForInit_ = false;
};

}  // namespace capshot
