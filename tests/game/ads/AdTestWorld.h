#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "game/ads/ISMediation.h"
#include "game/services/TrackingManager.h"
#include "platform/ads/AdMediation.h"
#include "platform/ads/ScriptedAdMediation.h"
#include "support/GameWorld.h"

namespace capshot::test {

// A game world with the scripted ad SDK installed and the ad front on its object, whose clock is the
// world's virtual clock (so RunSeconds moves the interstitial interval).
struct AdTestWorld {
  AdTestWorld() {
    sdk = &platform::AdMediation::Install(std::make_unique<platform::ScriptedAdMediation>());
    front = game->scene().CreateObject("ISMediation")->AddComponent<ISMediation>();
    engine::World* w = &game.world();
    front->SetClock([w] {
      return kStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                          std::chrono::duration<double>(w->time().unscaledTime));
    });
  }

  // Tracking event names sent so far, oldest first, and their values.
  std::vector<std::string> Tracked() const {
    std::vector<std::string> names;
    for (const TrackingEvent& e : TrackingManager::Instance()->Queue()) names.push_back(e.eventName);
    return names;
  }
  std::vector<std::pair<std::string, std::string>> TrackedWithValues() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const TrackingEvent& e : TrackingManager::Instance()->Queue())
      out.emplace_back(e.eventName, e.value);
    return out;
  }
  int TrackedCount(const std::string& name) const {
    int n = 0;
    for (const std::string& e : Tracked()) n += e == name;
    return n;
  }

  void Frames(int n = 2) { game->RunFrames(n); }
  void Seconds(double s) { game->RunSeconds(s, 0.05); }

  static constexpr std::chrono::system_clock::time_point kStart{
      std::chrono::sys_days{std::chrono::year{2024} / 3 / 1}};

  GameWorld game;
  platform::ScriptedAdMediation* sdk = nullptr;
  ISMediation* front = nullptr;
};

}  // namespace capshot::test
