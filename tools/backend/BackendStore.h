#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

enum class SendOutcome { Stored, Repeated, Failed };
enum class MarkOutcome { Marked, NotFound, NotAddressee, Failed };

// Where the server keeps its records. Every implementation keeps nothing in the process that
// another server on the same storage would need: several servers may share one database, so
// each write is atomic on its own and every id comes from a random source, never a counter here.
// Every statement takes outside text as bound parameters only.
class BackendStore {
 public:
  virtual ~BackendStore() = default;

  // False on a storage failure; `out` is empty when the device is unknown.
  virtual bool FindDevice(const std::string& tkuid, std::optional<DeviceRecord>& out) = 0;
  virtual bool InsertDevice(const DeviceRecord& device) = 0;
  // Refreshes the facts a device reported on a later authentication.
  virtual bool RefreshDevice(const DeviceRecord& device) = 0;

  // Stores the whole batch or nothing.
  virtual bool InsertEvents(const DeviceRecord& device, const TrackingBatchInfo& info,
                            const std::vector<TrackingEventRecord>& events, std::int64_t receivedAtMs) = 0;

  // Stores the message, unless the same sender sent the same message to the same addressee at or
  // after `repeatSinceMs` and it is still unread: that is a client repeating a send whose answer
  // it missed, and the gift is already stored (Repeated). Atomic across servers.
  virtual SendOutcome InsertMessage(const MessageRecord& message, std::int64_t repeatSinceMs) = 0;
  // Unread, unexpired messages for the addressee, oldest first; each is marked delivered.
  virtual std::optional<std::vector<MessageRecord>> FetchMessages(const std::string& bundleId,
                                                                  const std::string& toFacebookId,
                                                                  const std::string& messageType,
                                                                  std::int64_t nowMs) = 0;
  // Only a message that was delivered to its addressee can be marked, and only by that addressee.
  virtual MarkOutcome MarkMessageRead(const std::string& bundleId, const std::string& messageId,
                                      const std::string& caller, std::int64_t nowMs) = 0;

  // nullopt on a storage failure; an empty text when nothing is stored.
  virtual std::optional<std::string> LoadSave(const std::string& bundleId, const std::string& facebookId) = 0;
  // Replaces the record; its revision counts the saves that changed it, so a repeated save of the
  // same data is stored once.
  virtual bool StoreSave(const std::string& bundleId, const std::string& facebookId, const std::string& data,
                         const std::string& tkuid, std::int64_t nowMs) = 0;

  virtual bool CountPromoHit(const std::string& campaignId, const std::string& kind, std::int64_t nowMs) = 0;
};

// "postgresql://..." and "postgres://..." name a PostgreSQL database; anything else is a SQLite file.
bool IsPostgresLocation(const std::string& location);

// Opens (and prepares the tables of) the store at `location`; nullptr and `error` when it cannot.
// The error never repeats the location, which may carry a password. `connections` bounds how
// many connections a PostgreSQL store keeps.
std::unique_ptr<BackendStore> OpenBackendStore(const std::string& location, int connections,
                                               std::string& error);

}  // namespace backend
