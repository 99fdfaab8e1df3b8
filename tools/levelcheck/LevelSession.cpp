#include "levelcheck/LevelSession.h"

#include <unistd.h>

#include <filesystem>
#include <map>

#include "engine/app/AppContext.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/app/GameApp.h"
#include "game/flow/BootState.h"
#include "game/physics/ForceController.h"
#include "game/physics/LidCheck.h"
#include "game/play/InGameManager.h"
#include "game/progress/GamePopTopManager.h"
#include "game/scene/GameScene.h"
#include "levelcheck/FlightDrawing.h"

namespace levelcheck {

namespace {
constexpr double kFrame = 1.0 / 60.0;
}

LevelSession::LevelSession(const std::string& assets, const std::string& settings, bool draw) : draw_(draw) {
  dataDir_ = (std::filesystem::temp_directory_path() / ("capshot-levelcheck-" + std::to_string(getpid()))).string();
  std::filesystem::remove_all(dataDir_);
  world_ = std::make_unique<engine::World>();
  engine::AppContext context;
  std::string error;
  engine::CommandLine::Parse({"--headless", "--assets", assets, "--config", settings, "--data-dir", dataDir_},
                             context.commandLine, error);
  context.headless = true;
  capshot::InstallGameSystems(*world_, context);
  capshot::GameScene::Build(*world_, capshot::GameApp::Instance().gameInfo);
  if (auto* renderer = world_->GetSystem<engine::Renderer>()) renderer->SetRenderingEnabled(draw_);
  manager_ = capshot::InGameManager::Instance();
  // Boot, then the first attempt starts by itself; wait until it is live.
  world_->RunUntil([this] { return manager_ && manager_->GameStart() && !manager_->isLoading; }, 30, kFrame);
}

LevelSession::~LevelSession() {
  world_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

bool LevelSession::LoadLevel(int number) {
  auto* pointer = capshot::GamePopTopManager::Instance();
  if (!pointer || !manager_) return false;
  pointer->UpdateCurrentLevel(number);
  // The same road a replay takes: the reset channel restarts play, which builds the level anew.
  world_->RunUntil([this] { return !manager_->isLoading; }, 5, kFrame);
  manager_->OnReloadGame();
  // The old attempt is still live until the new load begins.
  world_->RunUntil([this] { return manager_->isLoading; }, 5, kFrame);
  const bool live = world_->RunUntil([this] { return manager_->GameStart() && !manager_->isLoading; }, 10, kFrame);
  bottles_ = static_cast<int>(manager_->listForce.size());
  if (!live)
    engine::Log(engine::LogLevel::Error, "[levelcheck]",
                "level " + std::to_string(number) + " did not go live (loading " + std::to_string(manager_->isLoading) +
                    ", started " + std::to_string(manager_->GameStart()) + ")");
  return live;
}

AttemptResult LevelSession::Attempt(int number, const Schedule& schedule, bool recordFlights, double maxSeconds) {
  AttemptResult result;
  if (!LoadLevel(number)) return result;
  result.required = manager_->passStar;
  const std::vector<engine::Ref<capshot::ForceController>> bottles = manager_->listForce;

  const double start = world_->time().time;
  size_t next = 0;
  std::map<const engine::GameObject*, size_t> flightOf;
  // A pass is decided once the end has begun with enough stars in; a failure once the retry shows.
  auto ended = [this] {
    if (manager_->IsShowEndGame && manager_->getStar >= manager_->passStar) return true;
    return manager_->titleRetry && manager_->titleRetry->activeSelf();
  };
  engine::Camera* camera = engine::Camera::Main();
  if (recordFlights && draw_)
    if (auto* renderer = world_->GetSystem<engine::Renderer>()) {
      world_->RunFrame(kFrame);
      result.picture = renderer->Capture();
    }
  while (world_->time().time - start < maxSeconds) {
    const double t = world_->time().time - start;
    while (next < schedule.size() && schedule[next].at <= t) {
      const Tap& tap = schedule[next++];
      if (tap.bottle < 0 || tap.bottle >= static_cast<int>(bottles.size()) || !bottles[tap.bottle]) continue;
      capshot::ForceController* bottle = bottles[tap.bottle].get();
      result.tapPoints.push_back(bottle->transform().position().xy());
      bottle->OnTouchMe();
    }
    world_->RunFrame(kFrame);
    if (recordFlights)
      for (auto* lid : world_->scene().FindObjectsOfType<capshot::LidCheck>()) {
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
  }
  result.seconds = world_->time().time - start;
  result.stars = manager_->getStar;
  result.passed = manager_->IsShowEndGame && manager_->getStar >= manager_->passStar;
  return result;
}

bool LevelSession::SaveFlights(const AttemptResult& result, const std::string& path) {
  if (result.picture.empty()) return false;
  engine::RgbaImage picture = result.picture;
  DrawFlights(picture, result.flights);
  return picture.SavePng(path);
}

}  // namespace levelcheck
