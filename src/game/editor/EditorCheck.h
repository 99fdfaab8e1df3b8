#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Math.h"
#include "game/levels/Level.h"
#include "levelcheck/LevelSearch.h"
#include "levelcheck/LevelSession.h"

namespace capshot {

// What the check found for the level being edited.
struct CheckReport {
  bool passed = false;  // a person's plan passes with the fair timing and nothing moves by itself
  bool proven = false;  // a plan passes on time, early and late (bottles may still move by themselves)
  double randomPassShare = 0;
  int attempts = 0;
  std::string plan;                                // the winning plan ("0@0.6,1@1.2l"), empty when none
  std::string summary;                             // one line, as levelcheck prints it
  std::string error;                               // set when the check could not run
  std::vector<std::vector<engine::Vec2>> flights;  // the winning plan's lid paths, world units
};

// Runs levelcheck's search on a copy of the level in a game of its own, on a thread of its own: the
// editor's scene and random streams are never touched, and the editor goes on drawing. The level is
// written with a copy of the streaming assets into `workFolder`, so an unsaved edit is what is checked.
class EditorCheck {
 public:
  EditorCheck(levelcheck::LevelSession::GameSetUp setUp, std::string settingsFile, std::string workFolder);
  ~EditorCheck();
  EditorCheck(const EditorCheck&) = delete;
  EditorCheck& operator=(const EditorCheck&) = delete;

  // Starts checking `level` as level `number`; false (with the reason in `error`) when it cannot.
  // A check still running is cancelled first.
  bool Start(const Level& level, int number, const std::string& streamingFolder, std::string* error);
  bool Running() const { return thread_.joinable() && !finished_; }
  // The report once the check has finished (given once).
  std::optional<CheckReport> TakeReport();
  // Ends a running check between attempts and waits for it.
  void Cancel();

  levelcheck::SearchOptions options;

 private:
  void Run(std::string assets, std::string dataDir, int number);

  levelcheck::LevelSession::GameSetUp setUp_;
  std::string settingsFile_;
  std::string workFolder_;
  std::thread thread_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> finished_{false};
  std::mutex lock_;
  std::optional<CheckReport> report_;
};

}  // namespace capshot
