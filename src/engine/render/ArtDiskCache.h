#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The native size of a piece of art, and its rasters at the sizes the screen asked for, kept on disk
// between runs: measuring and rasterising SVG art is most of a cold start. Entries are keyed by the
// hash of the art file's bytes (and the raster size), so an edited file is never served stale. A
// damaged entry is logged and made again; a folder that cannot be written only costs the speed.
class ArtDiskCache {
 public:
  struct Size {
    int width = 0, height = 0;
  };
  struct Raster {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows packed
  };

  // Empty: nothing is kept.
  void SetFolder(std::string folder);
  const std::string& folder() const { return folder_; }
  bool enabled() const { return !folder_.empty(); }

  static uint64_t HashBytes(const void* data, size_t size);

  std::optional<Size> FindSize(uint64_t contentHash);
  void StoreSize(uint64_t contentHash, Size size);
  // Keyed by the size asked for; the raster may be smaller on one side (the art's aspect is kept).
  // The pixels are read straight into memory the caller gives for the raster's size: `into(width,
  // height)` returns width * height * 4 bytes (rows packed), or nullptr to refuse. False when no good
  // entry is kept (a damaged one is logged and removed); the memory then holds nothing of use.
  bool ReadRaster(uint64_t contentHash, int askedWidth, int askedHeight,
                  const std::function<uint8_t*(int width, int height)>& into);
  void StoreRaster(uint64_t contentHash, int askedWidth, int askedHeight, const Raster& raster);

 private:
  std::string EntryPath(uint64_t contentHash, const std::string& suffix) const;
  std::string RasterPath(uint64_t contentHash, int askedWidth, int askedHeight) const;
  bool Write(const std::string& path, const std::string& bytes);
  void Damaged(const std::string& path, const std::string& why);

  std::string folder_;
  bool madeFolder_ = false;
  bool reportedUnwritable_ = false;
};

}  // namespace engine
