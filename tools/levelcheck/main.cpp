// levelcheck: plays shipped levels headless through the real loader and builder. For each level it
// watches the level untouched (no bottle may move on its own before the first tap), then searches
// person's plans (every tap at least 0.6 s after something the player saw happen) until one passes
// with every tap on time, 0.3 s early and 0.3 s late; it prints the plan and how rare a pass is among
// random person's taps.
//   levelcheck --assets assets/streaming [--config assets/config/settings.json] (--all | --level N ...)
//              [--draw DIR] [--scripts DIR] [--budget N] [--random N]
//   levelcheck ... --level N --plan 0@0.6,1@0.8l [--dump-flights FILE] [--draw DIR] [--replay DIR]
// --write-plans stores each proven plan beside its level (level{N}.plan); --check-plans proves each
// level by its stored plan instead of searching (--write-flights also stores the flights it flew, for
// the hints); --rarity-plot FILE draws the random pass shares;
// --single-taps also reports a level that one tap of one bottle passes. A level with a stored plan is
// checked by it unless --search asks for the search.
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/StopSignal.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/levels/LevelFile.h"
#include "game/levels/LoadLevelManager.h"
#include "game/progress/GamePopTopManager.h"
#include "levelcheck/LevelSearch.h"
#include "levelcheck/LevelSession.h"
#include "levelcheck/PlanFile.h"
#include "levelcheck/RarityPlot.h"
#include "levelcheck/StoredPlans.h"

namespace {

namespace fs = std::filesystem;

int Usage() {
  std::cerr
      << "usage: levelcheck --assets DIR [--config FILE] (--all | --level N ...) [--draw DIR] [--scripts DIR]"
         " [--budget N] [--random N] [--write-plans | --check-plans | --write-flights] [--rarity-plot FILE] "
         "[--single-taps] "
         "[--search]"
         " [--plan B@D[v|t|l|p],... [--dump-flights FILE] [--replay DIR]]\n";
  return 2;
}

// A whole number from min to max, or a message on stderr and false: "--level abc" must not run level 0
// and "--random 99999999999" must not wrap around.
bool ParseCount(const std::string& flag, const std::string& text, int min, int max, int& out) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) {
    std::cerr << "levelcheck: " << flag << " needs a whole number from " << min << " to " << max << ", got \""
              << text << "\"\n";
    return false;
  }
  out = value;
  return true;
}

int CountLevels(const std::string& assets) {
  std::ifstream in(fs::path(assets) / "leveldata.txt");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto data = capshot::ReadLevelData(text);
  return data ? data->levels : 0;
}

void DumpFlights(const levelcheck::AttemptResult& r, const std::string& file) {
  std::ofstream out(file);
  out << "[";
  for (size_t f = 0; f < r.worldFlights.size(); ++f) {
    out << (f ? "," : "") << "[";
    for (size_t i = 0; i < r.worldFlights[f].size(); ++i)
      out << (i ? "," : "") << "[" << r.worldFlights[f][i].x << "," << r.worldFlights[f][i].y << "]";
    out << "]";
  }
  out << "]\n";
}

// A replay for the real game: a data folder whose run starts on `level`, and the plan's taps as a
// --script timed from the moment that run shows the level.
bool WriteReplay(const std::string& assets, const std::string& config, int level,
                 const levelcheck::SearchResult& r, const std::string& dir) {
  const fs::path data = fs::path(dir) / ("data" + std::to_string(level));
  {
    levelcheck::LevelSession pointing(assets, config, levelcheck::LevelSession::Drawing::None, data.string());
    auto* pointer = capshot::GamePopTopManager::Instance();
    if (!pointer) return false;
    pointer->UpdateCurrentLevel(level);
  }
  // Boot a copy the way the game will: the first level shown is this one, and when it shows is the
  // moment the script counts from.
  const fs::path probe = fs::path(dir) / ("probe" + std::to_string(level));
  fs::remove_all(probe);
  fs::copy(data, probe, fs::copy_options::recursive);
  double visibleAt = 0;
  {
    levelcheck::LevelSession booted(assets, config, levelcheck::LevelSession::Drawing::None, probe.string());
    visibleAt = booted.firstVisibleAt();
  }
  fs::remove_all(probe);
  const fs::path script = fs::path(dir) / ("level" + std::to_string(level) + ".txt");
  std::ofstream(script) << levelcheck::ToScript(r, visibleAt);
  std::cout << "replay: cp -r " << data.string()
            << " /tmp/run && build/capshot --headless --data-dir /tmp/run --script " << script.string()
            << " --frames " << static_cast<int>((visibleAt + r.winningResult.seconds + 3) * 60)
            << " --screenshot shot.png\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets, config = "assets/config/settings.json", drawDir, scriptDir, planText, dumpFile,
                      replayDir;
  std::vector<int> levels;
  bool all = false, writePlans = false, checkPlans = false, writeFlights = false, singleTaps = false,
       search = false;
  std::string rarityPlot;
  levelcheck::SearchOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--assets")
      assets = value();
    else if (a == "--config")
      config = value();
    else if (a == "--all")
      all = true;
    else if (a == "--level") {
      int level = 0;
      if (!ParseCount(a, value(), 1, capshot::LoadLevelManager::kMaxLevelCount, level)) return 2;
      levels.push_back(level);
    } else if (a == "--draw")
      drawDir = value();
    else if (a == "--scripts")
      scriptDir = value();
    else if (a == "--budget") {
      if (!ParseCount(a, value(), 1, 100000, options.budget)) return 2;
    } else if (a == "--random") {
      if (!ParseCount(a, value(), 0, 10000, options.randomSamples)) return 2;
    } else if (a == "--plan")
      planText = value();
    else if (a == "--dump-flights")
      dumpFile = value();
    else if (a == "--replay")
      replayDir = value();
    else if (a == "--write-plans")
      writePlans = true;
    else if (a == "--check-plans")
      checkPlans = true;
    else if (a == "--write-flights")
      writeFlights = checkPlans = true;
    else if (a == "--rarity-plot")
      rarityPlot = value();
    else if (a == "--single-taps")
      singleTaps = true;
    else if (a == "--search")
      search = true;
    else
      return Usage();
  }
  if (assets.empty() || (!all && levels.empty()) || (writePlans && checkPlans) || (search && checkPlans))
    return Usage();
  if (all)
    for (int n = 1, count = CountLevels(assets); n <= count; ++n) levels.push_back(n);
  if (levels.empty()) {
    std::cerr << "levelcheck: no levels in " << assets << "/leveldata.txt\n";
    return 1;
  }
  // The game's own log lines are for the game; keep errors only.
  engine::SetLogSink([](const engine::LogLine& line) {
    if (line.level == engine::LogLevel::Error) std::cerr << "  " << line.tag << line.message << "\n";
  });

  // Ctrl-C and SIGTERM end the check between attempts (SDL would otherwise swallow them).
  engine::StopSignal::Install();
  const auto started = std::chrono::steady_clock::now();
  // One game at a time: the replays below boot games of their own once this one is gone.
  std::unique_ptr<levelcheck::LevelSession> owned;
  try {
    owned = std::make_unique<levelcheck::LevelSession>(assets, config,
                                                       drawDir.empty()
                                                           ? levelcheck::LevelSession::Drawing::None
                                                           : levelcheck::LevelSession::Drawing::Pictures);
  } catch (const std::exception& e) {
    std::cerr << "levelcheck: the game cannot start (" << e.what() << "); settings: " << config << "\n";
    return 1;
  }
  levelcheck::LevelSession& session = *owned;
  std::vector<levelcheck::SearchResult> replays;
  if (!planText.empty()) {
    // One given plan on the first level: played on time, its flights written as JSON for the level
    // design tools, then checked against a person's timing.
    std::string error;
    auto plan = levelcheck::ParsePlan(planText, &error);
    if (!plan) {
      std::cerr << "levelcheck: " << error << "\n";
      return Usage();
    }
    const int level = levels.front();
    levelcheck::AttemptOptions onTime;
    onTime.recordFlights = true;
    if (!drawDir.empty()) {
      // The boot splash fades over the first seconds of a session: let it go before the picture.
      levelcheck::AttemptOptions warmUp;
      warmUp.maxSeconds = 4;
      session.Attempt(level, levelcheck::Plan{}, warmUp);
    }
    levelcheck::AttemptResult r = session.Attempt(level, *plan, onTime);
    std::cout << "level " << level << ": " << (r.passed ? "passed" : "not passed") << ", " << r.stars
              << " of " << r.required << " pickups; taps at";
    for (double t : r.tapTimes) std::cout << " " << t << "s";
    std::cout << "\n";
    std::cout << "glass broken: " << r.glassBroken << "\n";
    std::cout << "seen:";
    for (const levelcheck::SeenEvent& e : r.events) {
      static const char* const names[] = {"level shows", "tap result", "lid lands", "mover end"};
      std::cout << " " << names[static_cast<int>(e.kind)];
      if (e.tap >= 0) std::cout << " (tap " << e.tap + 1 << ")";
      std::cout << " " << e.at << "s;";
    }
    std::cout << "\n";
    if (!dumpFile.empty()) DumpFlights(r, dumpFile);
    if (!drawDir.empty()) {
      fs::create_directories(drawDir);
      levelcheck::LevelSession::SaveFlights(
          r, (fs::path(drawDir) / ("plan" + std::to_string(level) + ".png")).string());
    }
    const std::string rule = levelcheck::PersonRuleBreak(*plan);
    std::cout << "person's timing: " << (rule.empty() ? "yes" : rule) << "\n";
    if (r.passed && rule.empty()) {
      int attempts = 0;
      std::vector<double> failed;
      const bool proven = levelcheck::Prove(session, level, *plan, attempts, nullptr, &failed);
      std::cout << "with every tap " << levelcheck::kTimingSlack
                << " s early and late: " << (proven ? "passes" : "fails") << " (" << attempts
                << " attempts)\n";
      if (!replayDir.empty()) {
        levelcheck::SearchResult chosen;
        chosen.level = level;
        chosen.winning = *plan;
        chosen.winningResult = r;
        owned.reset();
        fs::create_directories(replayDir);
        WriteReplay(assets, config, level, chosen, replayDir);
      }
    }
    return r.passed ? 0 : 1;
  }
  int failures = 0;
  std::vector<levelcheck::LevelRarity> rarities;
  for (int level : levels) {
    const auto levelStarted = std::chrono::steady_clock::now();
    // A level that carries a proven plan is checked by it (the search's budget is too small for the
    // longer orders of the later chapters); the search runs for the others, for a plan that no longer
    // passes (unless --check-plans) and always with --search.
    const bool stored = !search && fs::exists(levelcheck::PlanFilePath(assets, level));
    levelcheck::SearchResult r = checkPlans || stored
                                     ? levelcheck::CheckStoredPlan(session, assets, level, options)
                                     : levelcheck::Search(session, level, options);
    if (!checkPlans && stored && !r.proven) r = levelcheck::Search(session, level, options);
    if (engine::StopSignal::Requested()) {
      std::cerr << "levelcheck: stopped by a signal at level " << level << "\n";
      return 130;
    }
    if (level == levels.front())
      std::cout << "time counts from the level showing; physics starts " << r.hiddenLead
                << " s earlier, behind the loading screen\n";
    std::cout << levelcheck::Describe(r) << "\n";
    if (!r.passed) ++failures;
    rarities.push_back({level, r.randomPassShare});
    if (singleTaps)
      if (const std::string single = levelcheck::SingleTapPass(session, level); !single.empty())
        std::cout << "  level " << level << ": one tap passes it (" << single << ")\n";
    if ((writePlans || writeFlights) && r.proven) {
      // The hints show each tap's lid flight as the proof saw it: record it with the plan.
      levelcheck::AttemptOptions record;
      record.recordFlights = true;
      const levelcheck::AttemptResult flown = session.Attempt(level, r.winning, record);
      std::string error;
      const std::string note = "level " + std::to_string(level) +
                               ": proven by levelcheck; random taps pass " +
                               std::to_string(std::lround(r.randomPassShare * 100)) + "%";
      if (!levelcheck::WritePlanFile(levelcheck::PlanFilePath(assets, level), r.winning, note, &error,
                                     flown.worldFlights)) {
        std::cerr << "levelcheck: " << error << "\n";
        ++failures;
      }
    }
    if (r.proven && !scriptDir.empty()) replays.push_back(r);
    if (r.proven && !drawDir.empty()) {
      fs::create_directories(drawDir);
      levelcheck::AttemptOptions record;
      record.recordFlights = true;
      levelcheck::AttemptResult drawn = session.Attempt(level, r.winning, record);
      levelcheck::LevelSession::SaveFlights(
          drawn, (fs::path(drawDir) / ("level" + std::to_string(level) + ".png")).string());
    }
    if (!drawDir.empty())
      std::cout << "  level " << level << " took "
                << std::chrono::duration<double>(std::chrono::steady_clock::now() - levelStarted).count()
                << " s\n";
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (!rarityPlot.empty()) {
    std::string error;
    if (!levelcheck::SaveRarityPlot(rarities, rarityPlot, &error)) {
      std::cerr << "levelcheck: the rarity plot: " << error << "\n";
      ++failures;
    }
  }
  owned.reset();
  if (!replays.empty()) fs::create_directories(scriptDir);
  for (const levelcheck::SearchResult& r : replays) WriteReplay(assets, config, r.level, r, scriptDir);
  std::cout << levels.size() - static_cast<size_t>(failures) << " of " << levels.size()
            << " levels passed in " << seconds << " s\n";
  return failures == 0 ? 0 : 1;
}
