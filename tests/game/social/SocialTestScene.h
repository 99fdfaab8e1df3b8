// The real game scene, headless, with a scripted social network and (when given) the development
// backend on loopback; what the social tests share.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

#include "engine/render/PngEncoder.h"
#include "game/core/Utils.h"
#include "game/screens/ShellScene.h"
#include "platform/social/ScriptedSocialSdk.h"
#include "platform/social/SocialSdk.h"

namespace capshot::test {

struct SocialSceneOptions {
  int width = 540;
  int height = 960;
  std::string backendBase;  // "http://127.0.0.1:port/"; empty: the settings' (nobody listens there)
  bool scriptedSocial = true;
  std::string signingKey;      // the scripted network's key; empty: the settings'
  bool startLoggedIn = false;  // a login kept from an earlier run
  platform::ScriptedSocialSdk::Person user{"1001", "Scripted Player", ""};
};

class SocialTestScene : public ShellScene {
 public:
  SocialTestScene(const std::string& dataDir, SocialSceneOptions options = {})
      : SocialTestScene(dataDir, options, std::make_shared<platform::ScriptedSocialSdk*>(nullptr)) {}

  platform::ScriptedSocialSdk* social = nullptr;

 private:
  // `made` carries the scripted network out of the base's construction.
  SocialTestScene(const std::string& dataDir, const SocialSceneOptions& options,
                  const std::shared_ptr<platform::ScriptedSocialSdk*>& made)
      : ShellScene(
            dataDir,
            ShellOptions{.width = options.width,
                         .height = options.height,
                         .beforeBuild = [options, made](GameInfo& info) { Prepare(options, info, *made); }}),
        social(*made) {}

  static void Prepare(const SocialSceneOptions& options, GameInfo& info,
                      platform::ScriptedSocialSdk*& social) {
    if (!options.backendBase.empty()) {
      info.apiURL = Utils::EncodeBase64(options.backendBase);
      info.proxyURL = options.backendBase + "game/proxy?link=";
    }
    if (!options.scriptedSocial) return;
    social = &platform::SocialSdk::Install(std::make_unique<platform::ScriptedSocialSdk>());
    social->script.signingKey = options.signingKey.empty() ? info.socialSigningKey : options.signingKey;
    social->script.user = options.user;
    if (options.startLoggedIn) social->StartLoggedIn();
  }
};

// A profile picture for tests: a disc of the n-th colour with two eyes and a smile, as a PNG
// large enough for the engine's own encoder (it leaves tiny pictures to SDL_image).
inline std::string AvatarPng(int n, int side = 96) {
  static const uint8_t colours[][3] = {{255, 138, 42},  {76, 175, 255}, {120, 200, 90},
                                       {200, 110, 230}, {255, 90, 120}, {250, 200, 60}};
  const uint8_t* c = colours[static_cast<size_t>(n) % 6];
  std::vector<uint8_t> rgba(static_cast<size_t>(side * side * 4));
  const float r = side / 2.0f;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const float dx = x + 0.5f - r, dy = y + 0.5f - r;
      const float d = std::sqrt(dx * dx + dy * dy);
      uint8_t px[4] = {0, 0, 0, 0};
      if (d < r * 0.96f) px[0] = c[0], px[1] = c[1], px[2] = c[2], px[3] = 255;
      const bool eye = std::hypot(std::fabs(dx) - r * 0.3f, dy + r * 0.18f) < r * 0.11f;
      const bool smile = dy > r * 0.15f && std::fabs(d - r * 0.45f) < r * 0.06f && std::fabs(dx) < r * 0.35f;
      if (eye || smile) px[0] = px[1] = px[2] = 43;
      std::copy(px, px + 4, rgba.begin() + (y * side + x) * 4);
    }
  return engine::EncodeRgbaPng(rgba.data(), side, side).value_or("");
}

// A loopback server of profile pictures: "/pic/<n>.png" is AvatarPng(n); counts hits.
class PictureServer {
 public:
  static constexpr int kSide = 96;

  PictureServer() {
    server_.set_keep_alive_max_count(1);
    server_.Get(R"(/pic/(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
      hits_ += 1;
      res.set_content(AvatarPng(std::stoi(req.matches[1]), kSide), "image/png");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~PictureServer() {
    server_.stop();
    thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  std::string Url(int n) const { return Base() + "pic/" + std::to_string(n) + ".png"; }
  int Hits() const { return hits_; }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::atomic<int> hits_{0};
  std::thread thread_;
};

}  // namespace capshot::test
