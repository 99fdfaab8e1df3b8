#include "levelcheck/LevelSession.h"

#include <box2d/box2d.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/app/AppContext.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/levels/LevelFile.h"
#include "game/objects/ForceController.h"
#include "game/objects/LidCheck.h"
#include "game/objects/PlatformObject.h"
#include "game/objects/StarObject.h"
#include "game/play/InGameManager.h"
#include "game/progress/GamePopTopManager.h"
#include "levelcheck/FlightDrawing.h"

namespace levelcheck {

namespace {

constexpr double kFrame = 1.0 / 60.0;
// The pop shows within two frames of the touch (the launch waits for two ends of frame).
constexpr int kResultFrames = 2;
// With every planned tap made and nothing moving this long, no more can happen: the game only waits
// for taps that will not come.
constexpr double kQuietSeconds = 1.5;
// Moves smaller than this per frame are no motion (a mover standing still, a bottle settling).
constexpr float kStill = 1e-4f;
// A mover that has stood still this long after moving has reached an end.
constexpr double kMoverStopSeconds = 0.2;

float TurnBetween(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return std::fabs(d);
}

// A free lid touching something solid that is not its own bottle.
bool TouchesSomethingSolid(const engine::Rigidbody2D& lid, const engine::Rigidbody2D* ownBottle) {
  const b2Body* body = lid.body();
  if (!body) return false;
  const b2Body* own = ownBottle ? ownBottle->body() : nullptr;
  for (const b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
    const b2Contact* contact = edge->contact;
    if (!contact->IsTouching() || contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor())
      continue;
    if (edge->other == own) continue;
    return true;
  }
  return false;
}

bool OnScreen(const engine::World& world, const engine::Camera* camera, engine::Vec2 worldPoint) {
  if (!camera) return true;
  const engine::Vec2 p = camera->WorldToScreenPoint(worldPoint);
  return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(world.screen().width) &&
         p.y <= static_cast<float>(world.screen().height);
}

// What one tap caused, as a player sees it.
struct TapTrack {
  double at = 0;
  int frames = 0;
  std::optional<double> result;
  std::optional<double> landing;
  bool launched = false;
  std::optional<double> slowSince;
};

// A moving platform or pickup: an end is where its motion turns back or stops.
// The lids of the level, found again only when the scene gains or loses a component (a lid can only
// come with one); the scene-wide search on every frame cost more than the attempt's own bookkeeping.
class LidList {
 public:
  explicit LidList(const engine::Scene& scene) : scene_(scene) {}
  // The lids FindObjectsOfType would give now, in its order.
  const std::vector<capshot::LidCheck*>& Active() {
    if (version_ != scene_.compositionVersion()) {
      version_ = scene_.compositionVersion();
      all_.clear();
      for (capshot::LidCheck* lid : scene_.FindObjectsOfType<capshot::LidCheck>(true)) all_.emplace_back(lid);
    }
    active_.clear();
    for (const auto& lid : all_)
      if (lid && lid->gameObject().activeInHierarchy()) active_.push_back(lid.get());
    return active_;
  }

 private:
  const engine::Scene& scene_;
  std::uint64_t version_ = 0;
  std::vector<engine::Ref<capshot::LidCheck>> all_;
  std::vector<capshot::LidCheck*> active_;
};

struct MoverTrack {
  engine::Ref<engine::Component> mover;
  engine::Vec2 last;
  float lastTurn = 0;
  engine::Vec2 step;  // the last step it moved
  float turnStep = 0;
  std::optional<double> stillSince;
  std::uint64_t poseVersion = 0;  // as last read: an unchanged version is an unchanged pose
};

}  // namespace

// Where a bottle stood once it was placed, and how far it has gone on its own since.
struct PlacedBottle {
  engine::Ref<capshot::ForceController> bottle;
  engine::Vec2 position;
  float rotation = 0;
  BottleMotion motion;
};

namespace {

engine::Rigidbody2D* BodyOf(capshot::ForceController& bottle) { return bottle.bottleRigid2d.get(); }

void TrackMotion(std::vector<PlacedBottle>& placed) {
  for (PlacedBottle& p : placed) {
    engine::Rigidbody2D* body = p.bottle ? BodyOf(*p.bottle) : nullptr;
    if (!body) continue;
    p.motion.distance = std::max(p.motion.distance, (body->position() - p.position).Length());
    p.motion.turn = std::max(p.motion.turn, TurnBetween(p.rotation, body->rotation()));
    p.motion.speed = std::max(p.motion.speed, body->velocity().Length());
  }
}

}  // namespace

LevelSession::LevelSession(const std::string& assets, const std::string& settings, Drawing drawing,
                           const std::string& dataDir, const GameSetUp& setUp)
    : assets_(assets), drawing_(drawing) {
  keepData_ = !dataDir.empty();
  dataDir_ =
      keepData_
          ? dataDir
          : (std::filesystem::temp_directory_path() / ("capshot-levelcheck-" + std::to_string(getpid())))
                .string();
  std::filesystem::remove_all(dataDir_);
  world_ = std::make_unique<engine::World>();
  engine::AppContext context;
  std::string error;
  engine::CommandLine::Parse({"--headless", "--assets", assets, "--config", settings, "--data-dir", dataDir_},
                             context.commandLine, error);
  context.headless = true;
  setUp(*world_, context);
  // Pictures alone are drawn on their own when wanted: drawing every frame would cost far more than
  // the simulation.
  // The attempts never read the UI, so frames not drawn skip its layout too.
  if (auto* renderer = world_->GetSystem<engine::Renderer>()) {
    renderer->SetRenderingEnabled(drawing_ == Drawing::EveryFrame);
    renderer->SetKeepLayersWhenNotDrawn(false);
  }
  manager_ = capshot::InGameManager::Instance();
  // Boot, then the first attempt starts by itself; wait until it is visible.
  world_->RunUntil([this] { return manager_ && manager_->GameStart() && !manager_->IsLoading(); }, 30,
                   kFrame);
  firstVisibleAt_ = world_->time().time;
}

LevelSession::~LevelSession() {
  world_.reset();
  if (keepData_) return;
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

bool LevelSession::AllowsMovingBottles(int number) const {
  std::ifstream in(std::filesystem::path(assets_) / capshot::LevelFileName(number));
  const nlohmann::json record = nlohmann::json::parse(in, nullptr, false);
  if (!record.is_object()) return false;
  auto flag = record.find("movingBottles");
  return flag != record.end() && flag->is_boolean() && flag->get<bool>();
}

bool LevelSession::LoadLevel(int number, std::vector<PlacedBottle>* placed, double* hiddenLead) {
  auto* pointer = capshot::GamePopTopManager::Instance();
  if (!pointer || !manager_) return false;
  // Every move of the pointer goes through here or the game's own calls, which store it: one that
  // already names the level needs no write.
  if (pointer->currentLevel != number) pointer->UpdateCurrentLevel(number);
  // The same road a replay takes: the reset channel restarts play, which builds the level anew.
  world_->RunUntil([this] { return !manager_->IsLoading(); }, 5, kFrame);
  manager_->OnReloadGame();
  // The old attempt is still live until the new load begins.
  world_->RunUntil([this] { return manager_->IsLoading(); }, 5, kFrame);
  // Physics starts behind the loading screen...
  bool live = world_->RunUntil([this] { return manager_->GameStart(); }, 10, kFrame);
  const double physicsAt = world_->time().time;
  // ...the bottles are placed over the next two ends of frame...
  int frames = 0;
  auto place = [&] {
    placed->clear();
    for (const auto& force : manager_->listForce()) {
      PlacedBottle p;
      p.bottle = force;
      p.motion.bottle = static_cast<int>(placed->size());
      if (engine::Rigidbody2D* body = force ? BodyOf(*force) : nullptr) {
        p.position = body->position();
        p.rotation = body->rotation();
      }
      placed->push_back(p);
    }
  };
  // ...and the level shows once the load hides the loading indicator and brings the camera back.
  if (live)
    live = world_->RunUntil(
        [&] {
          if (frames == 3) place();
          if (frames > 3) TrackMotion(*placed);
          ++frames;
          return !manager_->IsLoading();
        },
        10, kFrame);
  if (frames <= 4) place();
  *hiddenLead = world_->time().time - physicsAt;
  bottles_ = static_cast<int>(manager_->listForce().size());
  if (!live)
    engine::Log(engine::LogLevel::Error, "[levelcheck]",
                "level " + std::to_string(number) + " did not go live (loading " +
                    std::to_string(manager_->IsLoading()) + ", started " +
                    std::to_string(manager_->GameStart()) + ")");
  return live;
}

AttemptResult LevelSession::Attempt(int number, const Schedule& schedule, bool recordFlights,
                                    double maxSeconds) {
  Plan plan;
  for (const Tap& tap : schedule) plan.push_back({tap.bottle, tap.at, Anchor::Visible});
  AttemptOptions options;
  options.recordFlights = recordFlights;
  options.maxSeconds = maxSeconds;
  options.endWhenStill = false;
  return Attempt(number, plan, options);
}

AttemptResult LevelSession::Attempt(int number, const Plan& plan, const AttemptOptions& options) {
  AttemptResult result;
  std::vector<PlacedBottle> placed;
  if (!LoadLevel(number, &placed, &result.hiddenLead)) return result;
  result.required = manager_->Attempt().passStar();
  const std::vector<engine::Ref<capshot::ForceController>> bottles = manager_->listForce();
  std::vector<bool> aliveAtStart;
  for (const auto& b : bottles) aliveAtStart.push_back(static_cast<bool>(b));
  const double visibleAt = world_->time().time;
  result.events.push_back({SeenEvent::Kind::Visible, 0, -1});

  std::vector<MoverTrack> movers;
  auto addMover = [&](engine::Component* c) {
    if (!c) return;
    movers.push_back({engine::Ref<engine::Component>(c),
                      c->transform().position().xy(),
                      c->transform().rotationZ(),
                      {},
                      0,
                      std::nullopt,
                      c->transform().poseVersion()});
  };
  for (const auto& p : manager_->Built().platforms()) addMover(p.get());
  for (const auto& s : manager_->Built().stars()) addMover(s.get());

  std::vector<TapTrack> taps;
  std::map<const engine::GameObject*, size_t> flightOf;
  // A pass is decided once the end has begun with enough stars in; a failure once the retry shows.
  auto ended = [this] {
    if (manager_->Attempt().IsShowEndGame() && manager_->GetCurrentStar() >= manager_->Attempt().passStar())
      return true;
    return manager_->endScreen.titleRetry && manager_->endScreen.titleRetry->activeSelf();
  };
  auto since = [&](double t) -> std::optional<double> {
    for (const SeenEvent& e : result.events)
      if (e.kind == SeenEvent::Kind::MoverEnd && e.at >= t) return e.at;
    return std::nullopt;
  };
  // When the event the next tap waits for happened, once it has.
  auto anchorTime = [&](size_t i) -> std::optional<double> {
    const Anchor anchor = plan[i].anchor;
    if (anchor == Anchor::Visible || (i == 0 && anchor != Anchor::MoverEnd)) return 0.0;
    if (anchor == Anchor::MoverEnd) {
      if (i == 0) return since(0);
      return taps[i - 1].result ? since(*taps[i - 1].result) : std::nullopt;
    }
    if (anchor == Anchor::Tap) return taps[i - 1].result;
    return taps[i - 1].landing;
  };
  engine::Camera* camera = engine::Camera::Main();
  LidList lids(world_->scene());
  if (options.recordFlights && drawing_ != Drawing::None)
    if (auto* renderer = world_->GetSystem<engine::Renderer>()) {
      renderer->DrawNow();
      result.picture = renderer->Capture();
    }
  bool trackingStill = true;
  double quietSince = 0;
  size_t next = 0;
  for (;;) {
    double t = world_->time().time - visibleAt;
    if (t >= options.maxSeconds) break;
    while (next < plan.size()) {
      const std::optional<double> anchor = anchorTime(next);
      const double shift = next < options.shifts.size() ? options.shifts[next] : 0.0;
      if (!anchor || *anchor + plan[next].delay + shift > t + 1e-9) break;
      const PlanTap& tap = plan[next++];
      trackingStill = false;
      taps.push_back({t, 0, std::nullopt, std::nullopt, false, std::nullopt});
      result.tapTimes.push_back(t);
      if (tap.bottle < 0 || tap.bottle >= static_cast<int>(bottles.size()) || !bottles[tap.bottle]) {
        result.tapPoints.push_back({});
        continue;
      }
      capshot::ForceController* bottle = bottles[tap.bottle].get();
      result.tapPoints.push_back(bottle->transform().position().xy());
      bottle->OnTouchMe();
    }
    world_->RunFrame(kFrame);
    t = world_->time().time - visibleAt;

    if (trackingStill) TrackMotion(placed);

    bool moving = false;
    // Looked up once a frame, and only on frames that judge a flight.
    std::optional<engine::Camera*> mainCamera;
    for (size_t k = 0; k < taps.size(); ++k) {
      TapTrack& track = taps[k];
      ++track.frames;
      const int index = plan[k].bottle;
      capshot::ForceController* bottle =
          index >= 0 && index < static_cast<int>(bottles.size()) ? bottles[index].get() : nullptr;
      capshot::LidCheck* lid = bottle ? bottle->lidCheck.get() : nullptr;
      if (!track.result && ((lid && lid->IsFree()) || track.frames >= kResultFrames)) {
        track.result = t;
        result.events.push_back({SeenEvent::Kind::TapResult, t, static_cast<int>(k)});
        track.launched = lid && lid->IsFree();
        // A tap that set no lid free (a spray, a second tap on glass) has nothing to land.
        if (!track.launched) track.landing = t;
      }
      if (!track.result || track.landing) continue;
      bool landed = !lid || !lid->IsFree();  // the lid is gone
      if (!landed) {
        const engine::Rigidbody2D& body = *lid->lid;
        const float speed = body.velocity().Length();
        if (speed < kRestSpeed) {
          if (!track.slowSince) track.slowSince = t;
        } else {
          track.slowSince.reset();
        }
        landed = TouchesSomethingSolid(body, bottle ? BodyOf(*bottle) : nullptr) ||
                 !OnScreen(*world_, mainCamera ? *mainCamera : *(mainCamera = engine::Camera::Main()),
                           body.position()) ||
                 (track.slowSince && t - *track.slowSince >= kRestSeconds - 1e-9);
      }
      if (landed) {
        track.landing = t;
        result.events.push_back({SeenEvent::Kind::Landing, t, static_cast<int>(k)});
      }
    }

    for (MoverTrack& m : movers) {
      if (!m.mover) continue;
      // Most movers stand still most of the time: their world pose is not worked out again then.
      engine::Vec2 step;
      float turnStep = 0;
      if (const std::uint64_t version = m.mover->transform().poseVersion(); version != m.poseVersion) {
        m.poseVersion = version;
        const engine::Vec2 p = m.mover->transform().position().xy();
        const float r = m.mover->transform().rotationZ();
        step = p - m.last;
        turnStep = r - m.lastTurn;
        m.last = p;
        m.lastTurn = r;
      }
      // Physics steps and frames do not line up, so some frames see no step: an end is where the
      // motion turns back, or where it has stood still for a while after moving.
      const bool steps = step.Length() > kStill || std::fabs(turnStep) > kStill;
      const bool moved = m.step.Length() > kStill || std::fabs(m.turnStep) > kStill;
      if (steps) {
        const bool turnsBack =
            moved && ((step.x * m.step.x + step.y * m.step.y) < 0 || turnStep * m.turnStep < 0);
        if (turnsBack) result.events.push_back({SeenEvent::Kind::MoverEnd, t, -1});
        m.step = step;
        m.turnStep = turnStep;
        m.stillSince.reset();
        moving = true;
      } else if (moved) {
        if (!m.stillSince) m.stillSince = t;
        if (t - *m.stillSince >= kMoverStopSeconds - 1e-9) {
          result.events.push_back({SeenEvent::Kind::MoverEnd, *m.stillSince, -1});
          m.step = {};
          m.turnStep = 0;
          m.stillSince.reset();
        } else {
          moving = true;
        }
      }
    }

    if (options.recordFlights)
      for (auto* lid : lids.Active()) {
        // A flight is the path of a launched lid: a seated lid riding on a moving bottle collects
        // nothing, so its ride is no place for a pickup.
        if (!lid->IsFree()) continue;
        auto [it, fresh] = flightOf.try_emplace(&lid->gameObject(), result.flights.size());
        if (fresh) {
          result.flights.emplace_back();
          result.worldFlights.emplace_back();
        }
        engine::Vec2 p = lid->transform().position().xy();
        result.flights[it->second].push_back(camera ? camera->WorldToScreenPoint(p) : p);
        result.worldFlights[it->second].push_back(p);
      }
    if (ended()) break;

    // Once the plan has done all it can and the game only waits for more taps, stop when all is still.
    if (!options.endWhenStill) continue;
    for (const auto& b : bottles)
      if (engine::Rigidbody2D* body = b ? BodyOf(*b) : nullptr)
        moving = moving || body->velocity().Length() > kRestSpeed;
    for (auto* lid : lids.Active())
      if (lid->IsFree()) moving = moving || lid->lid->velocity().Length() > kRestSpeed;
    const bool planDone = next >= plan.size() || !anchorTime(next);
    if (moving || !planDone || manager_->Attempt().IsCheckAllShoot()) quietSince = t;
    if (options.endWhenStill && t - quietSince >= kQuietSeconds) break;
  }
  result.allTapped = next >= plan.size();
  // Only a shattering bottle loses its controller during an attempt.
  for (size_t i = 0; i < bottles.size(); ++i)
    if (aliveAtStart[i] && !bottles[i]) ++result.glassBroken;
  for (const PlacedBottle& p : placed) result.motionBeforeFirstTap.push_back(p.motion);
  result.seconds = world_->time().time - visibleAt;
  result.stars = manager_->GetCurrentStar();
  result.passed =
      manager_->Attempt().IsShowEndGame() && manager_->GetCurrentStar() >= manager_->Attempt().passStar();
  return result;
}

bool LevelSession::SaveFlights(const AttemptResult& result, const std::string& path) {
  if (result.picture.empty()) return false;
  engine::RgbaImage picture = result.picture;
  DrawFlights(picture, result.flights);
  return picture.SavePng(path);
}

}  // namespace levelcheck
