/*
 * Serves login, graph queries and invites from one local account, and hands answers to Post so
 * that no callback runs inside the call that asked. A login or invite parks its callback in
 * pendingLogin_ or pendingInvite_ and opens the one card; the card's accept or cancel handler
 * takes the callback out and posts the result. Initialize has to come first, since queries and
 * dialogs answer with an error until it has run. A session exists while the initialised flag, the
 * account's loggedIn flag and a token in memory are all there.
 */
#include "platform/social/DesktopSocialSdk.h"

#include <fmt/format.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/crypto/SignedToken.h"
#include "engine/store/Storage.h"
#include "platform/social/DesktopSocialCard.h"

namespace platform {

namespace {
constexpr const char* kDesktopSocialSdkTag = "[SocialSdk]";
const char* kNotInitialised = "The social SDK is not initialised";
const char* kNotLoggedIn = "An active access token must be used to query information about the current user.";
const char* kExpired = "Error validating access token: Session has expired.";

// A permission without wording of its own is shown by its raw name, so the login card still lists
// everything that was asked for.
std::string Describe(const std::string& permission) {
  if (permission == "public_profile") return "your name and profile picture";
  if (permission == "user_friends") return "your friends who play Capshot";
  if (permission == "email") return "your email address";
  return permission;
}
}  // namespace

DesktopSocialSdk::DesktopSocialSdk(DesktopSocialSettings settings) : settings_(std::move(settings)) {}

DesktopSocialSdk::~DesktopSocialSdk() {
  if (DesktopSocialCard* card = card_.get()) card->gameObject().scene().Destroy(&card->gameObject());
}

std::int64_t DesktopSocialSdk::Now() const {
  if (clock_) return clock_();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Runs once, and the path is fixed at that moment: a later Configure can change the signing key
// but no longer the account file.
void DesktopSocialSdk::LoadAccount() {
  if (accountLoaded_) return;
  accountLoaded_ = true;
  accountPath_ = settings_.accountFile.empty()
                     ? engine::Storage::Instance().folders.PersistentFile(kAccountFileName)
                     : settings_.accountFile;
  account_ = DesktopSocialAccount::LoadOrCreate(accountPath_);
}

// A repeated call skips the set-up but still posts its callback. If a kept login gets no token for
// want of a signing key, it is dropped in memory and the file is not written here.
void DesktopSocialSdk::Initialize(std::function<void()> onInitialized) {
  if (!initialized_) {
    LoadAccount();
    initialized_ = true;
    engine::Log(engine::LogLevel::Info, kDesktopSocialSdkTag, "initialised (desktop)");
    // A login kept from an earlier run comes back with a fresh session.
    if (account_.loggedIn && !IssueToken(account_.granted)) account_.loggedIn = false;
  }
  if (onInitialized) Post(Guarded(std::move(onInitialized)));
}

void DesktopSocialSdk::ActivateApp() {
  engine::Log(engine::LogLevel::Info, kDesktopSocialSdkTag, "app activated");
}

void DesktopSocialSdk::LogAppEvent(const std::string& name, std::optional<double> valueToSum) {
  if (valueToSum)
    engine::Log(engine::LogLevel::Info, kDesktopSocialSdkTag,
                fmt::format("app event {} ({})", name, *valueToSum));
  else
    engine::Log(engine::LogLevel::Info, kDesktopSocialSdkTag, "app event " + name);
}

std::optional<SocialAccessToken> DesktopSocialSdk::CurrentAccessToken() const {
  if (!IsLoggedIn()) return std::nullopt;
  return token_;
}

// Replaces the token only; updating and saving the account is left to the caller. On failure the
// token held before is dropped too, which ends the session.
bool DesktopSocialSdk::IssueToken(const std::vector<std::string>& permissions) {
  if (settings_.signingKey.empty()) {
    engine::Log(engine::LogLevel::Error, kDesktopSocialSdkTag,
                "no signing key in the settings: no session can be issued");
    token_.reset();
    return false;
  }
  SocialAccessToken token;
  token.userId = account_.me.id;
  token.permissions = permissions;
  // The lifetime is 60 * 24 * 3600 = 5184000 seconds, so a token issued at 1000000 expires at
  // 6184000. It is set before signing because the signed claims include it.
  token.expiresAt = Now() + kTokenLifetimeSeconds;
  // The signer gets the user id and the expiry; the permissions travel only in the struct.
  token.tokenString = engine::IssueClaimsToken(settings_.signingKey, {token.userId, token.expiresAt});
  token_ = std::move(token);
  return true;
}

// Makes the card on first need and reuses it while card_ still holds it. It dereferences world(),
// so callers check that there is a world first.
DesktopSocialCard& DesktopSocialSdk::Card() {
  if (DesktopSocialCard* card = card_.get()) return *card;
  DesktopSocialCard* card = DesktopSocialCard::Create(*world());
  // The card is a scene object and may outlive this SDK; its callbacks check that the SDK still lives.
  card->onAccept = Guarded([this] { CardAccepted(); });
  card->onCancel = Guarded([this] { CardCancelled(); });
  card_ = card;
  return *card;
}

void DesktopSocialSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                SocialLoginCallback callback) {
  // Takes the callback by reference but copies it into the posted closure, which runs after this
  // call has returned.
  auto answer = [this, &callback](SocialLoginResult result) {
    if (callback) Post(Guarded([callback, result] { callback(result); }));
  };
  if (!initialized_ || !world()) return answer({false, kNotInitialised});
  // An existing session answers with success at once: no card opens and the permissions asked for
  // are not looked at.
  if (IsLoggedIn()) return answer({});
  if (pendingLogin_ || pendingInvite_) return answer({false, "Another dialog is open"});
  askedPermissions_ = permissions;
  // A non-empty pendingLogin_ is what marks the dialog as busy and tells CardAccepted which
  // question was answered, so a missing callback is replaced by one that does nothing.
  pendingLogin_ = callback ? std::move(callback) : SocialLoginCallback([](const SocialLoginResult&) {});
  std::vector<std::string> lines;
  for (const auto& p : permissions) lines.push_back(Describe(p));
  Card().Open(DesktopSocialCard::Mode::Login, account_.me.name, lines);
}

// The token goes even when the account is not marked as logged in. Otherwise the cleared login is
// saved, so the next run does not restore it.
void DesktopSocialSdk::LogOut() {
  token_.reset();
  if (!account_.loggedIn) return;
  account_.loggedIn = false;
  account_.granted.clear();
  account_.Save(accountPath_);
}

void DesktopSocialSdk::GraphGet(const std::string& path, SocialGraphCallback callback) {
  SocialGraphResult result;
  const std::string p = GraphPathKey(path);
  if (!initialized_) {
    result.error = kNotInitialised;
  } else if (!IsLoggedIn()) {
    result.error = kNotLoggedIn;
  } else if (token_->expiresAt < Now()) {
    // The last second still counts: a token with expiry 1000 works at 1000 and fails at 1001.
    result.error = kExpired;
  } else if (p.rfind("me?", 0) == 0 || p == "me") {
    // The query part is not read, so "me?fields=id" gets the same answer as "me". A path such as
    // "media" matches neither this test nor the friends prefix and ends in the unsupported error.
    result.rawResult = account_.MeAnswer();
  } else if (p.rfind("me/friends", 0) == 0) {
    result.rawResult = account_.FriendsAnswer();
  } else {
    result.error = "Unsupported get request: " + p;
  }
  if (callback) Post(Guarded([callback = std::move(callback), result] { callback(result); }));
}

void DesktopSocialSdk::AppRequest(const std::string& message, SocialAppRequestCallback callback) {
  auto answer = [this, &callback](SocialAppRequestResult result) {
    if (callback) Post(Guarded([callback, result] { callback(result); }));
  };
  if (!initialized_ || !world()) return answer({false, kNotInitialised, "", {}});
  if (!IsLoggedIn()) return answer({false, kNotLoggedIn, "", {}});
  if (pendingLogin_ || pendingInvite_) return answer({false, "Another dialog is open", "", {}});
  // As with a login, an empty callback becomes one that does nothing, so the pending slot still
  // shows that the dialog is taken.
  pendingInvite_ =
      callback ? std::move(callback) : SocialAppRequestCallback([](const SocialAppRequestResult&) {});
  std::vector<std::string> names;
  for (const auto& f : account_.friends) names.push_back(f.name);
  Card().Open(DesktopSocialCard::Mode::Invite, message, names);
}

// Acts only while the card is open, so a second accept does nothing once the first has hidden it.
void DesktopSocialSdk::CardAccepted() {
  DesktopSocialCard* card = card_.get();
  if (!card || !card->IsOpen()) return;
  card->Hide();
  // The exchange empties the slot before the answer is posted, so the game can open another dialog
  // from its callback.
  if (SocialLoginCallback login = std::exchange(pendingLogin_, nullptr)) {
    SocialLoginResult result;
    if (IssueToken(askedPermissions_)) {
      account_.loggedIn = true;
      // The granted permissions are stored because Initialize issues the next run's token from
      // them.
      account_.granted = askedPermissions_;
      account_.Save(accountPath_);
    } else {
      result.error = "The session could not be issued";
    }
    Post(Guarded([login, result] { login(result); }));
    return;
  }
  if (SocialAppRequestCallback invite = std::exchange(pendingInvite_, nullptr)) {
    SocialAppRequestResult result;
    // The current time serves as the request id. At time 1000 with friends "7" and "8" the text is
    // {"request":"1000","to":["7","8"]}.
    nlohmann::json raw{{"request", fmt::format("{}", Now())}, {"to", nlohmann::json::array()}};
    for (const auto& f : account_.friends) {
      result.to.push_back(f.id);
      raw["to"].push_back(f.id);
    }
    // The replace handler swaps invalid UTF-8 in an id for a replacement character, where the
    // default handler would throw.
    result.rawResult = raw.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    Post(Guarded([invite, result] { invite(result); }));
  }
}

// Unlike accepting, this goes on when the card is already closed or gone, so a waiting callback
// still gets its answer and its slot is freed. The account and token stay as they were.
void DesktopSocialSdk::CardCancelled() {
  DesktopSocialCard* card = card_.get();
  if (card && card->IsOpen()) card->Hide();
  if (SocialLoginCallback login = std::exchange(pendingLogin_, nullptr)) {
    Post(Guarded([login] { login({true, ""}); }));
    return;
  }
  if (SocialAppRequestCallback invite = std::exchange(pendingInvite_, nullptr))
    Post(Guarded([invite] { invite({true, "", "{\"cancelled\":true}", {}}); }));
}

}  // namespace platform
