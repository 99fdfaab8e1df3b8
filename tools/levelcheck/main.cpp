// levelcheck: plays shipped levels headless through the real loader and builder, searching tap orders
// and tap times until each passes; prints the winning plan and how rare a pass is among random taps.
//   levelcheck --assets assets/streaming [--config assets/config/settings.json] (--all | --level N ...)
//              [--draw DIR] [--scripts DIR] [--budget N] [--random N]
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/levels/LevelFile.h"
#include "levelcheck/LevelSearch.h"
#include "levelcheck/LevelSession.h"

namespace {

int Usage() {
  std::cerr << "usage: levelcheck --assets DIR [--config FILE] (--all | --level N ...) [--draw DIR] [--scripts DIR]"
               " [--budget N] [--random N] [--plan B@T,... --dump-flights FILE]\n";
  return 2;
}

int CountLevels(const std::string& assets) {
  std::ifstream in(std::filesystem::path(assets) / "leveldata.txt");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto data = capshot::ReadLevelData(text);
  return data ? data->levels : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets, config = "assets/config/settings.json", drawDir, scriptDir, plan, dumpFile;
  std::vector<int> levels;
  bool all = false;
  levelcheck::SearchOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--assets") assets = value();
    else if (a == "--config") config = value();
    else if (a == "--all") all = true;
    else if (a == "--level") levels.push_back(std::atoi(value().c_str()));
    else if (a == "--draw") drawDir = value();
    else if (a == "--scripts") scriptDir = value();
    else if (a == "--budget") options.budget = std::atoi(value().c_str());
    else if (a == "--random") options.randomSamples = std::atoi(value().c_str());
    else if (a == "--plan") plan = value();
    else if (a == "--dump-flights") dumpFile = value();
    else return Usage();
  }
  if (assets.empty() || (!all && levels.empty())) return Usage();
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

  const auto started = std::chrono::steady_clock::now();
  levelcheck::LevelSession session(assets, config, !drawDir.empty());
  const double liveAt = session.world().time().time;
  if (!plan.empty()) {
    // One given plan ("0@0.2,1@1.0": bottle @ seconds) on the first level, flights written as JSON for
    // the level design tools.
    levelcheck::Schedule schedule;
    std::stringstream items(plan);
    for (std::string item; std::getline(items, item, ',');) {
      auto at = item.find('@');
      if (at == std::string::npos) return Usage();
      schedule.push_back({std::atoi(item.substr(0, at).c_str()), std::atof(item.substr(at + 1).c_str())});
    }
    levelcheck::AttemptResult r = session.Attempt(levels.front(), schedule, true);
    std::cout << "level " << levels.front() << ": " << (r.passed ? "passed" : "not passed") << ", " << r.stars << " of "
              << r.required << " pickups\n";
    if (!dumpFile.empty()) {
      std::ofstream out(dumpFile);
      out << "[";
      for (size_t f = 0; f < r.worldFlights.size(); ++f) {
        out << (f ? "," : "") << "[";
        for (size_t i = 0; i < r.worldFlights[f].size(); ++i)
          out << (i ? "," : "") << "[" << r.worldFlights[f][i].x << "," << r.worldFlights[f][i].y << "]";
        out << "]";
      }
      out << "]\n";
    }
    if (!drawDir.empty()) {
      std::filesystem::create_directories(drawDir);
      levelcheck::LevelSession::SaveFlights(r, (std::filesystem::path(drawDir) / ("plan" + std::to_string(levels.front()) + ".png")).string());
    }
    return r.passed ? 0 : 1;
  }
  int failures = 0;
  for (int level : levels) {
    levelcheck::SearchResult r = levelcheck::Search(session, level, options);
    std::cout << "level " << level << ": " << (r.passed ? "passed" : "NOT PASSED") << " after " << r.attempts
              << " attempts; random taps pass " << static_cast<int>(r.randomPassShare * 100 + 0.5) << "%";
    if (r.passed) {
      std::cout << "; plan:";
      for (const auto& tap : r.winning) std::cout << " bottle " << tap.bottle << " at " << tap.at << "s";
    }
    std::cout << "\n";
    if (!r.passed) ++failures;
    if (r.passed && !scriptDir.empty()) {
      std::filesystem::create_directories(scriptDir);
      std::ofstream(std::filesystem::path(scriptDir) / ("level" + std::to_string(level) + ".txt"))
          << levelcheck::ToScript(r, liveAt);
    }
    if (r.passed && !drawDir.empty()) {
      std::filesystem::create_directories(drawDir);
      levelcheck::AttemptResult drawn = session.Attempt(level, r.winning, true);
      levelcheck::LevelSession::SaveFlights(drawn,
                                            (std::filesystem::path(drawDir) / ("level" + std::to_string(level) + ".png")).string());
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << levels.size() - static_cast<size_t>(failures) << " of " << levels.size() << " levels passed in "
            << seconds << " s\n";
  return failures == 0 ? 0 : 1;
}
