#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace backend {

struct DeviceRecord {
  std::string tkuid;
  std::string bundleId;
  std::string developerDeviceId;
  std::string advertisingId;
  std::string platform;
  std::string country;
  std::string device;
  std::string osVersion;
  std::int64_t createdAtMs = 0;
  std::int64_t lastSeenAtMs = 0;
};

// What a tracking batch says about the device that sent it, stored beside each event.
struct TrackingBatchInfo {
  std::string country;
  std::string device;
  std::string platform;
  std::string osVersion;
  std::string sdkVersion;
};

struct TrackingEventRecord {
  std::string eventName;
  std::string value;
  std::int64_t timeInMs = 0;
  std::string sessionId;
  std::string cfgId;
  std::string appVersion;
};

struct MessageRecord {
  std::string messageId;
  std::string bundleId;
  std::string fromFacebookId;
  std::string toFacebookId;
  std::string message;
  std::string messageType;
  std::string text;
  std::string state;  // "unread" until the addressee marks it, then "read"
  std::int64_t createdAtMs = 0;
  std::int64_t expiresAtMs = 0;
};

enum class MarkOutcome { Marked, NotFound, NotAddressee, Failed };

// All of the server's records in one SQLite file. Every statement is prepared with bound
// parameters; one connection, serialised by a mutex, since requests arrive on many threads.
class BackendStore {
 public:
  BackendStore() = default;
  ~BackendStore();
  BackendStore(const BackendStore&) = delete;
  BackendStore& operator=(const BackendStore&) = delete;

  // Opens or creates the file and its tables; false and `error` when it cannot.
  bool Open(const std::string& path, std::string& error);
  void Close();
  bool IsOpen() const;

  std::optional<DeviceRecord> FindDevice(const std::string& tkuid);
  bool InsertDevice(const DeviceRecord& device);
  // Refreshes the facts a device reported on a later authentication.
  bool RefreshDevice(const DeviceRecord& device);

  // Stores the whole batch or nothing.
  bool InsertEvents(const DeviceRecord& device, const TrackingBatchInfo& info,
                    const std::vector<TrackingEventRecord>& events, std::int64_t receivedAtMs);

  bool InsertMessage(const MessageRecord& message);
  // Unread, unexpired messages for the addressee, oldest first; each is marked delivered.
  std::optional<std::vector<MessageRecord>> FetchMessages(const std::string& bundleId,
                                                          const std::string& toFacebookId,
                                                          const std::string& messageType, std::int64_t nowMs);
  // Only a message that was delivered to its addressee can be marked; `caller`, when given,
  // must be that addressee.
  MarkOutcome MarkMessageRead(const std::string& bundleId, const std::string& messageId,
                              const std::optional<std::string>& caller, std::int64_t nowMs);

  // nullopt on a storage failure; an empty text when nothing is stored.
  std::optional<std::string> LoadSave(const std::string& bundleId, const std::string& facebookId);
  bool StoreSave(const std::string& bundleId, const std::string& facebookId, const std::string& data,
                 const std::string& tkuid, std::int64_t nowMs);

  bool CountPromoHit(const std::string& campaignId, const std::string& kind, std::int64_t nowMs);

 private:
  bool Exec(const char* sql);
  void LogSqlError(const char* what);

  sqlite3* db_ = nullptr;
  mutable std::mutex mutex_;
};

}  // namespace backend
