#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/net/HttpClient.h"
#include "engine/tasks/Task.h"
#include "game/services/GameInfo.h"
#include "game/social/MessageRecords.h"

namespace capshot {

// Gifts between friends: messages held by the backend, addressed from one social id to another. Keeps
// the player's waiting gifts for the gifting screens and marks a gift read once collected. Every request
// carries the session token in "Social-Token" beside "Tarvock-Token", so the backend knows who asks.
//
// A fetch while another runs is answered when that one ends; an answer replaces the held messages only
// once all of it has been read (a malformed one keeps them and reports failure); a logout forgets them.
// A gift being collected is left out of what the screens see, and goes once the backend marked it.
class Messenger : public engine::SingletonPersistent<Messenger> {
 public:
  static constexpr const char* GIFT = "gift";
  static constexpr const char* MESSAGES_API = "player/messages";
  static constexpr const char* SEND_API = "player/messages/send";
  static constexpr const char* MARK_API = "player/messages/mark";
  static constexpr const char* SOCIAL_TOKEN_HEADER = "Social-Token";
  static constexpr double REQUEST_TIMEOUT = 2;
  static constexpr std::size_t kMaxMessages = 500;  // more than any inbox; the rest is left for later

  using Done = std::function<void(bool)>;

  // Authored.
  GameInfo gameInfo;

  // Sends one message; `done` (if given) hears whether the backend took it.
  void SendMessage(const std::string& fromID, const std::string& toID, const std::string& text,
                   const std::string& message, const std::string& messageType, Done done = {});
  // The held gifts if fetched for this id; else asks the backend. No id (logged out): false at once.
  void FetchGifts(const std::string& facebookId, Done callbackDone = {});
  // The held gifts not being collected (a gift whose read mark is on its way is not shown again).
  std::size_t GiftCount() const;
  void ForEachGift(const std::function<void(const MessageInfo&)>& callback) const;
  const MessageInfo* FindGift(const std::string& messageId) const;
  void MarkRead(const std::string& messageId, Done done = {});
  void ForceRefreshGifts() { areMessagesFetched_ = false; }
  void OnMessageNotify(const std::string& message);
  // Forgets every held message (a logout: they were another account's).
  void Clear();

  bool AreMessagesFetched() const { return areMessagesFetched_; }
  bool IsFetchingMessages() const { return isFetchingMessages_; }

  // Reads an answer of "player/messages": every element, first of each id kept; nothing when the
  // answer or one of its elements is not a message.
  static std::optional<std::vector<MessageInfo>> ParseMessages(const std::string& body, std::string& error);

 protected:
  void Awake() override;

 private:
  engine::HttpRequest Request(const std::string& path, const std::string& body) const;
  engine::Task Fetch(std::string facebookId, std::uint64_t generation);
  engine::Task Send(SendMessageFormRequest request, Done done);
  engine::Task Mark(MarkMessageFormRequest request, Done done);
  void EndFetch(bool outcome);

  std::vector<MessageInfo> messages_;  // in the order received
  std::set<std::string> collecting_;   // read marks on their way
  std::string fetchedFor_;
  bool areMessagesFetched_ = false;
  bool isFetchingMessages_ = false;
  std::vector<Done> waiting_;
  // Bumped by Clear: an answer to a fetch made before it belongs to the account that logged out.
  std::uint64_t generation_ = 0;
};

}  // namespace capshot
