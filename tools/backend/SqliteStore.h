#pragma once

#include <mutex>
#include <string>

#include "backend/BackendStore.h"

struct sqlite3;

namespace backend {

// All records in one SQLite file (WAL). One connection, serialised by a mutex, since requests
// arrive on many threads; several servers may share the file, writes then wait for each other.
class SqliteStore final : public BackendStore {
 public:
  SqliteStore() = default;
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // Opens or creates the file and its tables; false and `error` when it cannot.
  bool Open(const std::string& path, std::string& error);

  bool FindDevice(const std::string& tkuid, std::optional<DeviceRecord>& out) override;
  bool InsertDevice(const DeviceRecord& device) override;
  bool RefreshDevice(const DeviceRecord& device) override;
  bool InsertEvents(const DeviceRecord& device, const TrackingBatchInfo& info,
                    const std::vector<TrackingEventRecord>& events, std::int64_t receivedAtMs) override;
  SendOutcome InsertMessage(const MessageRecord& message, std::int64_t repeatSinceMs) override;
  std::optional<std::vector<MessageRecord>> FetchMessages(const std::string& bundleId,
                                                          const std::string& toFacebookId,
                                                          const std::string& messageType,
                                                          std::int64_t nowMs) override;
  MarkOutcome MarkMessageRead(const std::string& bundleId, const std::string& messageId,
                              const std::string& caller, std::int64_t nowMs) override;
  std::optional<std::string> LoadSave(const std::string& bundleId, const std::string& facebookId) override;
  bool StoreSave(const std::string& bundleId, const std::string& facebookId, const std::string& data,
                 const std::string& tkuid, std::int64_t nowMs) override;
  bool CountPromoHit(const std::string& campaignId, const std::string& kind, std::int64_t nowMs) override;

 private:
  void Close();
  bool Exec(const char* sql);
  void LogSqlError(const char* what);

  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace backend
