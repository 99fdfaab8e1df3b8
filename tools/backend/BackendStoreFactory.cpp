/*
 * Chooses where data is kept by the form of the location text: a PostgreSQL URL opens a pooled
 * server store, other non-empty text goes to SQLite. An empty location or a failed open returns
 * null.
 */
#include <memory>

#include "backend/BackendStore.h"
#include "backend/PostgresStore.h"
#include "backend/SqliteStore.h"

namespace backend {

bool IsPostgresLocation(const std::string& location) {
  // With position 0, rfind can match at the start alone, so this is a prefix test.
  return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

std::unique_ptr<BackendStore> OpenBackendStore(const std::string& location, int connections,
                                               std::string& error) {
  if (location.empty()) {
    error = "no database given";
    return nullptr;
  }
  if (IsPostgresLocation(location)) {
    auto store = std::make_unique<PostgresStore>(connections);
    if (!store->Open(location, error)) return nullptr;
    return store;
  }
  auto store = std::make_unique<SqliteStore>();
  if (!store->Open(location, error)) return nullptr;
  return store;
}

}  // namespace backend
