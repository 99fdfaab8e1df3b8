#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The options every run of the game understands. Both "--flag value" and "--flag=value" work; an
// unknown flag, a missing or malformed value, or a stray argument is an error (exit code 2).
struct CommandLine {
  static constexpr int kUsageErrorExitCode = 2;
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;
  static constexpr int kMaxSize = 16384;

  bool headless = false;
  std::optional<int> frames;     // --frames N: stop after N frames
  std::string screenshot;        // --screenshot FILE: PNG of the last frame
  std::string dataDir;           // --data-dir DIR: persistent data folder
  std::string assetsDir;         // --assets DIR: streaming assets folder
  std::string configFile;        // --config FILE: settings file
  std::string scriptFile;        // --script FILE: timed pointer actions to replay
  std::optional<uint64_t> seed;  // --seed N
  int width = kDefaultWidth;     // --width W
  int height = kDefaultHeight;   // --height H
  // --online: a headless run reaches the network. Without it a headless run is offline, since network
  // answers come in wall-clock time and would make a replay depend on the machine's speed.
  bool online = false;
  bool edit = false;  // --edit: the game opens in its level editor
  bool help = false;  // --help, -h

  // Parses the arguments after the program name. False with a one-line reason in `error`.
  static bool Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
  // argv without the program name.
  static std::vector<std::string> Args(int argc, const char* const* argv);
  static std::string Usage(const std::string& program);
};

}  // namespace engine
