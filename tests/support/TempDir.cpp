/*
 * Names each folder from the process id, a clock reading and a running counter, so parallel test
 * processes and objects made in quick succession get different paths.
 */
#include "support/TempDir.h"

#include <unistd.h>

#include <atomic>
#include <chrono>

namespace capshot::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  path_ = std::filesystem::temp_directory_path() / ("capshot-test-" + std::to_string(getpid()) + "-" +
                                                    std::to_string(stamp) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // Passing an error_code makes a failed removal go unreported instead of throwing out of the
  // destructor.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace capshot::test
