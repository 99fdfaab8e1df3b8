#include "engine/render/PngEncoder.h"

#include <zlib.h>

#include <array>
#include <atomic>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

namespace {

constexpr size_t kChunkData = 8192;  // libpng's PNG_ZBUF_SIZE: one IDAT chunk per full buffer
constexpr size_t kSmallestFast = 16384;
constexpr int kBytesPerPixel = 4;

void PutBigEndianU32(std::string& out, uint32_t v) {
  const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                     static_cast<char>(v)};
  out.append(b, 4);
}

void PutChunk(std::string& out, const char type[4], const uint8_t* data, size_t size) {
  PutBigEndianU32(out, static_cast<uint32_t>(size));
  const size_t start = out.size();
  out.append(type, 4);
  if (size > 0) out.append(reinterpret_cast<const char*>(data), size);
  const uLong crc =
      crc32(0L, reinterpret_cast<const Bytef*>(out.data() + start), static_cast<uInt>(size + 4));
  PutBigEndianU32(out, static_cast<uint32_t>(crc));
}

// libpng's measure of a filtered row: each byte read as signed, its magnitude summed. (Written so the
// compiler does it many bytes at a time; a row's sum fits 32 bits.)
// The magnitude of byte v read as signed is the smaller of v and 256 - v.
uint32_t Cost(const uint8_t* __restrict row, size_t n) {
  uint32_t sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t v = row[i];
    const uint8_t negated = static_cast<uint8_t>(-v);
    sum += v < negated ? v : negated;
  }
  return sum;
}

// The five filterings of one row (prev is the unfiltered row above, zeros for the first), each after
// its filter-type byte.
void FilterRow(const uint8_t* __restrict row, const uint8_t* __restrict prev, size_t n,
               std::array<std::vector<uint8_t>, 5>& out) {
  constexpr size_t bpp = kBytesPerPixel;
  uint8_t* __restrict sub = out[1].data() + 1;
  uint8_t* __restrict up = out[2].data() + 1;
  uint8_t* __restrict avg = out[3].data() + 1;
  uint8_t* __restrict paeth = out[4].data() + 1;
  std::memcpy(out[0].data() + 1, row, n);
  for (size_t i = 0; i < n; ++i) up[i] = static_cast<uint8_t>(row[i] - prev[i]);
  for (size_t i = 0; i < bpp && i < n; ++i) {
    sub[i] = row[i];
    avg[i] = static_cast<uint8_t>(row[i] - (prev[i] >> 1));
    paeth[i] = static_cast<uint8_t>(row[i] - prev[i]);
  }
  for (size_t i = bpp; i < n; ++i) sub[i] = static_cast<uint8_t>(row[i] - row[i - bpp]);
  for (size_t i = bpp; i < n; ++i)
    avg[i] = static_cast<uint8_t>(row[i] - ((static_cast<unsigned>(prev[i]) + row[i - bpp]) >> 1));
  // Paeth's predictor: whichever of left (a), above (b) and upper left (c) is nearest a + b - c, in
  // that order on a tie.
  for (size_t i = bpp; i < n; ++i) {
    const int16_t a = row[i - bpp], b = prev[i], c = prev[i - bpp];
    const int16_t p = static_cast<int16_t>(b - c), q = static_cast<int16_t>(a - c);
    const int16_t pa = static_cast<int16_t>(p < 0 ? -p : p);
    const int16_t pb = static_cast<int16_t>(q < 0 ? -q : q);
    const int16_t pq = static_cast<int16_t>(p + q);
    const int16_t pc = static_cast<int16_t>(pq < 0 ? -pq : pq);
    // Masks rather than branches, so the loop goes many bytes at a time.
    const int16_t takeA = static_cast<int16_t>(-static_cast<int16_t>((pa <= pb) & (pa <= pc)));
    const int16_t takeB = static_cast<int16_t>(-static_cast<int16_t>(pb <= pc) & ~takeA);
    const int16_t nearest = static_cast<int16_t>((a & takeA) | (b & takeB) | (c & ~(takeA | takeB)));
    paeth[i] = static_cast<uint8_t>(row[i] - nearest);
  }
}

// Filters every row (see FilterRow) into `out`, one after another at rowBytes + 1 bytes each, with the
// filter of least cost (the first on a tie); `done` counts the rows written, for a reader on another
// thread.
void FilterRows(const uint8_t* rgba, size_t rowBytes, int height, uint8_t* out, std::atomic<int>& done) {
  std::array<std::vector<uint8_t>, 5> filtered;
  for (size_t f = 0; f < filtered.size(); ++f) {
    filtered[f].assign(rowBytes + 1, 0);
    filtered[f][0] = static_cast<uint8_t>(f);
  }
  const std::vector<uint8_t> zeros(rowBytes, 0);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rgba + static_cast<size_t>(y) * rowBytes;
    const uint8_t* prev = y > 0 ? row - rowBytes : zeros.data();
    FilterRow(row, prev, rowBytes, filtered);
    size_t best = 0;
    uint32_t bestCost = Cost(filtered[0].data() + 1, rowBytes);
    for (size_t f = 1; f < filtered.size(); ++f) {
      const uint32_t cost = Cost(filtered[f].data() + 1, rowBytes);
      if (cost < bestCost) {
        bestCost = cost;
        best = f;
      }
    }
    std::memcpy(out + static_cast<size_t>(y) * (rowBytes + 1), filtered[best].data(), rowBytes + 1);
    done.store(y + 1, std::memory_order_release);
    done.notify_one();
  }
}

}  // namespace

std::optional<std::string> EncodeRgbaPng(const uint8_t* rgba, int width, int height) {
  if (!rgba || width <= 0 || height <= 0) return std::nullopt;
  const size_t rowBytes = static_cast<size_t>(width) * kBytesPerPixel;
  if (static_cast<size_t>(height) * (rowBytes + 1) <= kSmallestFast) return std::nullopt;
  if (rowBytes > (size_t{1} << 24)) return std::nullopt;  // a row's cost must fit 32 bits

  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_FILTERED) != Z_OK) return std::nullopt;

  std::string out;
  out.reserve(rowBytes * static_cast<size_t>(height) / 2 + 1024);
  out.append("\x89PNG\r\n\x1a\n", 8);
  uint8_t header[13];
  const auto put32 = [](uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
  };
  put32(header, static_cast<uint32_t>(width));
  put32(header + 4, static_cast<uint32_t>(height));
  header[8] = 8;   // bits per channel
  header[9] = 6;   // RGBA
  header[10] = 0;  // deflate
  header[11] = 0;  // adaptive filtering
  header[12] = 0;  // not interlaced
  PutChunk(out, "IHDR", header, sizeof header);

  std::vector<uint8_t> buffer(kChunkData);
  z.next_out = buffer.data();
  z.avail_out = static_cast<uInt>(buffer.size());

  // Deflates `size` bytes (none with Z_FINISH) as libpng does, writing each full buffer as a chunk.
  const auto compress = [&](const uint8_t* data, size_t size, int flush) {
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    for (;;) {
      const int ret = deflate(&z, flush);
      if (z.avail_out == 0) {
        PutChunk(out, "IDAT", buffer.data(), buffer.size());
        z.next_out = buffer.data();
        z.avail_out = static_cast<uInt>(buffer.size());
        if (ret == Z_OK && flush != Z_NO_FLUSH) continue;
      }
      if (ret == Z_OK) {
        if (z.avail_in == 0) return flush == Z_NO_FLUSH;
        continue;
      }
      if (ret == Z_STREAM_END && flush == Z_FINISH) {
        const size_t used = buffer.size() - z.avail_out;
        if (used > 0) PutChunk(out, "IDAT", buffer.data(), used);
        return true;
      }
      return false;
    }
  };

  // Rows are filtered on a second thread a little ahead of zlib, which takes four fifths of the time;
  // without the thread they are filtered first.
  std::vector<uint8_t> rows(static_cast<size_t>(height) * (rowBytes + 1));
  std::atomic<int> filteredRows{0};
  std::thread filterer;
  try {
    filterer = std::thread(FilterRows, rgba, rowBytes, height, rows.data(), std::ref(filteredRows));
  } catch (const std::system_error&) {
    FilterRows(rgba, rowBytes, height, rows.data(), filteredRows);
  }
  bool ok = true;
  for (int y = 0; y < height && ok; ++y) {
    for (int seen = filteredRows.load(std::memory_order_acquire); seen <= y;
         seen = filteredRows.load(std::memory_order_acquire))
      filteredRows.wait(seen, std::memory_order_acquire);
    ok = compress(rows.data() + static_cast<size_t>(y) * (rowBytes + 1), rowBytes + 1, Z_NO_FLUSH);
  }
  if (filterer.joinable()) filterer.join();
  ok = ok && compress(nullptr, 0, Z_FINISH);
  deflateEnd(&z);
  if (!ok) return std::nullopt;
  PutChunk(out, "IEND", nullptr, 0);
  return out;
}

}  // namespace engine
