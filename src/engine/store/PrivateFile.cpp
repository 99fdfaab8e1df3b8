/*
 * Saves and loads small records as whole files of tagged CBOR. A save encodes the record behind a
 * three-byte mark, passes the bytes to an atomic writer and then clears temporaries left by
 * earlier writes. A load goes the other way: the whole file is read, the mark is checked and cut
 * off, a first pass checks the shape without building anything, and only then is the JSON value
 * built. No state is kept between calls; a failure comes back as false or an empty result.
 */
#include "engine/store/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/files/AtomicFileWriter.h"

namespace engine {
namespace {

constexpr std::string_view kPrivateFileTag = "[PrivateFile]";
constexpr std::string_view kTempTag = ".tmp-";
constexpr std::uint8_t kCborMagic[] = {0xd9, 0xd9, 0xf7};

void LogPrivateFileError(const std::string& message) { Log(LogLevel::Error, kPrivateFileTag, message); }

// Temporary files left by a write that was killed halfway are only litter; clear them once a newer
// write of the same file has landed.
void RemoveStaleTemps(const std::filesystem::path& target) {
  std::error_code ec;
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  const std::string prefix = target.filename().string() + std::string(kTempTag);
  // The listing reports through ec instead of throwing, so a folder that cannot be listed just
  // ends the loop and the save still counts as done.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The full length must fit, tag plus six characters: for "a.dat" the prefix is "a.dat.tmp-"
    // (10 characters), so only names of 16 match and a longer or shorter neighbour is left alone.
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
      // A separate code, because an error stored in ec would end the loop at the first file that
      // cannot be removed.
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

// Our records are a few levels deep. The CBOR reader recurses once per level, so a crafted file of a
// million nested arrays would overflow the stack; a first pass that builds nothing refuses it (and any
// container claiming more elements than there are bytes left) before the real read.
class ShapeCheck : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit ShapeCheck(std::size_t bytes) : bytes_(bytes) {}

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t elements) override { return Enter(elements); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return Leave(); }
  bool start_array(std::size_t elements) override { return Enter(elements); }
  bool end_array() override { return Leave(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

  bool TooDeep() const { return tooDeep_; }

 private:
  static constexpr int kMaxDepth = 64;

  bool Enter(std::size_t elements) {
    // An unknown size (indefinite length) reads as -1; a known one can never exceed the bytes left.
    if (elements != static_cast<std::size_t>(-1) && elements > bytes_) return false;
    // Objects and arrays share the count: 64 open at once pass, the 65th stops the parse before
    // the reader goes deeper.
    if (++depth_ > kMaxDepth) {
      tooDeep_ = true;
      return false;
    }
    return true;
  }
  bool Leave() {
    --depth_;
    return true;
  }

  // Size of the whole body; it stays the ceiling for each container's claimed count throughout the
  // pass.
  std::size_t bytes_;
  int depth_ = 0;
  bool tooDeep_ = false;
};

std::optional<nlohmann::json> DecodeTagged(std::span<const std::uint8_t> bytes, std::string& error) {
  // The size test comes first, so memcmp never reads past the end of an input shorter than the
  // mark.
  if (bytes.size() < sizeof kCborMagic || std::memcmp(bytes.data(), kCborMagic, sizeof kCborMagic) != 0) {
    error = "not a saved record (" + std::to_string(bytes.size()) + " bytes without the record mark)";
    return std::nullopt;
  }
  // The mark is itself a CBOR tag, which the reader rejects by default, so it is cut off before
  // parsing.
  const auto body = bytes.subspan(sizeof kCborMagic);
  const std::string damaged =
      "damaged record (" + std::to_string(bytes.size()) + " bytes, truncated or garbage)";
  try {
    ShapeCheck check(body.size());
    // Strict here and in the real read: bytes left over after one complete record make the input
    // damaged.
    if (!nlohmann::json::sax_parse(body.begin(), body.end(), &check, nlohmann::json::input_format_t::cbor,
                                   /*strict=*/true)) {
      error =
          check.TooDeep() ? "record nested too deeply (" + std::to_string(bytes.size()) + " bytes)" : damaged;
      return std::nullopt;
    }
    nlohmann::json record = nlohmann::json::from_cbor(body.begin(), body.end(), /*strict=*/true,
                                                      /*allow_exceptions=*/false);
    // With exceptions off, a failed parse yields a discarded value, which must not reach the
    // caller as a record.
    if (record.is_discarded()) {
      error = damaged;
      return std::nullopt;
    }
    return record;
  } catch (const std::exception& e) {
    error = damaged + ": " + e.what();
    return std::nullopt;
  }
}

}  // namespace

bool PrivateFile::Write(const std::string& path, std::span<const std::uint8_t> bytes) {
  return Write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool PrivateFile::Write(const std::string& path, std::string_view bytes) {
  AtomicFileWriter writer;
  if (!writer.Open(path, kTempTag) || !writer.Write(bytes) || !writer.Commit()) {
    LogPrivateFileError("cannot save '" + path + "': " + writer.Error());
    return false;
  }
  RemoveStaleTemps(path);
  return true;
}

std::optional<std::vector<std::uint8_t>> PrivateFile::Read(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    LogPrivateFileError("cannot open '" + path + "': " + std::strerror(errno));
    return std::nullopt;
  }
  struct stat info {};
  // Checked on the open descriptor rather than the path, so the file tested is the file read. A
  // folder, for one, opens read-only without an error and is refused here.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    LogPrivateFileError("'" + path + "' is not a regular file");
    ::close(fd);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  // Only a hint: the loop goes on until read gives 0, so a file that changes size meanwhile is
  // still read to its end.
  bytes.reserve(static_cast<size_t>(info.st_size));
  std::uint8_t buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      LogPrivateFileError("cannot read '" + path + "': " + std::strerror(errno));
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return bytes;
}

bool PrivateFile::Exists(const std::string& path) {
  std::error_code ec;
  // A folder, an empty path or a lookup that fails gives false, so Delete and KeepAside leave
  // those alone.
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool PrivateFile::Delete(const std::string& path) {
  if (!Exists(path)) return false;
  std::error_code ec;
  if (!std::filesystem::remove(path, ec)) {
    LogPrivateFileError("cannot delete '" + path + "': " + (ec ? ec.message() : std::string("not removed")));
    return false;
  }
  return true;
}

std::string PrivateFile::KeepAside(const std::string& path) {
  if (!Exists(path)) return "";
  for (int n = 1; n <= 9; ++n) {
    std::string backup = path + "_backup" + (n == 1 ? std::string() : std::to_string(n));
    std::error_code ec;
    // rename replaces an existing target file, so taken names are skipped first: with "_backup"
    // and "_backup2" present, the file becomes "_backup3".
    if (std::filesystem::exists(backup, ec)) continue;
    std::filesystem::rename(path, backup, ec);
    if (ec) {
      LogPrivateFileError("cannot keep the damaged '" + path + "' aside: " + ec.message());
      return "";
    }
    LogPrivateFileError("kept the damaged '" + path + "' as '" + backup + "'");
    return backup;
  }
  LogPrivateFileError("'" + path + "' is damaged and nine copies are kept already; it stays as it is");
  return "";
}

std::vector<std::uint8_t> PrivateFile::EncodeCbor(const nlohmann::json& record) {
  try {
    std::vector<std::uint8_t> bytes(std::begin(kCborMagic), std::end(kCborMagic));
    nlohmann::json::to_cbor(record, bytes);
    return bytes;
  } catch (const std::exception& e) {
    LogPrivateFileError(std::string("cannot encode a record: ") + e.what());
    return {};
  }
}

std::optional<nlohmann::json> PrivateFile::DecodeCbor(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  std::string error;
  std::optional<nlohmann::json> record = DecodeTagged(bytes, error);
  if (!record) LogPrivateFileError("cannot decode a record: " + error);
  return record;
}

bool PrivateFile::WriteCbor(const std::string& path, const nlohmann::json& record) {
  std::vector<std::uint8_t> bytes = EncodeCbor(record);
  // A successful encoding holds at least the mark, so empty can only mean failure; returning here
  // leaves the file already on disk untouched.
  if (bytes.empty()) {
    LogPrivateFileError("nothing saved to '" + path + "'");
    return false;
  }
  return Write(path, bytes);
}

std::optional<nlohmann::json> PrivateFile::ReadCbor(const std::string& path) {
  std::optional<std::vector<std::uint8_t>> bytes = Read(path);
  if (!bytes) return std::nullopt;
  if (bytes->empty()) {
    LogPrivateFileError("'" + path + "' is empty");
    return std::nullopt;
  }
  std::string error;
  // Decodes directly instead of through DecodeCbor, so that the log line can name the file.
  std::optional<nlohmann::json> record = DecodeTagged(*bytes, error);
  if (!record) LogPrivateFileError("cannot load '" + path + "': " + error);
  return record;
}

}  // namespace engine
