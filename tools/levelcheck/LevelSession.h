#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RgbaImage.h"
#include "levelcheck/LevelPlan.h"

namespace engine {
class World;
struct AppContext;
}  // namespace engine

namespace capshot {
class InGameManager;
}

namespace levelcheck {

// One tap at a fixed time: which bottle (its position in the level manager's build order) and when, in
// seconds after the level became visible.
struct Tap {
  int bottle = 0;
  double at = 0;
};
using Schedule = std::vector<Tap>;

// Something a player sees happen, in seconds after the level became visible.
struct SeenEvent {
  enum class Kind { Visible, TapResult, Landing, MoverEnd };
  Kind kind = Kind::Visible;
  double at = 0;
  int tap = -1;  // the tap whose result or lid this was (-1 for the level and movers)
};

// How far a bottle went on its own between the start of physics and the first tap (or the end of the
// attempt when nothing was tapped).
struct BottleMotion {
  int bottle = 0;
  float distance = 0;  // greatest distance from where it was placed, units
  float turn = 0;      // greatest turn from its placed angle, degrees
  float speed = 0;     // greatest speed, units per second
};

struct AttemptResult {
  bool passed = false;
  int stars = 0;  // pickups collected
  int required = 0;
  double seconds = 0;            // simulated, from the level becoming visible to the result
  double hiddenLead = 0;         // how long physics ran behind the loading screen before the level showed
  std::vector<double> tapTimes;  // when each tap came, seconds after visible
  std::vector<engine::Vec2> tapPoints;                  // where each tap touched, in world units
  std::vector<SeenEvent> events;                        // what a player saw happen, in order
  std::vector<BottleMotion> motionBeforeFirstTap;       // one per bottle
  std::vector<std::vector<engine::Vec2>> flights;       // lid paths in screen pixels, when recorded
  std::vector<std::vector<engine::Vec2>> worldFlights;  // the same in world units
  engine::RgbaImage picture;                            // the level as it became visible, when drawing
  bool allTapped = false;  // every planned tap came (its anchor happened in time)
  int glassBroken = 0;     // glass bottles that broke (their controller is gone once they shatter)
};

struct AttemptOptions {
  bool recordFlights = false;
  double maxSeconds = 20;
  std::vector<double> shifts;  // added to each planned tap's time (a person early or late)
  // Ends the attempt once the plan has made every tap it can and nothing has moved for a while (the
  // game would wait for the player's next tap for ever).
  bool endWhenStill = true;
};

struct PlacedBottle;

// A lid has come to rest once its speed stays under this for kRestSeconds.
inline constexpr float kRestSpeed = 0.5f;
inline constexpr double kRestSeconds = 0.2;

// The real game, headless: the app's systems, the game scene, the level loader and builder. Each
// attempt replays a level from its file through the same reset path a player's replay takes. Time
// counts from the frame on which the level becomes visible: the load hides the loading indicator and
// brings the camera back to the play area on that frame, and that frame is the first one drawn with
// the level (physics has started a little earlier, behind the loading screen).
class LevelSession {
 public:
  // What the renderer draws: nothing, one picture of each recorded attempt as the level shows, or every
  // frame (for callers that read frames back as they play).
  enum class Drawing { None, Pictures, EveryFrame };

  // What makes the game in the session's world: the app's systems and the game scene opened on the
  // play area, offline. The tools use the game's own (LevelSessionGame.cpp); the game's editor, which
  // sits below the app, is handed one by the app.
  using GameSetUp = std::function<void(engine::World&, engine::AppContext&)>;

  // `assets` is the streaming assets folder. `dataDir` keeps the game's stored data there (it is made
  // fresh and left behind) instead of in a temporary folder.
  LevelSession(const std::string& assets, const std::string& settings, Drawing drawing,
               const std::string& dataDir = "");
  LevelSession(const std::string& assets, const std::string& settings, Drawing drawing,
               const std::string& dataDir, const GameSetUp& setUp);
  // `draw` draws every frame.
  LevelSession(const std::string& assets, const std::string& settings, bool draw = false)
      : LevelSession(assets, settings, draw ? Drawing::EveryFrame : Drawing::None) {}
  ~LevelSession();

  int BottleCount() const { return bottles_; }
  // Plays level `number`, each tap coming when its anchor event happened plus its delay and shift.
  AttemptResult Attempt(int number, const Plan& plan, const AttemptOptions& options);
  // Plays level `number` with taps at fixed times; gives up on an attempt after `maxSeconds` (and only
  // then, even when nothing is left to happen).
  AttemptResult Attempt(int number, const Schedule& schedule, bool recordFlights = false,
                        double maxSeconds = 20);
  // The level as it became visible with the flights of `result` drawn over it.
  static bool SaveFlights(const AttemptResult& result, const std::string& path);
  engine::World& world() { return *world_; }
  // World time of the frame on which the first level of the session became visible.
  double firstVisibleAt() const { return firstVisibleAt_; }
  // Whether the level's file allows bottles to move before the first tap ("movingBottles": true).
  bool AllowsMovingBottles(int number) const;

 private:
  bool LoadLevel(int number, std::vector<PlacedBottle>* placed, double* hiddenLead);

  std::string assets_;
  std::string dataDir_;
  bool keepData_ = false;
  std::unique_ptr<engine::World> world_;
  capshot::InGameManager* manager_ = nullptr;
  int bottles_ = 0;
  Drawing drawing_ = Drawing::None;
  double firstVisibleAt_ = 0;
};

}  // namespace levelcheck
