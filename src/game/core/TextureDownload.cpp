// Utils::GetTextureFromURL: pictures from outside, taken only in a safe form.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/net/HttpSystem.h"
#include "engine/store/Storage.h"
#include "game/core/PictureHeader.h"
#include "game/core/TextureDownloadPolicy.h"
#include "game/core/Utils.h"

namespace capshot {

namespace {

constexpr const char* kTextureDownloadTag = "[Tarvock]";
constexpr const char* kFolder = "TextureDownloads";
constexpr double kTimeoutSeconds = 10;

void Refuse(const std::string& url, const std::string& why) {
  Logger::Error("[Load Texture Error] " + why + " (" + url + ")", kTextureDownloadTag);
}

// A file name no other download of this process uses.
std::string DownloadPath() {
  // The counter separates downloads begun in the same millisecond, and the time stamp separates
  // runs of the program, whose counters all start again at 1.
  static std::atomic<unsigned long long> counter{0};
  const std::string folder = engine::Storage::Instance().folders.PersistentFile(kFolder);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return (std::filesystem::path(folder) / ("picture-" + std::to_string(Utils::GetTimeStamp()) + "-" +
                                           std::to_string(++counter) + ".download"))
      .string();
}

// The downloaded file goes however the task ends, stopped with its owner included.
struct RemoveOnExit {
  std::string path;
  explicit RemoveOnExit(std::string p) : path(std::move(p)) {}
  ~RemoveOnExit() {
    // The error_code form does not throw, which a destructor must not do, and a file that was
    // never created is no error.
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
  // A copy would delete the file at its own end, while the first holder still needs it.
  RemoveOnExit(const RemoveOnExit&) = delete;
  RemoveOnExit& operator=(const RemoveOnExit&) = delete;
};

std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Both parameters are taken by value so that they live in the coroutine's frame: references could
// dangle once the task waits for the network.
engine::Task Utils::GetTextureFromURL(std::string url, std::function<void(Texture2D)> callback) {
  // Copied: the policy may change while the picture is on its way.
  const TextureDownloadPolicy policy = TextureDownloadPolicy::Instance();
  if (!policy.Allows(url)) {
    Refuse(url, "only https addresses (or the development backend) are fetched");
    co_return;
  }
  engine::HttpRequest request;
  request.url = url;
  request.method = "GET";
  request.timeoutSeconds = kTimeoutSeconds;
  request.connectTimeoutSeconds = kTimeoutSeconds;
  request.maxResponseBytes = policy.maxBytes;
  request.maxRedirects = 0;  // a redirect could lead to an address the policy refuses
  request.downloadPath = DownloadPath();
  // Made before the request is moved away, since the path is read from it, and before the wait, so
  // that each exit below and the destruction of a waiting task remove the file.
  const RemoveOnExit downloaded(request.downloadPath);
  engine::HttpResponse response = co_await engine::Http::Send(std::move(request));
  if (!response.Succeeded()) {
    Logger::Error("[Load Texture Error]" + response.error, kTextureDownloadTag);
    co_return;
  }
  // A finished transfer may still carry an error page, so only status 200 goes on to be read as a
  // picture.
  if (response.statusCode != 200) {
    Logger::Error("[Load Texture Error]HTTP status " + std::to_string(response.statusCode),
                  kTextureDownloadTag);
    co_return;
  }
  std::optional<std::vector<std::uint8_t>> bytes = ReadAll(downloaded.path);
  // The limit is applied again to what was really read. With the default of 4 MiB, 4194304 bytes
  // pass and 4194305 are refused.
  if (!bytes || bytes->size() > policy.maxBytes) {
    Refuse(url, "the download could not be read back");
    co_return;
  }
  const std::optional<PictureHeader> header = ReadPictureHeader(*bytes);
  if (!header) {
    Refuse(url, "not a PNG or JPEG picture");
    co_return;
  }
  // Tested before decoding, because a small file can declare a huge picture: 30000 x 30000 at four
  // bytes a pixel is 3.6 GB, while the default 2048 a side allows at most 16 MiB.
  if (header->width > policy.maxSide || header->height > policy.maxSide) {
    Refuse(url, "the picture is " + std::to_string(header->width) + " x " + std::to_string(header->height) +
                    " pixels, more than " + std::to_string(policy.maxSide) + " a side");
    co_return;
  }
  std::optional<engine::RgbaImage> image = engine::RgbaImage::Decode(*bytes, header->kind);
  // Frees the encoded bytes now; the coroutine's frame would otherwise keep them until after the
  // callback.
  bytes.reset();
  // The side limit was tested on the header alone, so a decoded picture of another size is
  // refused.
  if (!image || image->width() != header->width || image->height() != header->height) {
    Refuse(url, "the picture could not be decoded");
    co_return;
  }
  if (!callback) co_return;
  // A standard exception from the receiver is logged here and does not leave the task.
  try {
    callback(std::make_shared<const engine::RgbaImage>(std::move(*image)));
  } catch (const std::exception& e) {
    Logger::Error(e.what(), kTextureDownloadTag);
  }
}

}  // namespace capshot
