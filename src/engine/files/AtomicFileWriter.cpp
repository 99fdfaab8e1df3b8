/*
 * Replaces a file by filling a temporary one and renaming it over the target. Open, any number of
 * Writes and Commit are called in that order, and fd_ and temp_ record what still has to be closed
 * or deleted. The first error sticks until the next Open, and it makes Commit discard the
 * temporary file.
 */
#include "engine/files/AtomicFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace engine {
namespace {

// A rename is only durable once the folder entry itself reaches the disk.
void SyncFolder(const std::filesystem::path& folder) {
  // A target without a folder part lives in the working directory, so that is what gets synced.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

AtomicFileWriter::~AtomicFileWriter() { Abort(); }

bool AtomicFileWriter::Fail(std::string what, int errnoValue) {
  // Later failures are usually consequences of the first, so its text is kept. Returning false
  // lets callers write `return Fail(...)`.
  if (error_.empty()) {
    error_ = std::move(what);
    if (errnoValue != 0) error_ += std::string(": ") + std::strerror(errnoValue);
  }
  return false;
}

bool AtomicFileWriter::Open(const std::string& targetPath, std::string_view tempTag) {
  // Reopening drops any unfinished write along with its temporary file.
  Abort();
  error_.clear();
  written_ = 0;
  target_ = targetPath;
  if (targetPath.empty()) return Fail("no file path given", 0);

  const std::filesystem::path target(targetPath);
  // A path such as "saves/" has an empty file name.
  if (target.filename().empty()) return Fail("'" + targetPath + "' names a folder, not a file", 0);
  const std::filesystem::path folder = target.parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Fail("cannot create folder '" + folder.string() + "': " + ec.message(), 0);
  }

  std::string pattern = targetPath;
  pattern += tempTag;
  pattern += "XXXXXX";
  // mkostemp overwrites the six X characters in place, so it needs a writable, null-terminated
  // copy. The file sits beside the target because rename cannot cross file systems.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) return Fail("cannot create a temporary file beside '" + targetPath + "'", errno);
  temp_ = name.data();
  return true;
}

bool AtomicFileWriter::Write(const void* data, size_t size) {
  if (fd_ < 0) return Fail("write to a file that is not open", 0);
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd_, bytes, size);
    if (n < 0) {
      // Interrupted by a signal before any byte was written, so the same range is tried again.
      if (errno == EINTR) continue;
      return Fail("cannot write '" + temp_ + "'", errno);
    }
    // write may accept only part of the data; the loop goes on with the rest.
    bytes += n;
    size -= static_cast<size_t>(n);
    written_ += static_cast<size_t>(n);
  }
  return true;
}

bool AtomicFileWriter::Commit(Durability durability) {
  if (fd_ < 0) return Fail("commit of a file that is not open", 0);
  // A Write that failed earlier may have left the content incomplete, so it must not reach the
  // target.
  if (!error_.empty()) {
    Abort();
    return false;
  }
  const bool synced = durability == Durability::kSynced;
  if (synced && ::fsync(fd_) != 0) {
    Fail("cannot flush '" + temp_ + "'", errno);
    Abort();
    return false;
  }
  int fd = fd_;
  // Cleared before close, whose descriptor must not be closed a second time by Abort or the
  // destructor, even when close reports an error.
  fd_ = -1;
  if (::close(fd) != 0) {
    Fail("cannot close '" + temp_ + "'", errno);
    ::unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    Fail("cannot replace '" + target_ + "'", errno);
    ::unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  // The temporary name no longer exists after the rename; forgetting it keeps a later Abort from
  // trying to delete it.
  temp_.clear();
  if (synced) SyncFolder(std::filesystem::path(target_).parent_path());
  return true;
}

void AtomicFileWriter::Abort() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

}  // namespace engine
