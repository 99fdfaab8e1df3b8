/*
 * Searches for a way to pass an edited level on a background thread, inside a work folder that
 * holds a copy of the streaming assets. Start ends any earlier check, fills the folder and
 * launches Run, which builds a report and stores it under lock_ before raising finished_.
 * TakeReport is meant for polling: it returns nothing until that flag is up, then joins the thread
 * and gives the report out once. Cancelling is cooperative, through cancel_, which the search asks
 * about.
 */
#include "game/editor/EditorCheck.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "engine/files/AtomicFileWriter.h"
#include "game/levels/LevelFile.h"

namespace capshot {

namespace fs = std::filesystem;

EditorCheck::EditorCheck(levelcheck::LevelSession::GameSetUp setUp, std::string settingsFile,
                         std::string workFolder)
    : setUp_(std::move(setUp)), settingsFile_(std::move(settingsFile)), workFolder_(std::move(workFolder)) {}

// Run uses this object, and destroying a std::thread that is still joinable ends the program, so
// the thread is joined first.
EditorCheck::~EditorCheck() { Cancel(); }

void EditorCheck::Cancel() {
  // Blocks until Run returns. The flag is lowered only after the join: sooner, the search could
  // miss it, and left up it would cancel the next check.
  cancel_ = true;
  if (thread_.joinable()) thread_.join();
  cancel_ = false;
}

bool EditorCheck::Start(const Level& level, int number, const std::string& streamingFolder,
                        std::string* error) {
  // Has to come first, since an earlier Run could still set report_ and finished_ or be using the
  // work folder.
  Cancel();
  finished_ = false;
  {
    std::lock_guard<std::mutex> guard(lock_);
    report_.reset();
  }
  if (!setUp_ || workFolder_.empty()) {
    if (error) *error = "no game or folder to check in";
    return false;
  }
  // The shipped assets with the edited level in place of its file.
  const fs::path assets = fs::path(workFolder_) / "assets";
  std::error_code ec;
  // Empties the whole work folder, the data of the last check included, so nothing worth keeping
  // may live there.
  fs::remove_all(workFolder_, ec);
  fs::create_directories(assets, ec);
  if (!ec)
    fs::copy(streamingFolder, assets, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) {
    if (error) *error = "cannot copy the streaming assets (" + ec.message() + ")";
    return false;
  }
  // The art, sounds and the rest beside the streaming folder come along as they are (the bottles'
  // anchors and sizes are in the art): linked where the system can, else copied.
  const fs::path shipped = fs::absolute(fs::path(streamingFolder), ec).lexically_normal();
  // A trailing slash leaves the path without a file name, so one more parent step is taken:
  // "game/streaming" and "game/streaming/" both give "game".
  const fs::path beside = (shipped.has_filename() ? shipped : shipped.parent_path()).parent_path();
  for (const auto& entry : fs::directory_iterator(beside, ec)) {
    if (!entry.is_directory() || fs::equivalent(entry.path(), shipped, ec)) continue;
    const fs::path to = fs::path(workFolder_) / entry.path().filename();
    std::error_code linkError;
    fs::create_directory_symlink(entry.path(), to, linkError);
    if (linkError) fs::copy(entry.path(), to, fs::copy_options::recursive, linkError);
  }
  std::string text;
  LevelData index;
  if (std::optional<LevelData> shipped = [&]() -> std::optional<LevelData> {
        std::ifstream in(assets / std::string(kLevelIndexFileName));
        std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return ReadLevelData(t);
      }())
    index = *shipped;
  // A new level past the end has to be counted: with 20 levels in the index and number 21, it
  // becomes 21. A lower number leaves it alone.
  if (index.levels < number) index.levels = number;
  for (const auto& [name, content] :
       {std::pair<std::string, std::string>{LevelFileName(number), WriteLevel(level)},
        {std::string(kLevelIndexFileName), WriteLevelData(index)}}) {
    engine::AtomicFileWriter writer;
    if (!(writer.Open((assets / name).string()) && writer.Write(content) && writer.Commit())) {
      if (error) *error = "cannot write " + name + " for the check (" + writer.Error() + ")";
      return false;
    }
  }
  // Started last, when the files are complete; the thread gets its own copies of the strings.
  thread_ = std::thread(&EditorCheck::Run, this, assets.string(), (fs::path(workFolder_) / "data").string(),
                        number);
  return true;
}

void EditorCheck::Run(std::string assets, std::string dataDir, int number) {
  CheckReport report;
  try {
    levelcheck::LevelSession session(assets, settingsFile_, levelcheck::LevelSession::Drawing::None, dataDir,
                                     setUp_);
    // Copied on the check's own thread, so options must be left alone from Start until this point.
    levelcheck::SearchOptions searching = options;
    searching.cancelled = [this] { return cancel_.load(); };
    const levelcheck::SearchResult r = levelcheck::Search(session, number, searching);
    report.passed = r.passed;
    report.proven = r.proven;
    report.randomPassShare = r.randomPassShare;
    report.attempts = r.attempts;
    report.summary = levelcheck::Describe(r);
    if (r.proven && !cancel_) {
      report.plan = levelcheck::FormatPlan(r.winning);
      levelcheck::AttemptOptions record;
      record.recordFlights = true;
      // Plays the winning plan once more, this time recording the flights for the report.
      report.flights = session.Attempt(number, r.winning, record).worldFlights;
    }
    if (cancel_) report.error = "cancelled";
  } catch (const std::exception& e) {
    // An exception that left the thread's function would end the program, so standard ones become
    // the report's error text.
    report.error = std::string("the check could not start a game: ") + e.what();
  }
  std::lock_guard<std::mutex> guard(lock_);
  report_ = std::move(report);
  finished_ = true;
}

std::optional<CheckReport> EditorCheck::TakeReport() {
  if (!finished_) return std::nullopt;
  if (thread_.joinable()) thread_.join();
  std::lock_guard<std::mutex> guard(lock_);
  std::optional<CheckReport> out = std::move(report_);
  // Moving from an optional leaves it engaged, so without the reset a second call would hand out
  // an emptied report.
  report_.reset();
  return out;
}

}  // namespace capshot
