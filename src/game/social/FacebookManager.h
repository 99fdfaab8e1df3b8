#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/ui/Button.h"
#include "platform/social/SocialTypes.h"

namespace capshot {

class TarvockPopUp;

// The end screen's connect and invite rewards. Connecting pays DEFINE_CONNECT_USER_GEM once per
// installation ("fbconnect"); each invited friend pays DEFINE_INVITE_USER_MORE_GEM, at most once in
// three days per friend. Days are whole UTC days since the epoch, so the limit holds across a new year.
// A friend's reward is kept under SocialIds::FriendKey (a prefix and the id's digits) and that key +
// "week"; an id that is not digits earns nothing and writes nothing.
//
// The gem animation is not ours: each payment is raised on SocialChannels::GemRewardEvent, which a
// running level manager answers.
class FacebookManager : public engine::SingletonPersistentAutoCreate<FacebookManager> {
 public:
  static constexpr const char* FB_CONNECT = "fbconnect";
  static constexpr const char* WEEK = "week";
  static constexpr const char* INVITE_MESSAGE = "Invite friend get more fun!!!";
  static constexpr int kInviteLimitDays = 3;
  using Clock = std::function<std::int64_t()>;  // UTC epoch seconds

  // Where "now" comes from (tests); unset: the system clock.
  Clock clock;

  void InitFB();
  void OnClickFacebookConnect(engine::GameObject* gemA);
  void OnClickFacebookInvite(engine::GameObject* gemA, TarvockPopUp* jamPopUp);
  void InviteFriendToJoin();
  void ReceiveGem(const std::string& userInvite, int gem);

  // Whole UTC days since 1970-01-01.
  std::int64_t Today() const;
  static std::int64_t DayOf(std::int64_t epochSeconds);
  // Whether the friend earned a reward fewer than kInviteLimitDays days ago.
  bool IsInviteLimited(const std::string& friendKey) const;
  engine::GameObject* gemCounter() const { return gemAmount_.get(); }

 protected:
  void Start() override { InitFB(); }

 private:
  void ConnectLoginEnded(const platform::SocialLoginResult& result);
  void InviteEnded(const platform::SocialAppRequestResult& result);

  engine::Ref<engine::GameObject> gemAmount_;
  engine::Ref<TarvockPopUp> popup_;
};

// The end screen's connect button (its builder binds the tap to OnClick): pays the connect reward through
// FacebookManager and reports the tap.
class FacebookConnect : public engine::Component {
 public:
  engine::GameObject* gemAmount = nullptr;  // authored: the gem counter to animate
  engine::Ref<engine::Button> button;       // authored

  void OnClick();
};

// The end screen's invite button.
class FacebookInvite : public engine::Component {
 public:
  engine::GameObject* gemAmount = nullptr;  // authored
  TarvockPopUp* popup = nullptr;            // authored: shows the Facebook error notice
  engine::Ref<engine::Button> button;       // authored

  void OnClick();
};

}  // namespace capshot
