/*
 * Sends gifts, fetches the waiting ones and marks them read, each as a coroutine that posts a
 * request and reports a bool. FetchGifts answers from the held messages when it can; otherwise
 * callers queue in `waiting_` until EndFetch answers them together. MarkRead puts an id into
 * `collecting_`, which hides that gift from GiftCount and ForEachGift until Mark has its answer.
 * Clear raises `generation_`, so a fetch started before a logout cannot store its messages
 * afterwards.
 */
#include "game/social/Messenger.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/net/HttpSystem.h"
#include "game/core/Logger.h"
#include "game/core/Utils.h"
#include "game/events/EventChannels.h"
#include "game/social/FBManager.h"
#include "game/social/SocialChannels.h"

namespace capshot {

namespace {
constexpr const char* kMessengerTag = "[Messenger]";
using nlohmann::json;

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes of non-ASCII text can be.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Accepts a JSON integer or a string made of digits alone: 120 and "120" both give 120, while 1.5,
// "12a", "-5" and "" give nothing.
std::optional<std::int64_t> WholeNumber(const json& j) {
  if (j.is_number_integer()) return j.get<std::int64_t>();
  if (j.is_number_unsigned() && j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX))
    return static_cast<std::int64_t>(j.get<std::uint64_t>());
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s.empty() || s.size() > 19 ||
        !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
      return std::nullopt;
    return std::stoll(s);
  }
  return std::nullopt;
}

// Empty when there is no FBManager; Request then leaves the social header out.
std::string SessionToken() {
  FBManager* fb = FBManager::Instance();
  return fb ? fb->GetAccessToken() : "";
}
}  // namespace

void Messenger::Awake() {
  // A logout leaves nothing of that account's messages behind.
  auto* listener = gameObject().AddComponent<BasicEventListener>();
  listener->Event = &SocialChannels::Instance().LogoutSuccessEvent;
  listener->Response.push_back([this] { Clear(); });
  listener->Event->RegisterListener(listener);  // it was enabled before it had its channel
}

engine::HttpRequest Messenger::Request(const std::string& path, const std::string& body) const {
  engine::HttpRequest request =
      Utils::GetRequest(gameInfo.EndpointUrl(path), "POST", gameInfo.tarvockToken, body, REQUEST_TIMEOUT);
  const std::string token = SessionToken();
  if (!token.empty()) request.headers.emplace_back(SOCIAL_TOKEN_HEADER, token);
  return request;
}

// All or nothing: one bad element fails the whole answer and `error` says why, so the caller can
// keep what it holds. An empty array is a valid answer with no messages.
std::optional<std::vector<MessageInfo>> Messenger::ParseMessages(const std::string& body,
                                                                 std::string& error) {
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // check catches.
  const json j = json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_array()) {
    error = "the answer is not a JSON array";
    return std::nullopt;
  }
  std::vector<MessageInfo> out;
  std::set<std::string> seen;
  for (const json& element : j) {
    if (!element.is_object()) {
      error = "an element is not an object";
      return std::nullopt;
    }
    MessageInfo m;
    // False when the member is missing or is not a string; `into` is then left untouched.
    auto text = [&element](const char* name, std::string& into) {
      auto it = element.find(name);
      if (it == element.end() || !it->is_string()) return false;
      into = it->get<std::string>();
      return true;
    };
    auto expiry = element.find("expiredAt");
    const std::optional<std::int64_t> expiredAt =
        expiry == element.end() ? std::nullopt : WholeNumber(*expiry);
    if (!text("messageId", m.messageId) || !text("fromFacebookId", m.fromFacebookId) ||
        !text("message", m.message) || !text("messageType", m.messageType) ||
        !text("messageState", m.messageState) || !expiredAt || m.messageId.empty()) {
      error = "an element lacks a member of a message";
      return std::nullopt;
    }
    m.expiredAt = *expiredAt;
    // The result is ignored on purpose: this member is optional and stays empty when it is absent.
    text("text", m.text);
    if (!seen.insert(m.messageId).second) continue;  // the first of an id is kept
    // Goes on instead of breaking off, so elements past the cap are still checked. Of 502 distinct
    // messages 500 are kept, but a malformed last one still fails the answer.
    if (out.size() >= kMaxMessages) continue;
    out.push_back(std::move(m));
  }
  return out;
}

void Messenger::SendMessage(const std::string& fromID, const std::string& toID, const std::string& text,
                            const std::string& message, const std::string& messageType, Done done) {
  // The record holds `text` last, after the type, while the parameters have it before `message`;
  // this list must follow the order of the record.
  SendMessageFormRequest request{gameInfo.bundleId, fromID, toID, message, messageType, text};
  StartTask(Send(std::move(request), std::move(done)));
}

// The request and callback are taken by value because the coroutine still uses them after
// co_await, when the caller's arguments may be gone.
engine::Task Messenger::Send(SendMessageFormRequest request, Done done) {
  engine::HttpResponse response =
      co_await engine::Http::Send(Request(SEND_API, Utils::GetBodyRawFromSerializeClass(request)));
  bool ok = false;
  if (!response.Succeeded())
    Logger::Error("[SendingMessage] Error" + response.error, kMessengerTag);
  else if ((ok = response.statusCode == 200))
    Logger::Important("[SendingMessage] Success!", kMessengerTag);
  else
    Logger::Warning("[SendingMessage] Warning with response code: " + std::to_string(response.statusCode),
                    kMessengerTag);
  if (done) done(ok);
}

void Messenger::FetchGifts(const std::string& facebookId, Done callbackDone) {
  if (facebookId.empty()) {
    // Logged out: nobody to ask for.
    if (callbackDone) callbackDone(false);
    return;
  }
  // The held list answers only if it was fetched for this same id, is not marked stale and no
  // fetch is running.
  if (areMessagesFetched_ && fetchedFor_ == facebookId && !isFetchingMessages_) {
    if (callbackDone) callbackDone(true);
    return;
  }
  // Queued before the check for a running fetch, so the caller that starts a fetch and those that
  // join it are all answered by EndFetch.
  if (callbackDone) waiting_.push_back(std::move(callbackDone));
  if (isFetchingMessages_) return;  // answered when the fetch under way ends
  // Raised before the task starts, since EndFetch at the end of that task is what lowers it.
  isFetchingMessages_ = true;
  StartTask(Fetch(facebookId, generation_));
}

engine::Task Messenger::Fetch(std::string facebookId, std::uint64_t generation) {
  MessageFormRequest request{gameInfo.bundleId, facebookId, GIFT};
  engine::HttpResponse response =
      co_await engine::Http::Send(Request(MESSAGES_API, Utils::GetBodyRawFromSerializeClass(request)));
  bool outcome = false;
  // Tested before the answer is looked at, so even a good one is not stored after a logout.
  if (generation != generation_) {
    Logger::Important("[FetchingMessages] dropped: the player logged out meanwhile", kMessengerTag);
  } else if (!response.Succeeded()) {
    Logger::Error("[FetchingMessages] Error" + response.error, kMessengerTag);
  } else if (response.statusCode == 200) {
    std::string error;
    std::optional<std::vector<MessageInfo>> read = ParseMessages(std::string(response.Text()), error);
    if (!read) {
      Logger::Error("[FetchingMessages] unreadable answer, keeping the messages held: " + error,
                    kMessengerTag);
    } else {
      messages_ = std::move(*read);
      fetchedFor_ = facebookId;
      areMessagesFetched_ = true;
      Logger::Important("[FetchingMessages] Success!", kMessengerTag);
      outcome = true;
    }
  } else {
    Logger::Warning("[FetchingMessages] Warning with response code: " + std::to_string(response.statusCode),
                    kMessengerTag);
  }
  // Every branch above comes through here; a path that left earlier would keep the flag raised and
  // the waiting callers unanswered.
  EndFetch(outcome);
}

void Messenger::EndFetch(bool outcome) {
  isFetchingMessages_ = false;
  // The flag is lowered and the queue emptied before anyone is called. A callback may then call
  // FetchGifts again, and its entry goes into the fresh queue instead of the one being walked.
  std::vector<Done> waiting = std::exchange(waiting_, {});
  for (Done& done : waiting)
    if (done) done(outcome);
}

std::size_t Messenger::GiftCount() const {
  std::size_t n = 0;
  // The comparison adds 1 or 0: three held messages with one being collected give 2.
  for (const MessageInfo& m : messages_) n += collecting_.count(m.messageId) == 0;
  return n;
}

void Messenger::ForEachGift(const std::function<void(const MessageInfo&)>& callback) const {
  if (!callback) return;
  const std::vector<MessageInfo> snapshot = messages_;  // a callback may refresh or clear
  // The list is a copy but `collecting_` is read live, so a gift marked by an earlier callback is
  // skipped.
  for (const MessageInfo& m : snapshot)
    if (collecting_.count(m.messageId) == 0) callback(m);
}

// Also finds gifts being collected. The pointer leads into `messages_`, so it must not be kept
// across a fetch, a successful mark or a Clear.
const MessageInfo* Messenger::FindGift(const std::string& messageId) const {
  for (const MessageInfo& m : messages_)
    if (m.messageId == messageId) return &m;
  return nullptr;
}

void Messenger::MarkRead(const std::string& messageId, Done done) {
  collecting_.insert(messageId);
  StartTask(Mark({gameInfo.bundleId, messageId}, std::move(done)));
}

engine::Task Messenger::Mark(MarkMessageFormRequest request, Done done) {
  engine::HttpResponse response =
      co_await engine::Http::Send(Request(MARK_API, Utils::GetBodyRawFromSerializeClass(request)));
  bool ok = false;
  // Taken out whatever the outcome: after a failure the gift counts as waiting again, and after a
  // success it leaves `messages_` below before `done` runs.
  collecting_.erase(request.messageId);
  if (!response.Succeeded()) {
    Logger::Error("[MarkReadMessage] Error" + response.error, kMessengerTag);
  } else if (response.statusCode == 200) {
    Logger::Important("[MarkReadMessage] Success", kMessengerTag);
    // Collected: it is not shown again, whatever the screens ask before the next fetch.
    std::erase_if(messages_, [&](const MessageInfo& m) { return m.messageId == request.messageId; });
    // The next FetchGifts asks the backend again; until then the remaining messages stay readable.
    areMessagesFetched_ = false;
    ok = true;
  } else {
    Logger::Warning("[MarkReadMessage] Warning with response code: " + std::to_string(response.statusCode),
                    kMessengerTag);
  }
  if (done) done(ok);
}

void Messenger::OnMessageNotify(const std::string& message) {
  // GIFT is lower case, so lowering the notice is enough: "New GIFT" matches. Nothing is fetched
  // here; the held list just stops answering FetchGifts.
  if (Lower(message).find(GIFT) != std::string::npos) areMessagesFetched_ = false;
}

void Messenger::Clear() {
  messages_.clear();
  collecting_.clear();
  fetchedFor_.clear();
  areMessagesFetched_ = false;
  ++generation_;
}

}  // namespace capshot
