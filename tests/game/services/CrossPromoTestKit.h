#pragma once

// The promotion's test pieces: a world with a CrossPromo on a real data folder, a links recorder, the
// development backend (with its house promotion) or a loopback server whose answers a test sets.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

#include "ServicesTestKit.h"
#include "engine/render/RgbaImage.h"
#include "game/core/TextureDownloadPolicy.h"
#include "game/services/CrossPromo.h"
#include "game/services/TrackingManager.h"
#include "platform/links/Links.h"
#include "platform/links/ScriptedLinks.h"
#include "support/LoopbackServer.h"

namespace capshot::test {

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PNG of the given size: a colour gradient, so frames differ from each other.
inline std::string MakePng(const std::filesystem::path& dir, int width, int height) {
  engine::RgbaImage image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.Set(x, y,
                {static_cast<uint8_t>(x * 255 / width), static_cast<uint8_t>(y * 255 / height), 90, 255});
  const std::filesystem::path file =
      dir / ("made-" + std::to_string(width) + "x" + std::to_string(height) + ".png");
  EXPECT_TRUE(image.SavePng(file.string()));
  return ReadBytes(file);
}

// The first bytes of a PNG that claims `width` x `height` (a header, no picture).
inline std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  std::string out("\x89PNG\r\n\x1a\n", 8);
  auto u32 = [&out](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 255);
  };
  u32(13);
  out += "IHDR";
  u32(width);
  u32(height);
  out += std::string("\x08\x06\x00\x00\x00", 5);
  u32(0);  // CRC, not checked by a header reader
  out += std::string(64, '\0');
  return out;
}

// A loopback server standing in for the backend and the picture host. The promotion answer and each
// picture are set by the test; every request is counted by path.
class PromoHost {
 public:
  PromoHost() {
    server.server.Post("/player/promo/fetch", [this](const httplib::Request& req, httplib::Response& res) {
      Count(req.path);
      tokenSeen_ = req.get_header_value("Tarvock-Token");
      if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
      std::lock_guard lock(mutex_);
      res.status = 200;
      res.set_content(answer_, "application/json");
    });
    server.server.Get("/pic/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
      Count(req.path);
      if (pictureDelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pictureDelayMs.load()));
      std::lock_guard lock(mutex_);
      res.status = 200;
      res.set_content(picture_, "image/png");
    });
    // Announces the whole picture, sends half of it and hangs up.
    server.server.Get("/cut/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
      Count(req.path);
      std::string whole;
      {
        std::lock_guard lock(mutex_);
        whole = picture_;
      }
      res.set_content_provider(whole.size(), "image/png",
                               [whole](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset >= whole.size() / 2) return false;
                                 sink.write(whole.data(), whole.size() / 2);
                                 return true;
                               });
    });
    server.server.Get("/track/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
      Count(req.path);
      res.status = 200;
      res.set_content("{}", "application/json");
    });
    server.Start();
  }

  void SetAnswer(const nlohmann::json& answer) {
    std::lock_guard lock(mutex_);
    answer_ = answer.dump();
  }
  void SetRawAnswer(std::string answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
  }
  void SetPicture(std::string bytes) {
    std::lock_guard lock(mutex_);
    picture_ = std::move(bytes);
  }
  int Hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
  }
  std::string Url(const std::string& path) const { return server.Url(path); }
  std::string TokenSeen() const {
    std::lock_guard lock(mutex_);
    return tokenSeen_;
  }

  std::atomic<int> delayMs{0};
  std::atomic<int> pictureDelayMs{0};
  LoopbackServer server;

 private:
  void Count(const std::string& path) {
    std::lock_guard lock(mutex_);
    ++hits_[path];
  }
  mutable std::mutex mutex_;
  std::map<std::string, int> hits_;
  std::string answer_ = "{}";
  std::string picture_;
  std::string tokenSeen_;
};

// A game world on its own data folder with a CrossPromo and a links recorder, talking to `base`.
class PromoWorld {
 public:
  explicit PromoWorld(const std::filesystem::path& dataDir) : game_(dataDir) {
    links = &platform::Links::Install(std::make_unique<platform::ScriptedLinks>());
    promo = world().scene().CreateObject("CrossPromo")->AddComponent<CrossPromo>();
  }
  engine::World& world() { return game_.world(); }

  // The development settings pointed at `base`, which is also the one plain-http origin trusted.
  GameInfo InfoFor(const std::string& base) {
    GameInfoLoadResult dev = GameInfo::Load(kDevSettings, [](const char*) -> const char* { return nullptr; });
    EXPECT_TRUE(dev.ok);
    GameInfo info = dev.info;
    info.apiURL = Utils::EncodeBase64(base);
    TextureDownloadPolicy::Instance().trustedBackend = base;
    return info;
  }

  // One start-up check to its end.
  bool Check(const GameInfo& info) {
    promo->CheckCrossPromoLink(info);
    return PumpUntil(world(), [&] { return !promo->IsChecking(); });
  }

  std::vector<std::string> QueuedEvents(const std::string& name) {
    std::vector<std::string> values;
    for (const TrackingEvent& e : TrackingManager::Instance()->Queue())
      if (e.eventName == name) values.push_back(e.value);
    return values;
  }

  ServicesWorld game_;
  platform::ScriptedLinks* links = nullptr;
  CrossPromo* promo = nullptr;
};

inline std::filesystem::path SheetFile(const std::filesystem::path& dataDir) {
  return dataDir / CrossPromo::PROMO_DIR / CrossPromo::PROMO_DATA;
}

inline void WriteSheet(const std::filesystem::path& dataDir, const std::string& bytes) {
  std::filesystem::create_directories(SheetFile(dataDir).parent_path());
  std::ofstream(SheetFile(dataDir), std::ios::binary) << bytes;
}

}  // namespace capshot::test
