// The game for the kill test: the real systems and game scene, headless, on a given data folder. It
// plays levels with known plans, takes timed free gems and buys star packs, for ever, and after each
// change the game has saved it writes one line to stdout (unbuffered) that the test holds the stored
// data to:
//   state <snapshot>              what the game loaded at start
//   play <level>                  an attempt of the level at the pointer began
//   pass <level> <stars>          the attempt passed with that many pickups; its save is coming
//   ack level <level> <snapshot>  the pass, the next level's opening and the pointer are saved
//   ack gems <snapshot>           a gem picked up in play is saved
//   pending free <snapshot>       the free gems are about to be saved; the snapshot is the state after
//   ack free <snapshot>
//   pending pack <snapshot>       a star pack is about to be bought; the snapshot is the state after
//   ack pack <snapshot>
// A snapshot is "pointer P gems G bought B stars s1,s2,...".
//   capshot_kill_child --assets DIR --config FILE --data-dir DIR --plans FILE --seed N
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/AppContext.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "game/ads/FreeAdsButton.h"
#include "game/app/GameApp.h"
#include "game/app/GameScene.h"
#include "game/objects/ForceController.h"
#include "game/play/InGameManager.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GamePopTopManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kPackPrice = 100;  // gems for a star pack
constexpr int kPackStars = 50;

struct Tap {
  int bottle = 0;
  double at = 0;
};
using Plans = std::map<int, std::vector<Tap>>;

// levelcheck's lines: "level 3: passed after 7 attempts; ...; plan: bottle 0 at 0.6s bottle 1 at 1.2s"
Plans ReadPlans(const std::string& path) {
  Plans plans;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    int level = 0;
    if (std::sscanf(line.c_str(), "level %d:", &level) != 1) continue;
    const auto plan = line.find("plan:");
    if (plan == std::string::npos) continue;
    std::istringstream words(line.substr(plan + 5));
    std::vector<Tap> taps;
    for (std::string word; words >> word;) {
      if (word != "bottle") continue;
      Tap tap;
      std::string at, seconds;
      if (!(words >> tap.bottle >> at >> seconds)) break;
      tap.at = std::atof(seconds.c_str());
      taps.push_back(tap);
    }
    plans[level] = taps;
  }
  return plans;
}

void Say(const std::string& line) {
  const std::string text = line + "\n";
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n <= 0) std::_Exit(3);
    done += static_cast<size_t>(n);
  }
}

class Child {
 public:
  Child(const std::vector<std::string>& args, uint64_t seed, Plans plans)
      : random_(seed), plans_(std::move(plans)) {
    world_ = std::make_unique<engine::World>();
    engine::AppContext context;
    std::string error;
    if (!engine::CommandLine::Parse(args, context.commandLine, error)) {
      engine::Log(engine::LogLevel::Error, "[killchild]", error);
      std::_Exit(2);
    }
    context.headless = true;
    capshot::InstallGameSystems(*world_, context);
    capshot::GameScene::Build(*world_, capshot::GameApp::Instance().gameInfo,
                              capshot::GameScene::FirstScreen::Play);
    // Nothing looks at pictures here; the frames go to play and saves.
    if (auto* renderer = world_->GetSystem<engine::Renderer>()) renderer->SetRenderingEnabled(false);
    manager_ = capshot::InGameManager::Instance();
    if (!world_->RunUntil([this] { return Live(); }, 30, kFrame)) {
      engine::Log(engine::LogLevel::Error, "[killchild]", "the first level never went live");
      std::_Exit(4);
    }
  }

  [[noreturn]] void Run() {
    Say("state " + Snapshot());
    gems_ = Currency().GetCurrencyValue(capshot::CurrencyManager::Type::Gems);
    for (;;) {
      const int roll = random_.RangeInt(0, 9);
      if (roll == 0)
        TakeFreeGems();
      else if (roll <= 2)
        BuyStarPack();
      else
        PlayLevel();
    }
  }

 private:
  bool Live() const { return manager_ && manager_->GameStart() && !manager_->IsLoading(); }
  capshot::CurrencyManager& Currency() { return *capshot::CurrencyManager::Instance(); }
  int Pointer() const { return capshot::GamePopTopManager::Instance()->currentLevel; }

  std::string Snapshot(int gemsDelta = 0, int boughtDelta = 0) {
    capshot::CurrencyManager& currency = Currency();
    std::ostringstream out;
    out << "pointer " << Pointer() << " gems "
        << currency.GetCurrencyValue(capshot::CurrencyManager::Type::Gems) + gemsDelta << " bought "
        << currency.GetCurrencyValue(capshot::CurrencyManager::Type::BuyingStar) + boughtDelta << " stars ";
    const auto& levels = capshot::GameDataManager::Instance()->gameData.listLevel;
    for (size_t i = 0; i < levels.size(); ++i) out << (i ? "," : "") << levels[i].stars;
    return out.str();
  }

  // A gem picked up in play is saved at once by the game; one seen changed after a frame is stored.
  void Frame() {
    world_->RunFrame(kFrame);
    const int gems = Currency().GetCurrencyValue(capshot::CurrencyManager::Type::Gems);
    if (gems != gems_) {
      gems_ = gems;
      Say("ack gems " + Snapshot());
    }
  }

  // The timed free-gems button: the balance grows and every kind is saved.
  void TakeFreeGems() {
    Say("pending free " + Snapshot(capshot::FreeAdsButton::kFreeGems));
    Currency().SetCurrencyValue(capshot::CurrencyManager::Type::Gems, capshot::FreeAdsButton::kFreeGems);
    Currency().Save();
    gems_ = Currency().GetCurrencyValue(capshot::CurrencyManager::Type::Gems);
    Say("ack free " + Snapshot());
  }

  // The store's star pack: gems - price, bought stars + 50, every kind saved, when the balance allows.
  void BuyStarPack() {
    capshot::CurrencyManager& currency = Currency();
    const int gems = currency.GetCurrencyValue(capshot::CurrencyManager::Type::Gems);
    if (gems < kPackPrice) return;
    Say("pending pack " + Snapshot(-kPackPrice, kPackStars));
    currency.SetValue(capshot::CurrencyManager::Type::Gems, gems - kPackPrice);
    currency.SetCurrencyValue(capshot::CurrencyManager::Type::BuyingStar, kPackStars);
    currency.Save();
    gems_ = currency.GetCurrencyValue(capshot::CurrencyManager::Type::Gems);
    Say("ack pack " + Snapshot());
  }

  // One attempt of the level at the pointer with its plan; a pass is acknowledged once the result is
  // saved, then the next attempt loads as the result screen's button would load it.
  void PlayLevel() {
    const int level = Pointer();
    Say("play " + std::to_string(level));
    std::vector<Tap>& plan = plans_[level];
    // A level with no known plan still gets tried, every bottle in turn; it fails and is saved as tried.
    if (plan.empty())
      for (int b = 0; b < static_cast<int>(manager_->listForce().size()); ++b)
        plan.push_back({b, 0.2 + 0.5 * b});
    const std::vector<engine::Ref<capshot::ForceController>> bottles = manager_->listForce();
    const double start = world_->time().time;
    size_t next = 0;
    bool passed = false;
    while (world_->time().time - start < 25) {
      const double t = world_->time().time - start;
      for (; next < plan.size() && plan[next].at <= t; ++next) {
        const int b = plan[next].bottle;
        if (b >= 0 && b < static_cast<int>(bottles.size()) && bottles[static_cast<size_t>(b)])
          bottles[static_cast<size_t>(b)]->OnTouchMe();
      }
      Frame();
      if (!passed && manager_->Attempt().IsShowEndGame() &&
          manager_->GetCurrentStar() >= manager_->Attempt().passStar()) {
        passed = true;
        Say("pass " + std::to_string(level) + " " + std::to_string(manager_->GetCurrentStar()));
      }
      if (passed && manager_->Result().IsIncreaseLevel()) break;
      if (manager_->endScreen.titleRetry && manager_->endScreen.titleRetry->activeSelf()) break;
    }
    if (passed && manager_->Result().IsIncreaseLevel())
      Say("ack level " + std::to_string(level) + " " + Snapshot());
    world_->RunUntil([this] { return !manager_->IsLoading(); }, 5, kFrame);
    manager_->OnReloadGame();
    RunFramesUntil([this] { return manager_->IsLoading(); }, 5);
    RunFramesUntil([this] { return Live(); }, 10);
  }

  template <class Done>
  void RunFramesUntil(Done done, double seconds) {
    const double start = world_->time().time;
    while (!done() && world_->time().time - start < seconds) Frame();
  }

  engine::RandomStream random_;
  Plans plans_;
  std::unique_ptr<engine::World> world_;
  capshot::InGameManager* manager_ = nullptr;
  int gems_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::string assets, config, dataDir, plans;
  uint64_t seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--assets")
      assets = value;
    else if (key == "--config")
      config = value;
    else if (key == "--data-dir")
      dataDir = value;
    else if (key == "--plans")
      plans = value;
    else if (key == "--seed")
      seed = std::strtoull(value.c_str(), nullptr, 10);
  }
  if (assets.empty() || config.empty() || dataDir.empty() || plans.empty()) {
    std::fprintf(
        stderr,
        "usage: capshot_kill_child --assets DIR --config FILE --data-dir DIR --plans FILE --seed N\n");
    return 2;
  }
  engine::SetLogSink([](const engine::LogLine& line) {
    if (line.level == engine::LogLevel::Error)
      std::fprintf(stderr, "%s%s\n", line.tag.c_str(), line.message.c_str());
  });
  Child child({"--headless", "--assets", assets, "--config", config, "--data-dir", dataDir, "--seed",
               std::to_string(seed)},
              seed, ReadPlans(plans));
  child.Run();
}
