/*
 * Plays a social SDK from `script`: login, graph and invite calls record their arguments, build a
 * result from the outcome set for them, and pass it to Answer, which posts or drops it. The
 * outcome is read during the call, so a test sets it beforehand. The session is just token_: Issue
 * makes it, LogOut clears it, and neither login nor graph calls ask whether initialisation has
 * finished.
 */
#include "platform/social/ScriptedSocialSdk.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/crypto/SignedToken.h"

namespace platform {

namespace {
using nlohmann::ordered_json;

}  // namespace

std::int64_t ScriptedSocialSdk::Now() const {
  if (clock) return clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Only NeverCallBack holds the callback back, and only until the SDK is initialised; every other
// outcome, Fail included, completes.
void ScriptedSocialSdk::Initialize(std::function<void()> onInitialized) {
  ++initializeCalls;
  if (script.init == Outcome::NeverCallBack && !initialized_) {
    heldInit_.push_back(std::move(onInitialized));
    return;
  }
  initialized_ = true;
  if (onInitialized) Post(Guarded(std::move(onInitialized)), script.answerSeconds);
}

bool ScriptedSocialSdk::CompleteInitialization() {
  if (heldInit_.empty()) return false;
  initialized_ = true;
  // The held callbacks are posted without the scripted delay.
  for (auto& done : std::exchange(heldInit_, {}))
    if (done) Post(Guarded(std::move(done)));
  return true;
}

void ScriptedSocialSdk::Issue(const std::vector<std::string>& permissions, bool expired) {
  SocialAccessToken token;
  token.userId = script.user.id;
  token.permissions = permissions;
  // With Now() at 1000 and the default lifetime, an expired token gets 940 and a live one 4600, so
  // the expiry test in GraphGet fails the first and passes the second.
  token.expiresAt = expired ? Now() - 60 : Now() + script.tokenLifetimeSeconds;
  token.tokenString = engine::IssueClaimsToken(script.signingKey, {token.userId, token.expiresAt});
  token_ = std::move(token);
}

// Sets up the session without counting a login or marking the SDK as initialised.
void ScriptedSocialSdk::StartLoggedIn(const std::vector<std::string>& permissions) {
  Issue(permissions, false);
}

// Issues a new token rather than editing the old one, so the signed text agrees with the past
// expiry. IsLoggedIn stays true; without a session nothing happens.
void ScriptedSocialSdk::ExpireToken() {
  if (token_) Issue(token_->permissions, true);
}

// Dropping the answer does not undo what the caller has already recorded or changed.
template <class Result, class Callback>
void ScriptedSocialSdk::Answer(Outcome outcome, Callback callback, Result result) {
  if (outcome == Outcome::NeverCallBack || !callback) return;
  Post(Guarded([callback = std::move(callback), result = std::move(result)] { callback(result); }),
       script.answerSeconds);
}

void ScriptedSocialSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                 SocialLoginCallback callback) {
  ++loginCalls;
  loginPermissions.push_back(permissions);
  SocialLoginResult result;
  switch (script.login) {
    case Outcome::Succeed:
    // A login result has no JSON members to leave out, so this counts as a plain success.
    case Outcome::MissingMembers:
      Issue(permissions, false);
      break;
    case Outcome::ExpiredToken:
      // The login itself reports success; the expiry shows at the next graph request.
      Issue(permissions, true);
      break;
    case Outcome::Cancel:
      result.cancelled = true;
      break;
    case Outcome::Fail:
      result.error = script.failText;
      break;
    case Outcome::NeverCallBack:
      break;
  }
  Answer(script.login, std::move(callback), result);
}

void ScriptedSocialSdk::LogOut() {
  ++logoutCalls;
  token_.reset();
}

// An incomplete answer keeps only the id.
std::string ScriptedSocialSdk::MeAnswer(bool complete) const {
  ordered_json j{{"id", script.user.id}};
  if (complete) {
    j["name"] = script.user.name;
    j["picture"] = {{"data", {{"url", script.user.pictureUrl}}}};
  }
  return j.dump();
}

// For one friend with id "7", the incomplete form is
// {"data":[{"id":"7"}],"paging":{},"summary":{"total_count":1}}. The count is the list's size in
// both forms.
std::string ScriptedSocialSdk::FriendsAnswer(bool complete) const {
  ordered_json data = ordered_json::array();
  for (const Person& f : script.friendList) {
    ordered_json row{{"id", f.id}};
    if (complete) {
      row["name"] = f.name;
      row["picture"] = {{"data", {{"url", f.pictureUrl}}}};
    }
    data.push_back(row);
  }
  ordered_json j{{"data", data},
                 {"paging", ordered_json::object()},
                 {"summary", {{"total_count", script.friendList.size()}}}};
  return j.dump();
}

void ScriptedSocialSdk::GraphGet(const std::string& path, SocialGraphCallback callback) {
  graphPaths.push_back(path);
  const std::string p = GraphPathKey(path);
  const bool friends = p.rfind("me/friends", 0) == 0;
  // Any path outside the friends prefix follows the `me` outcome, unknown paths included.
  const Outcome outcome = friends ? script.friends : script.me;
  SocialGraphResult result;
  // A cancelled query is answered as a failure, with the same text.
  if (outcome == Outcome::Fail || outcome == Outcome::Cancel) {
    result.error = script.failText;
  } else if (outcome == Outcome::ExpiredToken || !token_ || token_->expiresAt < Now()) {
    result.error = "Error validating access token: Session has expired.";
  } else {
    result.rawResult = friends ? FriendsAnswer(outcome != Outcome::MissingMembers)
                               : MeAnswer(outcome != Outcome::MissingMembers);
  }
  Answer(outcome, std::move(callback), result);
}

// The outcome alone decides the answer; no session is needed.
void ScriptedSocialSdk::AppRequest(const std::string& message, SocialAppRequestCallback callback) {
  inviteMessages.push_back(message);
  SocialAppRequestResult result;
  switch (script.invite) {
    case Outcome::Cancel:
      result.cancelled = true;
      result.rawResult = "{\"cancelled\":true}";
      break;
    case Outcome::Fail:
    case Outcome::ExpiredToken:
      result.error = script.failText;
      break;
    case Outcome::MissingMembers:
      // Leaves "to" out of the text, and result.to stays empty to match.
      result.rawResult = "{\"request\":\"1\"}";
      break;
    case Outcome::Succeed: {
      ordered_json raw{{"request", "1"}, {"to", script.invited}};
      result.rawResult = raw.dump();
      result.to = script.invited;
      break;
    }
    case Outcome::NeverCallBack:
      break;
  }
  Answer(script.invite, std::move(callback), result);
}

}  // namespace platform
