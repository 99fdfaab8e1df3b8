#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Writes a file so that a reader only ever sees the old content or the complete new content: the bytes go
// to a temporary file beside the target, are flushed to the disk, and the temporary file is then renamed
// over the target. A crash, a full disk or an abort before Commit leaves the target exactly as it was.
// The file is created private to the user (mode 0600). Does not log: callers report Error() their own way.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();  // an uncommitted write is aborted
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Creates the target's folder when missing and opens "<target><tempTag>XXXXXX" beside it.
  bool Open(const std::string& targetPath, std::string_view tempTag = ".tmp-");
  bool Write(const void* data, size_t size);
  bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
  // kSynced: the temporary file is synced before the rename and the folder after, so a power cut leaves
  // the old content or the new, and a Commit that returned stays. kRemakeable, for content the program
  // makes again, the same, whenever the file is missing or unreadable (a default): no disk syncs, so a
  // power cut may leave the file missing, empty or cut short, for its reader to start over.
  enum class Durability { kSynced, kRemakeable };
  // Flushes the temporary file and renames it over the target (syncing as `durability` says).
  bool Commit(Durability durability = Durability::kSynced);
  // Closes and deletes the temporary file; the target is untouched.
  void Abort();

  bool IsOpen() const { return fd_ >= 0; }
  size_t BytesWritten() const { return written_; }
  const std::string& TargetPath() const { return target_; }
  const std::string& TempPath() const { return temp_; }
  // Text of the first failure, empty while all went well.
  const std::string& Error() const { return error_; }

 private:
  bool Fail(std::string what, int errnoValue);

  int fd_ = -1;
  size_t written_ = 0;
  std::string target_;
  std::string temp_;
  std::string error_;
};

}  // namespace engine
