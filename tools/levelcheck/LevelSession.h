#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RgbaImage.h"

namespace engine {
class World;
}

namespace capshot {
class InGameManager;
}

namespace levelcheck {

// One tap: which bottle (its position in the level manager's build order) and when, in seconds after
// the level went live.
struct Tap {
  int bottle = 0;
  double at = 0;
};
using Schedule = std::vector<Tap>;

struct AttemptResult {
  bool passed = false;
  int stars = 0;      // pickups collected
  int required = 0;
  double seconds = 0;  // simulated, from live to the result
  std::vector<engine::Vec2> tapPoints;             // where each tap touched, in world units
  std::vector<std::vector<engine::Vec2>> flights;       // lid paths in screen pixels, when recorded
  std::vector<std::vector<engine::Vec2>> worldFlights;  // the same in world units
  engine::RgbaImage picture;                       // the level as it went live, when drawing
};

// The real game, headless: the app's systems, the game scene, the level loader and builder. Each
// attempt replays a level from its file through the same reset path a player's replay takes.
class LevelSession {
 public:
  // `assets` is the streaming assets folder; `draw` keeps a renderer for pictures of flights.
  LevelSession(const std::string& assets, const std::string& settings, bool draw = false);
  ~LevelSession();

  int BottleCount() const { return bottles_; }
  // Plays level `number` with the schedule; gives up on an attempt after `maxSeconds`.
  AttemptResult Attempt(int number, const Schedule& schedule, bool recordFlights = false, double maxSeconds = 20);
  // The level as it went live with the flights of `result` drawn over it.
  static bool SaveFlights(const AttemptResult& result, const std::string& path);
  engine::World& world() { return *world_; }

 private:
  bool LoadLevel(int number);

  std::string dataDir_;
  std::unique_ptr<engine::World> world_;
  capshot::InGameManager* manager_ = nullptr;
  int bottles_ = 0;
  bool draw_ = false;
};

}  // namespace levelcheck
