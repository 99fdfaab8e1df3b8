#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/tasks/Task.h"
#include "game/services/GameInfo.h"
#include "game/services/TrackingEvent.h"

namespace capshot {

// Queues every reported event, stamped with time, play session and configuration id, and sends the
// queue to the backend in batches of at most five once the player identity is known. The queue is
// written to "tracking.bin" when the application is paused and read back on first use, so it survives
// the process. Each event also goes to the social network SDK's app analytics when that is ready.
// A failed batch goes back to the queue and the run waits longer after each failure in a row (see
// RetryDelay), so a backend in trouble is not asked every second for as long as the game runs.
class TrackingManager : public engine::SingletonPersistentAutoCreate<TrackingManager> {
 public:
  static constexpr std::size_t MAX_QUEUE = 500;
  static constexpr std::size_t MAX_EVENTS = 5;
  static constexpr double WAITING_TIME = 10;                  // seconds a short queue waits
  static constexpr double MAX_SESSION_INTERRUPTED_TIME = 60;  // seconds of pause that end a session
  static constexpr const char* TRACKING_SAVE = "tracking.bin";
  static constexpr const char* kPlatform = "Android";
  // Only the status of a tracking answer is read; its body is at most an error text.
  static constexpr std::size_t ANSWER_MAX_BYTES = 64 * 1024;
  // Waits after failed batches: the n-th failure in a row waits between half and all of
  // RETRY_FIRST_DELAY * 2^(n-1) seconds, never more than RETRY_MAX_DELAY; a sent batch starts over.
  static constexpr double RETRY_FIRST_DELAY = 2;
  static constexpr double RETRY_MAX_DELAY = 300;

  using Clock = std::function<std::chrono::system_clock::time_point()>;

  void SendEvent(const std::string& eventName, const std::string& eventValue = "");
  // SendEvent on the running tracker; nothing when there is none (a test world without services).
  static void Send(const std::string& eventName, const std::string& eventValue = "");
  void SendFBEvent(const std::string& eventName, const std::string& eventValue = "");
  void Initialize(const GameInfo& gameInfo) { SetGameInfo(gameInfo); }
  void SetGameInfo(const GameInfo& info) { gameInfo_ = info; }
  // Keeps the identity and sends what is queued.
  void SetTKUID(const std::string& uid);
  void SetCFGID(const std::string& cfgId) { cfgId_ = cfgId; }
  // Tells the social SDK the app is active (initialising it first when nobody has), then runs callback.
  void FBAppActive(const std::function<void()>& callback = {});
  // A full batch (or forceSendAll) starts a sending run; a short queue waits WAITING_TIME first.
  void StartCheckSendEvents(bool forceSendAll = false);
  // Writes the queue to TRACKING_SAVE, or deletes the file when the queue is empty.
  void SaveTrackingEvents();

  // Where a sending run reads connectivity: the boot sequence's flag once it exists; until then the
  // platform's reachability.
  void SetConnectivitySource(std::function<bool()> source) { connectivity_ = std::move(source); }
  // The local clock sessions are measured by (tests move it).
  void SetClock(Clock clock) { clock_ = std::move(clock); }

  const std::deque<TrackingEvent>& Queue();
  bool IsSendingEvent() const { return isSendingEvent_; }
  bool IsWaiting() const;
  const std::string& SessionId() const { return id_; }
  const std::string& CFGID() const { return cfgId_; }
  const std::string& TKUID() const { return tkUID_; }

  // Failed batches since the last one that was sent.
  int FailuresInARow() const { return failuresInARow_; }

  // The number an event value stands for, when it reads as a decimal number ("3.5", "-2", "1e3").
  static std::optional<double> ValueToSum(const std::string& value);
  // The wait after the `failures`-th failed batch in a row (1 or more), drawing its jitter from `random`:
  // the jitter keeps many installations from retrying in step, and each wait is at least the one before.
  static double RetryDelay(int failures, engine::RandomStream& random);

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Task SendingRun();
  engine::Task WaitThenCheck();
  engine::Task SendBatch(std::vector<TrackingEvent> batch);
  void EnsureQueueLoaded();
  // Drops the oldest events until the queue holds at most MAX_QUEUE.
  void KeepQueueCap();
  void GenerateUID();
  bool IsOnline() const;
  std::chrono::system_clock::time_point Now() const;

  std::deque<TrackingEvent> queue_;
  bool queueLoaded_ = false;
  std::uint64_t queuedCount_ = 0;
  bool isSendingEvent_ = false;
  int failuresInARow_ = 0;
  std::string tkUID_;
  std::string id_;
  std::string cfgId_ = "localConfig";
  GameInfo gameInfo_;
  std::chrono::system_clock::time_point startPauseTime_;
  engine::TaskId waitingTask_ = 0;
  std::function<bool()> connectivity_;
  Clock clock_;
};

}  // namespace capshot
