#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "backend/BackendStore.h"

struct pg_conn;

namespace backend {

// All records in one PostgreSQL database, reached through libpq. A small pool of connections
// serves the request threads; several servers may share the database, and every write that
// must not interleave with another server's runs in one transaction.
class PostgresStore final : public BackendStore {
 public:
  explicit PostgresStore(int connections);
  ~PostgresStore() override;
  PostgresStore(const PostgresStore&) = delete;
  PostgresStore& operator=(const PostgresStore&) = delete;

  // Connects and creates the tables when missing; false and `error` when it cannot.
  bool Open(const std::string& url, std::string& error);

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

  class Lease;

 private:
  pg_conn* Acquire();
  void Release(pg_conn* connection);
  pg_conn* Connect(std::string& error) const;

  const int maxConnections_;
  std::string url_;
  std::mutex mutex_;
  std::condition_variable released_;
  std::vector<pg_conn*> idle_;
  int open_ = 0;
};

}  // namespace backend
