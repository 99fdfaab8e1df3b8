/*
 * Keeps measured art sizes and drawn pixels in small binary files, one file per entry, named from
 * a content hash that the caller computes with HashBytes. The store calls build the entire entry
 * in memory and hand it to Write. The lookups check magic, hash, dimensions and checksum before
 * reporting success, and pass an entry that fails to Damaged, which deletes it so that the next
 * store can replace it. An empty folder name turns lookups and stores into no-ops.
 */
#include "engine/render/ArtDiskCache.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/files/WholeFile.h"

namespace engine {

namespace {

constexpr const char* kArtDiskCacheTag = "[ArtCache]";
constexpr char kSizeMagic[4] = {'C', 'A', 'S', '1'};
constexpr char kRasterMagic[4] = {'C', 'A', 'R', '1'};
// Largest accepted side, 16384. At that limit a raster is 16384 * 16384 * 4 = 2^30 bytes.
constexpr int kMaxSide = 1 << 14;

// Writes the low byte first whatever the machine's byte order, so 0x0102 becomes 02 01 00 00.
// GetLe relies on this order.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// The caller must already know that `in` holds at + bytes bytes, as nothing is checked here. The
// cast through unsigned char stops a byte of 0x80 or more from being sign-extended over the higher
// bits.
uint64_t GetLe(const std::string& in, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v |= static_cast<uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}

}  // namespace

// Serves both as the key of an entry and as the checksum inside it, so changing the arithmetic
// makes every kept entry unreachable.
uint64_t ArtDiskCache::HashBytes(const void* data, size_t size) {
  // FNV-1a over 8-byte words, then the tail: quick on megabytes of pixels, and any changed byte
  // changes the result.
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t h = 1469598103934665603ull ^ size;
  constexpr uint64_t kPrime = 1099511628211ull;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    // Copied rather than read through a cast pointer, since `data` need not be aligned to 8 bytes.
    std::memcpy(&word, p + i, 8);
    h = (h ^ word) * kPrime;
    // Multiplication carries changes only towards the high bits; the shift brings them back down
    // before the next word.
    h ^= h >> 29;
  }
  // For 20 bytes the loop above takes two words and this one the last four bytes.
  for (; i < size; ++i) h = (h ^ p[i]) * kPrime;
  return h ^ (h >> 32);
}

// Both flags describe the previous folder. Clearing them lets the next Write create the new one
// and report once if it cannot.
void ArtDiskCache::SetFolder(std::string folder) {
  folder_ = std::move(folder);
  madeFolder_ = false;
  reportedUnwritable_ = false;
}

std::string ArtDiskCache::EntryPath(uint64_t contentHash, const std::string& suffix) const {
  // Sixteen hex digits and the terminating zero.
  char name[17];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(contentHash));
  return (std::filesystem::path(folder_) / (std::string(name) + suffix)).string();
}

void ArtDiskCache::Damaged(const std::string& path, const std::string& why) {
  Log(LogLevel::Error, kArtDiskCacheTag, "damaged cache entry " + path + " (" + why + "): made again");
  std::error_code ec;
  // The error code is ignored: if the file cannot be removed, the next lookup checks and rejects
  // it again.
  std::filesystem::remove(path, ec);
}

bool ArtDiskCache::Write(const std::string& path, const std::string& bytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!madeFolder_) {
    fs::create_directories(folder_, ec);
    // Stays false on failure, so each later Write tries again to create the folder.
    madeFolder_ = !ec && fs::is_directory(folder_, ec);
  }
  // Written aside and renamed, so a reader never sees half an entry.
  const std::string part = path + "." + std::to_string(::getpid()) + ".part";
  bool ok = madeFolder_;
  if (ok) {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the state is tested, because buffered bytes may fail to reach the disk only at
    // this flush.
    out.close();
    ok = static_cast<bool>(out);
    if (ok) {
      fs::rename(part, path, ec);
      ok = !ec;
    }
    // Covers a failed write as well as a failed rename, so no partial file is left beside the
    // entries.
    if (!ok) fs::remove(part, ec);
  }
  if (!ok && !reportedUnwritable_) {
    reportedUnwritable_ = true;
    Log(LogLevel::Important, kArtDiskCacheTag,
        "cannot write the art cache in " + folder_ + "; art is measured and drawn afresh");
  }
  return ok;
}

std::optional<ArtDiskCache::Size> ArtDiskCache::FindSize(uint64_t contentHash) {
  if (!enabled()) return std::nullopt;
  const std::string path = EntryPath(contentHash, ".size");
  const std::optional<std::string> bytes = ReadWholeFile(path);
  // An absent file is an ordinary miss, neither logged nor treated as damage.
  if (!bytes) return std::nullopt;
  // magic, content hash, width, height, checksum of the sixteen bytes before it
  if (bytes->size() != 28 || std::memcmp(bytes->data(), kSizeMagic, 4) != 0 ||
      GetLe(*bytes, 4, 8) != contentHash || HashBytes(bytes->data() + 4, 16) != GetLe(*bytes, 20, 8)) {
    Damaged(path, "not a size entry for its art");
    return std::nullopt;
  }
  // A stored value of 2^31 or more turns negative in the cast and is caught by the test for <= 0.
  const Size size{static_cast<int>(GetLe(*bytes, 12, 4)), static_cast<int>(GetLe(*bytes, 16, 4))};
  if (size.width <= 0 || size.height <= 0 || size.width > kMaxSide || size.height > kMaxSide) {
    Damaged(path, "impossible size");
    return std::nullopt;
  }
  return size;
}

void ArtDiskCache::StoreSize(uint64_t contentHash, Size size) {
  if (!enabled()) return;
  std::string bytes(kSizeMagic, 4);
  PutU64(bytes, contentHash);
  PutU32(bytes, static_cast<uint32_t>(size.width));
  PutU32(bytes, static_cast<uint32_t>(size.height));
  // Skips the 4 magic bytes and covers hash (8), width (4) and height (4). The checksum is
  // computed before PutU64 appends it, so it never covers itself.
  PutU64(bytes, HashBytes(bytes.data() + 4, 16));
  Write(EntryPath(contentHash, ".size"), bytes);
}

// Asking for 64 by 32 gives the key's hex digits followed by "_64x32.rgba". The asked size is in
// the name; the real size is in the header.
std::string ArtDiskCache::RasterPath(uint64_t contentHash, int askedWidth, int askedHeight) const {
  return EntryPath(contentHash,
                   "_" + std::to_string(askedWidth) + "x" + std::to_string(askedHeight) + ".rgba");
}

bool ArtDiskCache::ReadRaster(uint64_t contentHash, int askedWidth, int askedHeight,
                              const std::function<uint8_t*(int width, int height)>& into) {
  if (!enabled() || askedWidth <= 0 || askedHeight <= 0) return false;
  const std::string path = RasterPath(contentHash, askedWidth, askedHeight);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  // Closes the file on each of the returns below.
  struct Closer {
    std::FILE* f;
    ~Closer() { std::fclose(f); }
  } closer{file};
  constexpr size_t kHeader = 4 + 8 + 4 + 4 + 8;
  std::string header(kHeader, '\0');
  const size_t got = std::fread(header.data(), 1, kHeader, file);
  if (got != kHeader || std::memcmp(header.data(), kRasterMagic, 4) != 0 ||
      GetLe(header, 4, 8) != contentHash) {
    Damaged(path, "not a raster of its art");
    return false;
  }
  const int width = static_cast<int>(GetLe(header, 12, 4)), height = static_cast<int>(GetLe(header, 16, 4));
  // Computed before the sides are checked, but used only once the test below has passed. A 64 by
  // 32 raster needs 8192 bytes, so its file must be exactly 28 + 8192 = 8220 bytes long.
  const size_t pixelBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  std::error_code ec;
  const auto fileSize = std::filesystem::file_size(path, ec);
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || ec ||
      fileSize != kHeader + pixelBytes) {
    Damaged(path, "size does not match its pixels");
    return false;
  }
  // Called only after the header and file length agree, so a truncated file never makes the caller
  // allocate. A refusal returns false and leaves the entry in place, since the file is not at
  // fault.
  uint8_t* pixels = into(width, height);
  if (!pixels) return false;
  if (std::fread(pixels, 1, pixelBytes, file) != pixelBytes) {
    Damaged(path, "size does not match its pixels");
    return false;
  }
  // The pixels are already in the caller's memory by now, so on a mismatch the caller must discard
  // them.
  if (HashBytes(pixels, pixelBytes) != GetLe(header, 20, 8)) {
    Damaged(path, "pixels do not match their checksum");
    return false;
  }
  return true;
}

void ArtDiskCache::StoreRaster(uint64_t contentHash, int askedWidth, int askedHeight, const Raster& raster) {
  // A raster whose buffer does not match its sides is dropped silently; ReadRaster would reject
  // such an entry by its length.
  if (!enabled() || raster.width <= 0 || raster.height <= 0 ||
      raster.rgba.size() != static_cast<size_t>(raster.width) * static_cast<size_t>(raster.height) * 4)
    return;
  std::string bytes(kRasterMagic, 4);
  bytes.reserve(28 + raster.rgba.size());
  PutU64(bytes, contentHash);
  PutU32(bytes, static_cast<uint32_t>(raster.width));
  PutU32(bytes, static_cast<uint32_t>(raster.height));
  PutU64(bytes, HashBytes(raster.rgba.data(), raster.rgba.size()));
  bytes.append(reinterpret_cast<const char*>(raster.rgba.data()), raster.rgba.size());
  Write(RasterPath(contentHash, askedWidth, askedHeight), bytes);
}

}  // namespace engine
