/*
 * Fetches the level index and the level files as text and turns them into records. Awake starts
 * LoadIndex as a task, while LoadLevelNumber is a task its caller waits on; both get their text
 * from ReadText, where a failed read and an empty file both end as empty text. LoadLevelNumber
 * also remembers the last cleanly read text with its record, so playing the same level again skips
 * the parsing. GetLevelData goes straight to the disk and touches neither `level` nor that
 * remembered pair.
 */
#include "game/levels/LoadLevelManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/net/HttpSystem.h"
#include "engine/store/Storage.h"
#include "game/core/Logger.h"
#include "game/levels/LevelBottleLists.h"
#include "game/levels/LevelFile.h"
#include "game/services/TrackingManager.h"

namespace capshot {

namespace {
constexpr const char* kMissingFile = "File not exists --------";

std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace

std::string LoadLevelManager::PathOf(const std::string& fileName) {
  return engine::DataFolders::Join(engine::Storage::Instance().folders.StreamingAssetsPath(), fileName);
}

// The count has to stand before the load starts, because LoadIndex keeps whatever count is held
// when it cannot read the index.
void LoadLevelManager::Awake() {
  levelData.levels = kDefaultLevelCount;
  LoadLevelData();
}

void LoadLevelManager::LoadLevelData() { StartTask(LoadIndex()); }

engine::Task LoadLevelManager::ReadText(std::string path, std::string* out) {
  if (path.find("://") != std::string::npos) {
    engine::HttpRequest request;
    request.url = path;
    engine::HttpResponse response = co_await engine::Http::Send(std::move(request));
    // A body that arrived only in part counts as a failed read, so a truncated text never reaches
    // the parser.
    if (response.HasCompleteBody()) {
      *out = std::string(response.Text());
    } else {
      Logger::Error(std::string(kMissingFile) + " " + path + " (" + response.error + ")");
      out->clear();
    }
    co_return;
  }
  // With an error code the check returns false instead of throwing, so a path that cannot be
  // examined is handled as a missing file.
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) {
    *out = ReadFileText(path);
  } else {
    Logger::Error(kMissingFile);
    out->clear();
  }
}

engine::Task LoadLevelManager::LoadIndex() {
  std::string text;
  co_await ReadText(PathOf(std::string(kLevelIndexFileName)), &text);
  LevelData index;
  if (ReadLevelData(text, index).Parsed()) {
    // The count is logged before it is clamped, so the log shows the number from the file: 12000
    // is reported and becomes 10000, -5 becomes 0.
    if (index.levels < 0 || index.levels > kMaxLevelCount) {
      Logger::Error("the level index names " + std::to_string(index.levels) + " levels; at most " +
                    std::to_string(kMaxLevelCount) + " are read");
      index.levels = std::clamp(index.levels, 0, kMaxLevelCount);
    }
    levelData = index;
    indexLoaded_ = true;
  } else {
    // Every caller still needs a count; the one set at creation stands.
    Logger::Error("the level index could not be read; keeping " + std::to_string(levelData.levels) +
                  " levels");
  }
  // Sent after a failed read too; it marks the end of the attempt.
  if (TrackingManager* tracking = TrackingManager::Instance()) tracking->SendEvent("loading_levels_done");
}

engine::Task LoadLevelManager::LoadLevelNumber(int number) {
  level = Level{};
  std::string text;
  co_await ReadText(PathOf(LevelFileName(number)), &text);
  // A retry reads the same file again: a text that read cleanly last time gives the same record.
  if (!text.empty() && text == cleanText_) {
    level = cleanLevel_;
    co_return;
  }
  Level parsed;
  engine::json::ReadResult result = ReadLevel(text, parsed);
  // Only a text with no unknown bottle lists and no read problems is remembered. Any other is
  // parsed and checked again on each load.
  bool clean = false;
  if (result.Parsed())
    clean = ReportUnknownBottleLists(text, LevelFileName(number)).empty() && result.problems == 0;
  if (result.outcome == engine::json::ParseOutcome::kEmpty)
    level.reset();
  else if (result.Parsed())
    level = std::move(parsed);
  // A malformed text keeps the empty record set at the start.
  if (clean) {
    // The record is copied, not moved, because `level` must keep it for the game.
    cleanText_ = std::move(text);
    cleanLevel_ = *level;
  }
}

std::optional<Level> LoadLevelManager::GetLevelData(int lid) const {
  std::string path = PathOf(LevelFileName(lid));
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    Logger::Error(std::string(kMissingFile) + std::to_string(lid));
    return std::nullopt;
  }
  return ReadLevel(ReadFileText(path));
}

}  // namespace capshot
