// Utils::GetTextureFromURL over real loopback HTTP: a small server stands in for the development
// backend, whose address the settings trust.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/store/Storage.h"
#include "game/core/PictureHeader.h"
#include "game/core/TextureDownloadPolicy.h"
#include "game/core/Utils.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"
#include "support/Pump.h"
#include "support/TempDir.h"

namespace {

using namespace capshot;

std::string FileBytes(const std::filesystem::path& path) {
  // Binary mode keeps the picture's bytes as they are on platforms where text mode would change
  // line ends.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 4 x 3 picture with a different colour in each corner.
engine::RgbaImage Sample() {
  engine::RgbaImage image(4, 3, engine::Color::White());
  image.Set(0, 0, {255, 0, 0, 255});
  image.Set(3, 0, {0, 255, 0, 255});
  image.Set(0, 2, {0, 0, 255, 255});
  return image;
}

// SavePng takes a path, so the bytes make a detour through the scratch folder; a second call there
// overwrites sample.png.
std::string PngBytes(const engine::RgbaImage& image, const std::filesystem::path& scratch) {
  const auto path = scratch / "sample.png";
  EXPECT_TRUE(image.SavePng(path.string()));
  return FileBytes(path);
}

std::string JpegBytes(const std::filesystem::path& scratch, int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  // One flat colour keeps the JPEG loss small enough for a pixel to be compared within a narrow
  // tolerance.
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 40, 40, 255));
  const auto path = scratch / "sample.jpg";
  EXPECT_EQ(IMG_SaveJPG(surface, path.string().c_str(), 90), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
  return FileBytes(path);
}

// The bytes of a PNG with its IHDR saying width x height (the CRC is not checked before decoding).
std::string PngClaiming(std::string png, std::uint32_t width, std::uint32_t height) {
  // Eight bytes of signature, four of chunk length and four of chunk type put the width at byte 16
  // and the height at byte 20, both with the high byte first. For 30000 (0x7530), i = 2 writes
  // 0x75 and i = 3 writes 0x30.
  for (int i = 0; i < 4; ++i) {
    png[16 + static_cast<size_t>(i)] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + static_cast<size_t>(i)] = static_cast<char>(height >> (24 - 8 * i));
  }
  return png;
}

// The bytes of a JPEG with its frame header saying width x height.
std::string JpegClaiming(std::string jpeg, std::uint16_t width, std::uint16_t height) {
  // Starts behind the two bytes FF D8 and hops from segment to segment. A segment is FF, a marker
  // byte and a two-byte length that counts itself but not the marker, hence the step of 2 +
  // length. The loop's bound keeps the size fields, up to at + 8, inside the string.
  for (size_t at = 2; at + 9 < jpeg.size();) {
    const auto marker = static_cast<std::uint8_t>(jpeg[at + 1]);
    const size_t length =
        static_cast<std::uint8_t>(jpeg[at + 2]) << 8 | static_cast<std::uint8_t>(jpeg[at + 3]);
    // C0 to C2 are the baseline, extended and progressive frame headers. One precision byte
    // follows the length, then the height comes before the width: 9000 x 8 is written as 00 08 23
    // 28.
    if (marker >= 0xC0 && marker <= 0xC2) {
      jpeg[at + 5] = static_cast<char>(height >> 8);
      jpeg[at + 6] = static_cast<char>(height & 0xFF);
      jpeg[at + 7] = static_cast<char>(width >> 8);
      jpeg[at + 8] = static_cast<char>(width & 0xFF);
      return jpeg;
    }
    at += 2 + length;
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

// Serves fixed answers by path on a free loopback port and counts what it was asked.
class PictureServer {
 public:
  PictureServer() {
    // Each connection ends after one answer, so stop() has no idle kept-alive connection to wait
    // out.
    server_.set_keep_alive_max_count(1);
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      // Counted before the lookup, so a request for an unknown path shows in Hits() as well. The
      // handler runs on the server's threads while the test reads the count, hence the atomic.
      hits_ += 1;
      auto it =
          std::find_if(routes_.begin(), routes_.end(), [&](const Route& r) { return r.path == req.path; });
      if (it == routes_.end()) {
        res.status = 404;
        return;
      }
      if (it->delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(it->delayMs));
      res.status = it->status;
      if (!it->location.empty()) res.set_header("Location", it->location);
      res.set_content(it->body, it->type);
    });
    // Binding comes here and listening only in Start(), so the port is already known while the
    // routes are added; the redirect of /moved.png has to name it.
    port_ = server_.bind_to_any_port("127.0.0.1");
  }
  // To be called before Start(): the handler searches the list on the server's threads without a
  // lock. If a path is added twice, the first entry answers.
  void Serve(std::string path, std::string body, std::string type = "image/png", int status = 200,
             std::string location = "", int delayMs = 0) {
    routes_.push_back(
        {std::move(path), std::move(body), std::move(type), status, std::move(location), delayMs});
  }
  // listen_after_bind() blocks until the server is stopped, so it gets a thread of its own.
  // Waiting for is_running() keeps a test's first request from arriving before the server listens.
  void Start() {
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~PictureServer() {
    // The thread's function returns only once the server is stopped, so stop() has to come before
    // join(). A server that was never started has no thread to join.
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int port() const { return port_; }
  int Hits() const { return hits_; }

 private:
  struct Route {
    std::string path, body, type;
    int status = 200;
    std::string location;
    int delayMs = 0;
  };
  httplib::Server server_;
  std::vector<Route> routes_;
  std::thread thread_;
  std::atomic<int> hits_{0};
  int port_ = -1;
};

// An empty component whose one use is to own a download, so that the owner can be destroyed while
// the task is still pending.
class Requester : public engine::Component {};

class TextureDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    png_ = PngBytes(Sample(), scratch_.path());
    jpeg_ = JpegBytes(scratch_.path(), 16, 8);
    server_.Serve("/good.png", png_);
    server_.Serve("/good.jpg", jpeg_, "image/jpeg");
    std::string huge = png_;
    // A valid picture with padding past the byte limit: its header still says 4 x 3, so the length
    // alone is the reason to refuse it.
    huge.resize(TextureDownloadPolicy::kMaxBytes + 1024, 'x');
    server_.Serve("/huge.png", huge);
    server_.Serve("/wide.png", PngClaiming(png_, 30000, 30000));
    // One pixel past the limit. The log line expected for it, 4 x 2049, ties the test to a
    // kMaxSide of 2048.
    server_.Serve("/tall.png", PngClaiming(png_, 4, TextureDownloadPolicy::kMaxSide + 1));
    server_.Serve("/wide.jpg", JpegClaiming(jpeg_, 9000, 8), "image/jpeg");
    server_.Serve("/page.png", "<html><body>Not here</body></html>", "text/html");
    // The signature and the whole IHDR chunk take 33 bytes, so the first 40 still give a readable
    // size and the failure comes only in decoding.
    server_.Serve("/broken.png", png_.substr(0, 40));
    server_.Serve("/error.png", "oops", "text/plain", 500);
    // Leads on to a plain address the policy refuses (another host name for the same server).
    server_.Serve("/moved.png", "", "text/plain", 302,
                  "http://localhost:" + std::to_string(server_.port()) + "/good.png");
    server_.Serve("/slow.png", png_, "image/png", 200, "", 300);
    server_.Start();
    // The policy instance is shared by the tests while each server picks its own port, so the
    // address is set anew for every test. One test also clears it.
    TextureDownloadPolicy::Instance().trustedBackend = server_.Base();
  }

  struct Outcome {
    bool ended = false;
    int calls = 0;
    Texture2D texture;
  };
  // The url is taken by value so that the coroutine keeps its own copy while it is suspended. out
  // is a reference and has to live until ended is set. That flag is set whether or not the
  // callback ran, which tells a refused picture from one still on its way.
  engine::Task Fetching(std::string url, Outcome& out) {
    co_await Utils::GetTextureFromURL(std::move(url), [&out](Texture2D t) {
      ++out.calls;
      out.texture = std::move(t);
    });
    out.ended = true;
  }
  // Runs frames until the download has ended either way; a refused or failed one comes back with
  // calls at 0 and no texture.
  Outcome Fetch(const std::string& url) {
    Outcome out;
    game->tasks().Start(Fetching(url, out));
    EXPECT_TRUE(test::PumpUntil(game.world(), [&] { return out.ended; }));
    return out;
  }
  std::vector<std::filesystem::path> LeftOver() const {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path folder =
        engine::Storage::Instance().folders.PersistentFile("TextureDownloads");
    std::error_code ec;
    // With an error code the iterator does not throw on a folder that does not exist but yields
    // nothing, so a download that never made the folder counts as leaving no files.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) files.push_back(entry.path());
    return files;
  }

  test::TempDir scratch_;
  test::GameWorld game;
  PictureServer server_;
  std::string png_, jpeg_;
};

TEST_F(TextureDownloadTest, AGoodPictureArrivesOnceAsItWasDrawn) {
  test::LogCapture log;
  Outcome png = Fetch(server_.Base() + "good.png");
  ASSERT_EQ(png.calls, 1);
  ASSERT_TRUE(png.texture);
  EXPECT_EQ(png.texture->width(), 4);
  EXPECT_EQ(png.texture->height(), 3);
  const engine::RgbaImage sample = Sample();
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(png.texture->At(x, y), sample.At(x, y)) << x << "," << y;

  Outcome jpeg = Fetch(server_.Base() + "good.jpg");
  ASSERT_EQ(jpeg.calls, 1);
  EXPECT_EQ(jpeg.texture->width(), 16);
  EXPECT_EQ(jpeg.texture->height(), 8);
  const engine::RgbaImage::Pixel p = jpeg.texture->At(8, 4);
  // JPEG does not keep colours exactly, so the channels may be off by up to 8 from the 200 and 40
  // that were painted.
  EXPECT_NEAR(p.r, 200, 8);
  EXPECT_NEAR(p.g, 40, 8);
  EXPECT_EQ(log.ErrorCount(), 0u);
  EXPECT_TRUE(LeftOver().empty());  // nothing of the download stays behind
}

TEST_F(TextureDownloadTest, FramesGoOnWhileAPictureIsOnItsWay) {
  Outcome out;
  game->tasks().Start(Fetching(server_.Base() + "slow.png", out));
  int frames = 0;
  ASSERT_TRUE(test::PacedUntil(
      game.world(), [&] { return out.ended; }, 10, frames));
  EXPECT_EQ(out.calls, 1);
  // A download that blocked the loop would be over within a frame or two, so ten frames are enough
  // to tell the difference.
  EXPECT_GE(frames, 10);  // the server took 0.3 s to answer; the frames never waited for it
}

TEST_F(TextureDownloadTest, WhatIsNotAFittingPictureNeverReachesTheCallback) {
  struct Case {
    const char* path;
    const char* logged;  // part of the one error line
  };
  const std::vector<Case> cases{
      {"huge.png", "[Load Texture Error]"},      {"wide.png", "30000 x 30000 pixels"},
      {"tall.png", "4 x 2049 pixels"},           {"wide.jpg", "9000 x 8 pixels"},
      {"page.png", "not a PNG or JPEG picture"}, {"broken.png", "could not be decoded"},
      {"error.png", "[Load Texture Error]"},     {"moved.png", "[Load Texture Error]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A new capture for each case, so the error count below belongs to that case alone.
    test::LogCapture log;
    // All the cases share one server, so each compares with the count before its own fetch. A
    // followed redirect of moved.png would lead back to this server and add a second hit.
    const int hitsBefore = server_.Hits();
    Outcome out = Fetch(server_.Base() + c.path);
    EXPECT_EQ(server_.Hits(), hitsBefore + 1);  // asked once, no redirect followed
    EXPECT_EQ(out.calls, 0);
    EXPECT_TRUE(log.ContainsError(c.logged));
    EXPECT_EQ(log.ErrorCount(), std::string(c.path) == "broken.png" ? 2u : 1u);  // the decoder's own line too
    EXPECT_TRUE(LeftOver().empty());
  }
}

TEST_F(TextureDownloadTest, OversizedDimensionsAreRefusedFromTheHeaderBeforeAnyDecoding) {
  test::LogCapture log;
  Outcome out = Fetch(server_.Base() + "wide.png");
  EXPECT_EQ(out.calls, 0);
  EXPECT_TRUE(log.ContainsError("30000 x 30000 pixels"));
  EXPECT_FALSE(log.Contains("[Render]"));  // the decoder never saw it

  // The same reader on the untouched samples gives their true kind and size.
  const std::vector<std::uint8_t> bytes(png_.begin(), png_.end());
  std::optional<PictureHeader> header = ReadPictureHeader(bytes);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->kind, engine::RgbaImage::EncodedKind::Png);
  EXPECT_EQ(header->width, 4);
  EXPECT_EQ(header->height, 3);
  const std::vector<std::uint8_t> jpegBytes(jpeg_.begin(), jpeg_.end());
  header = ReadPictureHeader(jpegBytes);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->kind, engine::RgbaImage::EncodedKind::Jpeg);
  EXPECT_EQ(header->width, 16);
  EXPECT_EQ(header->height, 8);
}

TEST_F(TextureDownloadTest, HeadersThatSayNothingSureAreNotPictures) {
  const std::string png = png_;
  const std::string jpeg = jpeg_;
  std::string pngOtherChunk = png;
  // Bytes 12 to 15 hold the type of the first chunk, which has to be IHDR.
  pngOtherChunk.replace(12, 4, "IDAT");
  std::string pngLongHeader = png;
  // Byte 11 is the low byte of the first chunk's length; an IHDR is 13 bytes long, so 14 is wrong
  // by one.
  pngLongHeader[11] = 14;
  // The lengths are passed along because the literals contain zero bytes, where a plain C string
  // would end. Here the scan marker FF DA follows the start directly, with no frame header before
  // it to give a size.
  const std::string jpegScanFirst = std::string("\xFF\xD8\xFF\xDA\x00\x08", 6) + std::string(6, '\0');
  // The segment claims 0x4000 = 16384 bytes in a file of 16.
  const std::string jpegRunOff = std::string("\xFF\xD8\xFF\xE0\x40\x00", 6) + std::string(10, '\0');
  // A zero stands where the FF of the next marker belongs.
  const std::string jpegNoMarker = std::string("\xFF\xD8\x00\x00", 4);
  // A frame header with height 00 00 and width 00 10, that is 16 x 0 pixels.
  const std::string jpegZeroHeight = std::string("\xFF\xD8\xFF\xC0\x00\x0B\x08\x00\x00\x00\x10\x03", 12);
  struct Case {
    const char* why;
    std::string bytes;
  };
  // Cutting the PNG at 20 bytes leaves the width but not the height. The width 0x80000000 is one
  // more than PNG allows and would turn negative in a signed 32-bit number.
  const std::vector<Case> cases{
      {"empty", ""},
      {"a PNG cut inside its header", png.substr(0, 20)},
      {"a PNG whose first chunk is not IHDR", pngOtherChunk},
      {"an IHDR of the wrong length", pngLongHeader},
      {"a PNG of zero width", PngClaiming(png, 0, 3)},
      {"a PNG wider than any picture", PngClaiming(png, 0x80000000u, 3)},
      {"a JPEG cut before its frame header", jpeg.substr(0, 4)},
      {"a JPEG whose scan comes first", jpegScanFirst},
      {"a JPEG segment longer than the file", jpegRunOff},
      {"a JPEG without a marker", jpegNoMarker},
      {"a JPEG of zero height", jpegZeroHeight},
      {"a GIF", std::string("GIF89a\x04\x00\x03\x00", 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
    EXPECT_FALSE(ReadPictureHeader(bytes));
  }
}

TEST_F(TextureDownloadTest, OnlyHttpsAndTheBackendOfTheSettingsAreAsked) {
  const std::string port = std::to_string(server_.port());
  // The file really exists and holds a good picture, so the two local addresses below are refused
  // for their form and not because nothing is there.
  std::ofstream(scratch_.path() / "local.png", std::ios::binary) << png_;
  const std::vector<std::string> refused{
      "file://" + (scratch_.path() / "local.png").string(),
      (scratch_.path() / "local.png").string(),  // a bare path would be read as a file
      "ftp://127.0.0.1:" + port + "/good.png",
      "http://localhost:" + port + "/good.png",  // another host name than the settings give
      "http://127.0.0.1:" + std::to_string(server_.port() + 1) + "/good.png",
      "http://127.0.0.1/good.png",
      "data:image/png;base64,iVBORw0KGgo=",
      "",
      "not a url",
  };
  for (const std::string& url : refused) {
    SCOPED_TRACE(url);
    test::LogCapture log;
    Outcome out = Fetch(url);
    EXPECT_EQ(out.calls, 0);
    EXPECT_TRUE(log.ContainsError("only https addresses"));
  }
  // Refused before any request: even the addresses that lead to this server did not reach it.
  EXPECT_EQ(server_.Hits(), 0);

  // The backend's own address, whatever the letter case of its scheme.
  EXPECT_EQ(Fetch("HTTP://127.0.0.1:" + port + "/good.png").calls, 1);
  // With no backend in the settings, a plain address is refused too.
  TextureDownloadPolicy::Instance().trustedBackend.clear();
  EXPECT_EQ(Fetch(server_.Base() + "good.png").calls, 0);
  EXPECT_EQ(server_.Hits(), 1);

  // A policy apart from the shared one: https passes in either letter case and with a port, while
  // plain http to the same host does not.
  TextureDownloadPolicy policy;
  EXPECT_TRUE(policy.Allows("https://cdn.example.com/a.png"));
  EXPECT_TRUE(policy.Allows("HTTPS://cdn.example.com:8443/a.png"));
  EXPECT_FALSE(policy.Allows("http://cdn.example.com/a.png"));
}

TEST_F(TextureDownloadTest, APictureWhoseRequesterIsGoneIsNeverHandedOver) {
  engine::GameObject* requester = game->scene().CreateObject("ProfilePicture");
  auto* owner = requester->AddComponent<Requester>();
  int calls = 0;
  // The task is started on the component and not on the game's own task list as in Fetching, so
  // its life is tied to the object destroyed next.
  owner->StartTask(
      Utils::GetTextureFromURL(server_.Base() + "good.png", [&calls](const Texture2D&) { ++calls; }));
  game->scene().Destroy(requester);
  // The condition is never met, so frames run for the full half second, in which a download that
  // was still alive could deliver its picture.
  test::PumpUntil(
      game.world(), [] { return false; }, 0.5);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(LeftOver().empty());
}

}  // namespace
