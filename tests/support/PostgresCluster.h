#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace capshot::test {

// A throwaway PostgreSQL server in a temporary folder, reached over a unix socket in that folder
// (no port to collide with). One per test binary: started on first use, stopped at exit; each test
// takes a fresh database in it. As root, the server runs as the "postgres" user (else "nobody"),
// since PostgreSQL refuses to run as root.
class PostgresCluster {
 public:
  struct Access {
    PostgresCluster* cluster = nullptr;  // nullptr: see `installed` and `why`
    bool installed = false;              // false: PostgreSQL's server programs are not on this machine
    std::string why;
  };
  static Access Shared();

  // A new empty database; its connection URL.
  std::string NewDatabase();
  std::string Url(const std::string& database) const;

  ~PostgresCluster();
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

 private:
  PostgresCluster() = default;
  bool Start(const std::filesystem::path& bindir, std::string& why);

  std::filesystem::path dir_;
  pid_t server_ = -1;
  int databases_ = 0;
};

// First column of the first row of `sql` as text; "" when there is none or the query fails.
std::string PgQueryText(const std::string& url, const std::string& sql);
// The same read as a number; -1 when the query fails.
long long PgQueryInt(const std::string& url, const std::string& sql);
// Runs a statement; false on failure.
bool PgExec(const std::string& url, const std::string& sql);

}  // namespace capshot::test
