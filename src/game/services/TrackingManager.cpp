/*
 * Collects events in queue_ and moves them to the backend in small batches. SendEvent stamps and
 * queues an event, then StartCheckSendEvents either starts SendingRun at once or lets
 * WaitThenCheck do so after a delay. SendingRun empties the queue through SendBatch, which puts a
 * batch back when its request fails. isSendingEvent_ and waitingTask_ keep runs and timers from
 * doubling up. Code that touches the queue calls EnsureQueueLoaded first, so events from the saved
 * file are numbered ahead of new ones.
 */
#include "game/services/TrackingManager.h"

#include <uuid/uuid.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/net/HttpSystem.h"
#include "engine/tasks/Awaitables.h"
#include "game/core/Logger.h"
#include "game/core/OfflineData.h"
#include "game/core/SaveString.h"
#include "game/core/Utils.h"
#include "game/services/DeviceInfo.h"
#include "game/services/TarvockSDK.h"
#include "game/services/TrackingMessage.h"
#include "platform/social/SocialAnalytics.h"

namespace capshot {

namespace {
constexpr const char* kTrackingManagerTag = "[TrackingManager]";

std::string NewGuid() {
  uuid_t raw;
  uuid_generate_random(raw);
  // A UUID in text form has 36 characters; the 37th is the terminating zero.
  char text[37] = {};
  uuid_unparse_lower(raw, text);
  return text;
}

// Marks a sending run as active until its coroutine leaves scope, by co_return or by exception. It
// refers to the manager's own flag, so a copy would clear that flag too early.
struct EventSendInFlight {
  bool& flag;
  explicit EventSendInFlight(bool& f) : flag(f) { flag = true; }
  ~EventSendInFlight() { flag = false; }
  EventSendInFlight(const EventSendInFlight&) = delete;
  EventSendInFlight& operator=(const EventSendInFlight&) = delete;
};
}  // namespace

void TrackingManager::Awake() {
  // 2000-01-01: long enough ago that the first session id is always fresh.
  startPauseTime_ = std::chrono::sys_days{std::chrono::year{2000} / 1 / 1};
  cfgId_ = OfflineData::GetString(SaveString::CFGID, "localConfig");
  GenerateUID();
}

std::chrono::system_clock::time_point TrackingManager::Now() const {
  return clock_ ? clock_() : std::chrono::system_clock::now();
}

// Keeps the current session id unless there is none or the time since startPauseTime_ exceeds the
// limit: a pause of exactly 60 seconds keeps the session, 61 seconds starts a new one.
void TrackingManager::GenerateUID() {
  const auto now = Now();
  if (id_.empty() || now - startPauseTime_ > std::chrono::duration<double>(MAX_SESSION_INTERRUPTED_TIME)) {
    id_ = NewGuid();
    startPauseTime_ = now;
  }
}

bool TrackingManager::IsOnline() const {
  return connectivity_ ? connectivity_() : TarvockSDK::IsInternetConnected();
}

// The whole text must be a number: "3.5" gives 3.5, while "12abc" stops before the end and gives
// nothing. std::from_chars accepts no leading '+' or space, but it does accept "inf" and "nan",
// which the finite check turns away.
std::optional<double> TrackingManager::ValueToSum(const std::string& value) {
  if (value.empty()) return std::nullopt;
  double number = 0;
  const char* begin = value.data();
  const char* end = begin + value.size();
  auto [last, ec] = std::from_chars(begin, end, number);
  if (ec != std::errc() || last != end || !std::isfinite(number)) return std::nullopt;
  return number;
}

void TrackingManager::SendFBEvent(const std::string& eventName, const std::string& eventValue) {
  platform::ISocialAnalytics& social = platform::SocialAnalytics::Get();
  // An event raised before the SDK is ready is skipped for the SDK only; SendEvent still queues it
  // for the backend.
  if (!social.IsInitialized()) {
    Logger::Important("FB NOT READY", kTrackingManagerTag);
    return;
  }
  social.LogAppEvent(eventName, ValueToSum(eventValue));
}

void TrackingManager::Send(const std::string& eventName, const std::string& eventValue) {
  if (TrackingManager* tracking = Instance()) tracking->SendEvent(eventName, eventValue);
}

void TrackingManager::SendEvent(const std::string& eventName, const std::string& eventValue) {
  SendFBEvent(eventName, eventValue);
  // Must come before the numbering below, so that saved events get lower queuedOrder values than
  // this one.
  EnsureQueueLoaded();
  TrackingEvent event;
  event.eventName = eventName;
  event.value = eventValue;
  event.timeInMs = Utils::GetTimeStamp();
  // Session and configuration ids are copied now, so a later change of either does not alter
  // events already waiting.
  event.id = id_;
  event.cfgId = cfgId_;
  event.appVersion = gameInfo_.AppVersion();
  event.queuedOrder = ++queuedCount_;
  queue_.push_back(std::move(event));
  KeepQueueCap();
  StartCheckSendEvents(false);
  Logger::Important("Send event: " + eventName, kTrackingManagerTag);
}

void TrackingManager::SetTKUID(const std::string& uid) {
  tkUID_ = uid;
  StartCheckSendEvents(true);
}

void TrackingManager::FBAppActive(const std::function<void()>& callback) {
  platform::ISocialAnalytics& social = platform::SocialAnalytics::Get();
  if (social.IsInitialized()) {
    social.ActivateApp();
    if (callback) callback();
    return;
  }
  if (platform::SocialAnalytics::IsInitStarted()) return;  // someone else is initialising it
  // Marked before Initialize, so that another call made while it is under way does not start a
  // second one.
  platform::SocialAnalytics::MarkInitStarted();
  // The callback is captured by copy, since the caller's reference may be gone by the time
  // initialisation completes.
  social.Initialize([callback] {
    platform::SocialAnalytics::Get().ActivateApp();
    if (callback) callback();
  });
}

// A stored id alone is not enough: the task it names may have ended, so the scheduler is asked as
// well.
bool TrackingManager::IsWaiting() const { return waitingTask_ != 0 && IsTaskRunning(waitingTask_); }

// With 4 events queued a timer is started unless one is already running; the 5th event starts a
// run at once.
void TrackingManager::StartCheckSendEvents(bool forceSendAll) {
  EnsureQueueLoaded();
  if (queue_.size() >= MAX_EVENTS || forceSendAll) {
    // The active run checks the queue again after each batch, so it can pick up the new events
    // itself.
    if (isSendingEvent_) return;
    // The pending timer is stopped because the run started below takes over its work.
    if (waitingTask_ != 0) {
      StopTask(waitingTask_);
      waitingTask_ = 0;
    }
    StartTask(SendingRun());
  } else if (!IsWaiting() && !queue_.empty()) {
    waitingTask_ = StartTask(WaitThenCheck());
  }
}

engine::Task TrackingManager::WaitThenCheck() {
  co_await engine::RealSeconds(WAITING_TIME);
  // Cleared before the call below, which would otherwise stop the very task that is making it.
  waitingTask_ = 0;
  StartCheckSendEvents(true);
}

engine::Task TrackingManager::SendingRun() {
  if (tkUID_.empty()) co_return;  // stays queued; SetTKUID starts a run
  EventSendInFlight active(isSendingEvent_);
  const bool online = IsOnline();
  if (!online) Logger::Error("Cannot send event when you're offline");
  // Connectivity is read once per run, so an offline run ends without taking anything from the
  // queue.
  while (online && !queue_.empty()) {
    std::vector<TrackingEvent> batch;
    while (batch.size() < MAX_EVENTS && !queue_.empty()) {
      batch.push_back(std::move(queue_.front()));
      queue_.pop_front();
    }
    co_await SendBatch(std::move(batch));
    // An empty queue ends the loop without a last wait; otherwise one second separates batches
    // when there is no failure to back off from.
    if (queue_.empty()) continue;
    // A failing backend is asked less and less often; the failed events stay queued meanwhile.
    const double wait =
        failuresInARow_ > 0 ? RetryDelay(failuresInARow_, world().random().Stream("tracking")) : 1;
    co_await engine::RealSeconds(wait);
  }
}

double TrackingManager::RetryDelay(int failures, engine::RandomStream& random) {
  // RETRY_FIRST_DELAY * 2^(n-1), capped; past 2^20 the cap has long been reached.
  const int doublings = std::clamp(failures - 1, 0, 20);
  const double step = std::min(RETRY_MAX_DELAY, RETRY_FIRST_DELAY * std::ldexp(1.0, doublings));
  // Half the step plus up to as much again: the n-th wait never falls below the (n-1)-th step.
  return step / 2 + static_cast<double>(random.Unit()) * (step / 2);
}

engine::Task TrackingManager::SendBatch(std::vector<TrackingEvent> batch) {
  DeviceInfo& device = DeviceInfo::Instance();
  TrackingMessage message;
  message.bundleId = gameInfo_.bundleId;
  message.country = device.Country();
  message.device = device.DeviceModel();
  message.platform = kPlatform;
  message.tkUid = device.TKUID().empty() ? tkUID_ : device.TKUID();
  message.osVersion = device.OsVersion();
  message.tkSdkVersion = TarvockSDK::GetVersion();
  // Copied rather than moved, because batch must still hold the events if they have to be queued
  // again after the request.
  message.subMessages = batch;

  engine::HttpResponse response = co_await engine::Http::Send(
      Utils::GetRequest(gameInfo_.EndpointUrl(gameInfo_.trackingEventAPI), "POST", gameInfo_.tarvockToken,
                        Utils::GetBodyRawFromSerializeClass(message), 2, ANSWER_MAX_BYTES));
  if (!response.Succeeded()) {
    Logger::Error(std::to_string(response.statusCode) + " - Send event Error: " + response.error,
                  "[TrackingEvent]");
    // The ceiling keeps the counter from overflowing; RetryDelay stops doubling long before 1000,
    // so it does not change the waits.
    failuresInARow_ = std::min(failuresInARow_ + 1, 1000);
    for (TrackingEvent& event : batch) queue_.push_back(std::move(event));
    // Events raised while the batch was away may have filled the queue meanwhile.
    KeepQueueCap();
  } else if (response.statusCode != 200) {
    Logger::Important("Send Event fail code : " + std::to_string(response.statusCode), "[TrackingEvent]");
  } else {
    failuresInARow_ = 0;
  }
}

void TrackingManager::EnsureQueueLoaded() {
  if (queueLoaded_) return;
  // Set before reading, so a file that cannot be loaded is tried only once.
  queueLoaded_ = true;
  if (!Utils::IsSaveFileExist(TRACKING_SAVE)) return;
  try {
    TrackingEventList saved = Utils::LoadFile<TrackingEventList>(TRACKING_SAVE);
    for (TrackingEvent& event : saved.events) {
      // queuedOrder is not saved, so loaded events are numbered afresh in file order.
      event.queuedOrder = ++queuedCount_;
      queue_.push_back(std::move(event));
    }
    KeepQueueCap();
  } catch (const std::exception& e) {
    Logger::Error(std::string("[TrackingEvents]: ") + e.what(), kTrackingManagerTag);
    // The next save would write over it; what could not be read is kept for whoever looks into it.
    Utils::KeepSaveFileAside(TRACKING_SAVE);
  }
}

void TrackingManager::KeepQueueCap() {
  // A failed batch goes back behind newer events, so the front is not always the oldest.
  while (queue_.size() > MAX_QUEUE) {
    // With queuedOrder values 6, 7, 1, 2 in the queue, 1 is dropped first although 6 stands at the
    // front.
    auto oldest = std::min_element(
        queue_.begin(), queue_.end(),
        [](const TrackingEvent& a, const TrackingEvent& b) { return a.queuedOrder < b.queuedOrder; });
    queue_.erase(oldest);
  }
}

const std::deque<TrackingEvent>& TrackingManager::Queue() {
  EnsureQueueLoaded();
  return queue_;
}

void TrackingManager::SaveTrackingEvents() {
  // A pause before any event must not wipe the queue saved by the last run.
  EnsureQueueLoaded();
  if (queue_.empty()) {
    // A file left behind here would bring events that have already left the queue back in the next
    // run.
    Utils::DeleteSaveFile(TRACKING_SAVE);
    return;
  }
  TrackingEventList list;
  list.events.assign(queue_.begin(), queue_.end());
  if (!Utils::SaveFile(list, TRACKING_SAVE))
    Logger::Error("[TrackingEvents]: could not write tracking.bin", kTrackingManagerTag);
}

void TrackingManager::OnApplicationPause(bool paused) {
  if (paused) {
    // The moment of pausing is what GenerateUID measures from on resume. The queue is saved here
    // as well, since a paused application may be ended without further notice.
    startPauseTime_ = Now();
    SaveTrackingEvents();
  } else {
    GenerateUID();
    FBAppActive();
  }
}

}  // namespace capshot
