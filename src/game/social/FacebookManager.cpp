/*
 * Pays gems for connecting an account and for inviting friends, and records each payment in
 * OfflineData. A tap opens the SDK's login or invite dialog; its result comes back through a
 * callback, is checked against what was paid before, and ends in ReceiveGem. That method writes
 * the same keys the checks read, so a payment blocks its own repeat. The two button components at
 * the end pass their taps on and report them to tracking.
 */
#include "game/social/FacebookManager.h"

#include <chrono>

#include "game/boot/TarvockPopUp.h"
#include "game/core/Logger.h"
#include "game/core/OfflineData.h"
#include "game/events/GameChannels.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/Define.h"
#include "game/services/EventsDef.h"
#include "game/services/TrackingManager.h"
#include "game/social/FBManager.h"
#include "game/social/SocialChannels.h"
#include "game/social/SocialIds.h"
#include "platform/social/SocialAnalytics.h"
#include "platform/social/SocialSdk.h"

namespace capshot {

namespace {
constexpr const char* kFacebookManagerTag = "[FacebookManager]";

}  // namespace

std::int64_t FacebookManager::DayOf(std::int64_t epochSeconds) {
  // Floor division: a moment before the epoch still falls on its own day.
  constexpr std::int64_t kDay = 86400;
  // Plain division rounds towards zero, which would put second -1 on day 0. Here -1 and -86400
  // both give day -1, and -86401 gives day -2; 86399 is still day 0.
  return epochSeconds >= 0 ? epochSeconds / kDay : -((-epochSeconds + kDay - 1) / kDay);
}

std::int64_t FacebookManager::Today() const {
  const std::int64_t now = clock ? clock()
                                 : std::chrono::duration_cast<std::chrono::seconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count();
  return DayOf(now);
}

void FacebookManager::InitFB() {
  platform::ISocialSdk& sdk = platform::SocialSdk::Get();
  // FBManager may have started the SDK first, and either condition alone leaves a gap: the mark
  // covers an initialisation still running, IsInitialized one that has ended.
  if (platform::SocialAnalytics::IsInitStarted() || sdk.IsInitialized()) return;
  platform::SocialAnalytics::MarkInitStarted();
  sdk.Initialize();
}

void FacebookManager::OnClickFacebookConnect(engine::GameObject* gemA) {
  gemAmount_ = gemA;
  platform::ISocialSdk& sdk = platform::SocialSdk::Get();
  if (sdk.IsLoggedIn()) {
    // No gems on this path: the mark alone is set, and ConnectLoginEnded treats the reward as paid
    // once it finds it.
    OfflineData::SetBool(FB_CONNECT, true);
    return;
  }
  sdk.LogInWithReadPermissions(FBManager::Permissions(),
                               [this, life = life()](const platform::SocialLoginResult& result) {
                                 if (life->alive) ConnectLoginEnded(result);
                               });
}

void FacebookManager::ConnectLoginEnded(const platform::SocialLoginResult& result) {
  platform::ISocialSdk& sdk = platform::SocialSdk::Get();
  if (!result.error.empty()) Logger::Error("login failed: " + result.error, kFacebookManagerTag);
  // The SDK's session decides, not the result: a cancel and a failure that leave the player logged
  // out both stop here, before a payment.
  if (!sdk.IsLoggedIn()) {
    Logger::Important(" ------------------- User cancelled login", kFacebookManagerTag);
    return;
  }
  if (const auto token = sdk.CurrentAccessToken())
    Logger::Important(token->userId + " " + platform::JoinedList(token->permissions), kFacebookManagerTag);
  Logger::Important(" ------------------- Facebook login now", kFacebookManagerTag);
  // The rest of the game learns of the login as of any other.
  if (FBManager* fb = FBManager::Instance()) fb->CheckStatus();
  // Paid once per installation: a player who logs out and in again has been paid.
  if (OfflineData::GetBool(FB_CONNECT)) {
    Logger::Important("connect reward already paid", kFacebookManagerTag);
    return;
  }
  // ReceiveGem sets the FB_CONNECT mark tested above, so the next login finds it.
  ReceiveGem(FB_CONNECT, Define::DEFINE_CONNECT_USER_GEM);
}

void FacebookManager::OnClickFacebookInvite(engine::GameObject* gemA, TarvockPopUp* jamPopUp) {
  gemAmount_ = gemA;
  popup_ = jamPopUp;
  // Without a login the tap sends nothing; the counter and popup are stored all the same.
  if (platform::SocialSdk::Get().IsLoggedIn()) InviteFriendToJoin();
}

void FacebookManager::InviteFriendToJoin() {
  platform::SocialSdk::Get().AppRequest(
      INVITE_MESSAGE, [this, life = life()](const platform::SocialAppRequestResult& result) {
        if (life->alive) InviteEnded(result);
      });
}

bool FacebookManager::IsInviteLimited(const std::string& friendKey) const {
  if (!OfflineData::GetBool(friendKey)) return false;
  // Paid on day 20000, a friend is limited on days 20000, 20001 and 20002, and can earn again on
  // 20003. If the clock now says 19999 the difference is -1, which does not limit.
  const std::int64_t since = Today() - OfflineData::GetInt(friendKey + WEEK);
  // A day stored in the future (the clock went back) counts as none.
  return since >= 0 && since < kInviteLimitDays;
}

void FacebookManager::InviteEnded(const platform::SocialAppRequestResult& result) {
  if (result.cancelled) {
    Logger::Important("------- User cancel invite friend !!!!!", kFacebookManagerTag);
    return;
  }
  if (!result.error.empty()) {
    Logger::Error("invite failed: " + result.error, kFacebookManagerTag);
    return;
  }
  Logger::Important("List friend invite: " + result.rawResult, kFacebookManagerTag);
  bool errorShown = false;
  // Friends are judged one by one, so a single answer can pay for some and refuse others. A
  // payment is recorded before the next id is looked at, so an id listed twice is limited the
  // second time.
  for (const std::string& id : result.to) {
    const std::optional<std::string> key = SocialIds::FriendKey(id);
    if (!key) {
      Logger::Error("an invited id that is no user id earns nothing", kFacebookManagerTag);
      continue;
    }
    if (IsInviteLimited(*key)) {
      Logger::Important("Show Error FB invite", kFacebookManagerTag);
      if (!errorShown) {
        // The popup given with the tap comes first, the shared instance is the fallback. The
        // notice is shown at most once per answer, however many friends are limited.
        TarvockPopUp* popup = popup_.get() ? popup_.get() : TarvockPopUp::Instance();
        if (popup) popup->OnShowErrorFB();
        errorShown = true;
      }
      continue;
    }
    ReceiveGem(*key, Define::DEFINE_INVITE_USER_MORE_GEM);
  }
}

void FacebookManager::ReceiveGem(const std::string& userInvite, int gem) {
  {
    // The gems and the mark that they were paid land together, so a crash cannot pay twice.
    OfflineData::Batch batch;
    if (CurrencyManager* currency = CurrencyManager::Instance()) {
      currency->SetCurrencyValue(CurrencyEnum::Type::Gems, gem);
      currency->Save();
    }
    OfflineData::SetBool(userInvite, true);
    // The day is stored beside the mark, under the key IsInviteLimited reads. A count of days,
    // unlike one of seconds, stays small enough for an int.
    OfflineData::SetInt(userInvite + WEEK, static_cast<int>(Today()));
  }
  // The events come after the batch's block has closed, so listeners do not run, or write data of
  // their own, inside it.
  GameChannels::Instance().GemChangeEvent.Raise();
  SocialChannels::Instance().GemRewardEvent.Raise(gem);
}

void FacebookConnect::OnClick() {
  if (FacebookManager* fb = FacebookManager::Instance()) fb->OnClickFacebookConnect(gemAmount);
  // The tap is reported whether or not a login or a payment follows.
  if (TrackingManager* tracking = TrackingManager::Instance())
    tracking->SendEvent(EventsDef::ENDGAME_BTN_CONNECTFB_CLICKED);
}

void FacebookInvite::OnClick() {
  // The popup goes along so that a refused invite can show its notice there.
  if (FacebookManager* fb = FacebookManager::Instance()) fb->OnClickFacebookInvite(gemAmount, popup);
  if (TrackingManager* tracking = TrackingManager::Instance())
    tracking->SendEvent(EventsDef::ENDGAME_BTN_INVITE_CLICKED);
}

}  // namespace capshot
