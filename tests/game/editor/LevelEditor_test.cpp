/*
 * Drives the level editor through whole user journeys: open a level, edit it by calls or by
 * simulated drags, save, reload, undo, try and check. Each test builds its own EditorGame, so
 * edits and saved files start from a fresh copy of the assets. Results are compared in up to three
 * places: the editor's Level record, the scene read back through the saver, and the text on disk.
 * Edits are usually followed by a few frames before the scene is read or the pointer is used.
 * Tests of refused or failed saves compare snapshots of the whole folder taken before and after.
 */
#include "game/editor/LevelEditor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "EditorGame.h"
#include "engine/store/Storage.h"
#include "engine/ui/Text.h"
#include "game/editor/EditorItems.h"
#include "game/levels/LevelFile.h"
#include "game/levels/LoadLevelManager.h"
#include "game/progress/GamePopTopManager.h"

namespace capshot {
namespace {

namespace fs = std::filesystem;
using test::EditorGame;
using test::ReadFile;

// Maps each regular file's path, relative to the folder, to its full contents. Two equal snapshots
// therefore mean that no file was added, removed, renamed or changed; an empty new directory would
// not show.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = ReadFile(entry.path());
  return files;
}

// Asks the live manager, not the index file, so a game must already have been built.
int LevelCount() { return LoadLevelManager::Instance()->GetCountLevel(); }

// Lays every template of the palette out on a grid, then gives the first platform a motion.
Level EveryTemplate(EditorGame& game) {
  const std::vector<std::vector<int>> variants = {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}};
  for (const PaletteEntry& entry : Palette(variants)) game.editor->Add(entry);
  Level spread = game.editor->level();
  const std::vector<ItemRef> items = ItemsOf(spread);
  for (size_t i = 0; i < items.size(); ++i) {
    ItemPose pose = PoseOf(spread, items[i]);
    // Five columns from x = -2.8 to 2.8, with rows 2.9 apart going down from 4.2. Item 7 has 7 % 5
    // = 2 and 7 / 5 = 1, so it lands at x = 0, y = 1.3.
    pose.position = {-2.8f + 1.4f * static_cast<float>(i % 5), 4.2f - 2.9f * static_cast<float>(i / 5)};
    SetPose(spread, items[i], pose);
  }
  // The offset of 1.5 and the angle of 30 come back as the platform's speed and maxRotate in the
  // saved record, where the round-trip test looks for them.
  SetMotion(spread, {ItemKind::Platform, BottleKind::Wine, 0}, {{1.5f, 0}, 2.5f, 30, 1.5f});
  // The poses and motion so far exist only in the local copy; this hands them to the editor as one
  // edit.
  game.editor->Apply("spread", spread);
  return spread;
}

TEST(LevelEditor, AnEditedLevelSavedAndLoadedBuildsTheSameAndSavesTheSameText) {
  EditorGame game;
  ASSERT_TRUE(game.Open(5));
  // Empties the level first, so the object counts checked after saving come from the palette
  // templates alone.
  game.editor->Apply("clear", Level{});
  EveryTemplate(game);
  game.Frames(3);

  // A real drag of the first wine bottle one unit to the right, through the editor's surface.
  const ItemRef wine{ItemKind::Bottle, BottleKind::Wine, 0};
  const engine::Vec2 before = PoseOf(game.editor->level(), wine).position;
  // The drag starts where the object stands in the scene, while the expected result is measured
  // from the level record. The test thus also covers the way from a scene drag back to the record.
  const engine::Vec2 at = game.editor->TransformOf(wine)->position().xy();
  game.Drag(game.Screen(at), game.Screen(at + engine::Vec2{1, 0}));
  // The bottle was never selected by a call, so the press itself must have picked it. The first
  // half guards the dereference in the second.
  ASSERT_TRUE(game.editor->selection() && *game.editor->selection() == wine);
  EXPECT_NEAR(PoseOf(game.editor->level(), wine).position.x, before.x + 1, 0.05f);
  EXPECT_NEAR(PoseOf(game.editor->level(), wine).position.y, before.y, 0.05f);
  game.Frames(3);

  const SaveOutcome first = game.SaveAs("5");
  ASSERT_TRUE(first.ok) << first.message;
  const std::string written = ReadFile(game.LevelPath(5));
  // Parses the text from disk, so the counts below describe what was really written, not what the
  // editor holds in memory.
  const std::optional<Level> record = ReadLevel(written);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->BottleCount(), 12u);
  EXPECT_EQ(record->star.size(), 2u);
  EXPECT_EQ(record->platform.size(), 1u);
  EXPECT_EQ(record->teleport.size(), 1u);
  EXPECT_EQ(record->winds.size(), 1u);
  EXPECT_EQ(record->gates.size(), 1u);
  EXPECT_EQ(record->bouncies.size(), 1u);
  EXPECT_EQ(record->platform[0].speed, (Vector2Data{1.5f, 0}));
  EXPECT_FLOAT_EQ(record->platform[0].maxRotate, 30);

  // Loaded again from the file: the same objects stand, and saving them writes the same text.
  ASSERT_TRUE(game.Open(5));
  game.Frames(3);
  // Compares the whole level read from the rebuilt scene with the parsed file, so a value lost on
  // loading fails here even if the editor's record still has it.
  EXPECT_EQ(game.editor->saver->ReadScene(), *record);
  ASSERT_TRUE(game.SaveAs("5").ok);
  // Saving must be stable: load followed by save may not drift, for instance through rounding.
  EXPECT_EQ(ReadFile(game.LevelPath(5)), written);
}

TEST(LevelEditor, AShippedLevelSavedUnchangedKeepsItsObjects) {
  for (int level : {10, 12, 13, 17}) {
    // A new game for each level keeps one level's save from affecting the next.
    EditorGame game;
    ASSERT_TRUE(game.Open(level));
    game.Frames(3);
    const Level shipped = game.editor->level();
    ASSERT_TRUE(game.SaveAs(std::to_string(level)).ok);
    // The text of the first save becomes the reference. It is not compared with the shipped text,
    // only with the second save at the end of the loop.
    const std::string once = ReadFile(game.LevelPath(level));
    std::optional<Level> back = ReadLevel(once);
    ASSERT_TRUE(back);
    // Positions, angles, sizes, motion and variants come back; colours are the looks' own.
    const std::vector<ItemRef> items = ItemsOf(shipped);
    // Must hold before the loop, because the references taken from the shipped level are used to
    // look up items in the reloaded one.
    ASSERT_EQ(ItemsOf(*back).size(), items.size()) << "level " << level;
    for (const ItemRef& item : items) {
      const ItemPose a = PoseOf(shipped, item), b = PoseOf(*back, item);
      EXPECT_NEAR(a.position.x, b.position.x, 1e-4f) << Describe(item) << " of level " << level;
      EXPECT_NEAR(a.position.y, b.position.y, 1e-4f) << Describe(item) << " of level " << level;
      EXPECT_NEAR(a.angle, b.angle, 1e-3f) << Describe(item) << " of level " << level;
      EXPECT_NEAR(a.size.x, b.size.x, 1e-4f) << Describe(item) << " of level " << level;
      EXPECT_NEAR(a.size.y, b.size.y, 1e-4f) << Describe(item) << " of level " << level;
    }
    ASSERT_TRUE(game.Open(level));
    game.Frames(3);
    ASSERT_TRUE(game.SaveAs(std::to_string(level)).ok);
    EXPECT_EQ(ReadFile(game.LevelPath(level)), once) << "level " << level;
  }
}

TEST(LevelEditor, ANameThatIsNoLevelNumberIsRefusedAndWritesNothing) {
  EditorGame game;
  ASSERT_TRUE(game.Open(3));
  game.Frames(2);
  const auto files = Snapshot(game.streaming());
  // One past the last level is a valid name that adds a level, so the first number too high is the
  // count plus two.
  const int past = LevelCount() + 2;
  for (const std::string& name :
       {std::string("../x"), std::string("0"), std::string("-3"), std::string("abc"), std::string("99999"),
        std::string("+3"), std::string(" 3"), std::string("3.0"), std::string("1e1"), std::to_string(past)}) {
    // All names run against the same game, so a refused save must also leave the editor able to
    // handle the next one.
    const SaveOutcome outcome = game.SaveAs(name);
    EXPECT_FALSE(outcome.ok) << name;
    EXPECT_TRUE(outcome.path.empty()) << name;
    EXPECT_NE(outcome.message.find("whole number"), std::string::npos) << name << ": " << outcome.message;
    EXPECT_EQ(Snapshot(game.streaming()), files) << name;
  }
  // The snapshots cover only the streaming folder. These two look one folder up, where a name
  // containing ../ could have put a file.
  EXPECT_FALSE(fs::exists(game.dir.path() / "x"));
  EXPECT_FALSE(fs::exists(game.dir.path() / "levelx.txt"));
}

TEST(LevelEditor, OnePastTheLastAddsALevelAndRaisesTheIndex) {
  EditorGame game;
  // Taken before saving, since the save raises the live count that LevelCount returns.
  const int count = LevelCount();
  ASSERT_TRUE(game.Open(count + 1));
  game.editor->Add({"wine", ItemKind::Bottle, BottleKind::Wine, 0, true});
  game.Frames(2);
  const SaveOutcome outcome = game.SaveAs(std::to_string(count + 1));
  ASSERT_TRUE(outcome.ok) << outcome.message;
  EXPECT_TRUE(fs::exists(game.LevelPath(count + 1)));
  // The new count has to appear both in the index file and in the running manager, so each is
  // checked on its own.
  const std::optional<LevelData> index = ReadLevelData(ReadFile(game.streaming() / "leveldata.txt"));
  ASSERT_TRUE(index);
  EXPECT_EQ(index->levels, count + 1);
  EXPECT_EQ(LevelCount(), count + 1);
  // Saving it again names an existing level: the index stays.
  ASSERT_TRUE(game.SaveAs(std::to_string(count + 1)).ok);
  EXPECT_EQ(ReadLevelData(ReadFile(game.streaming() / "leveldata.txt"))->levels, count + 1);
}

// Makes a folder read-only for the test's life; as root, where permissions do not bind, the folder is
// also made immutable.
class ReadOnlyFolder {
 public:
  // Only the write bits go, so files inside can still be listed and read. Root ignores those bits,
  // hence the extra flag when the effective user is root.
  explicit ReadOnlyFolder(const fs::path& folder) : folder_(folder) {
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    if (geteuid() == 0) SetImmutable(true);
  }
  ~ReadOnlyFolder() {
    // The immutable flag has to go first, because Linux refuses to change the mode of an immutable
    // folder. The mode is then set to owner-writable, not to whatever it was before.
    if (immutable_) SetImmutable(false);
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
  }
  // Whether a file really cannot be made there.
  bool Holds() const {
    // Tries to create a file instead of trusting the steps above, since the flag can fail to take
    // without notice. If creation works, the probe is removed so it won't appear in a later
    // snapshot.
    const fs::path probe = folder_ / "probe.tmp";
    const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0600);
    if (fd < 0) return true;
    ::close(fd);
    fs::remove(probe);
    return false;
  }

 private:
  // Reads the current flags and changes one bit, so the others survive. immutable_ follows only a
  // successful change; on failure nothing is reported, and Holds tells the caller whether the
  // folder is really closed.
  void SetImmutable(bool on) {
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      if (ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0) immutable_ = on;
    }
    ::close(fd);
  }
  fs::path folder_;
  bool immutable_ = false;
};

TEST(LevelEditor, AFailedWriteKeepsTheOldFileAndSaysSo) {
  EditorGame game;
  ASSERT_TRUE(game.Open(4));
  game.editor->Add({"star", ItemKind::Pickup, BottleKind::Wine, 0, true});
  game.Frames(2);
  // Taken after the edit but before the save, while the folder is still writable.
  const auto files = Snapshot(game.streaming());
  // The lambda limits the read-only state to the save itself. Its guard is destroyed on return, so
  // the folder is writable again before the checks and before the temporary folder is cleared.
  const SaveOutcome outcome = [&] {
    ReadOnlyFolder readOnly(game.streaming());
    if (!readOnly.Holds()) return SaveOutcome{true, 0, "", "the folder cannot be made read-only here"};
    return game.SaveAs("4");
  }();
  // Success with an empty path is the marker returned above when the folder could not be closed.
  // The test is then skipped, as it would prove nothing.
  if (outcome.ok && outcome.path.empty()) GTEST_SKIP() << outcome.message;
  EXPECT_FALSE(outcome.ok);
  EXPECT_NE(outcome.message.find("could not be written"), std::string::npos) << outcome.message;
  // The old level is there whole, and no temporary file is left beside it.
  EXPECT_EQ(Snapshot(game.streaming()), files);
}

TEST(LevelEditor, SavingIsRefusedWhenTheAssetsAreAUrl) {
  EditorGame game;
  ASSERT_TRUE(game.Open(2));
  game.Frames(2);
  const auto files = Snapshot(game.streaming());
  // Switched only after the level is open, so loading used the local copy and just the save meets
  // the URL.
  engine::Storage::Instance().folders.SetStreamingAssetsPath("https://levels.example.com/streaming");
  const SaveOutcome outcome = game.SaveAs("2");
  EXPECT_FALSE(outcome.ok);
  EXPECT_NE(outcome.message.find("URL"), std::string::npos) << outcome.message;
  EXPECT_EQ(Snapshot(game.streaming()), files);
}

TEST(LevelEditor, UndoAfterDeleteRestoresTheObjectWithItsData) {
  EditorGame game;
  ASSERT_TRUE(game.Open(6));
  game.editor->Apply("clear", Level{});
  EveryTemplate(game);
  game.Frames(3);
  // Two baselines are kept: the editor's record and the level read from the built scene. An undo
  // that restored the record but not the objects would pass the first comparison and fail the
  // second.
  const Level full = game.editor->level();
  const Level built = game.editor->saver->ReadScene();
  const ItemRef platform{ItemKind::Platform, BottleKind::Wine, 0};
  const ItemRef gate{ItemKind::Gate, BottleKind::Wine, 0};
  const ItemRef spray{ItemKind::Bottle, BottleKind::Spray, 1};
  // Each round ends with the level equal to full again, so the fixed references stay valid for the
  // next item.
  for (const ItemRef& item : {platform, gate, spray}) {
    game.editor->Select(item);
    game.editor->DeleteSelection();
    game.Frames(2);
    // The gate counts as two entries in ItemsOf, so deleting it shortens the list by two; the
    // platform and the bottle shorten it by one.
    EXPECT_EQ(ItemsOf(game.editor->level()).size() + (item == gate ? 2 : 1), ItemsOf(full).size())
        << Describe(item);
    EXPECT_EQ(game.editor->TransformOf(item), nullptr) << Describe(item);
    game.editor->Undo();
    game.Frames(3);
    EXPECT_EQ(game.editor->level(), full) << Describe(item);
    // The scene has it back with every value: the moving, swinging platform and all.
    EXPECT_EQ(game.editor->saver->ReadScene(), built) << Describe(item);
  }
  // Runs without frames in between, so the record itself must follow delete, undo and redo at
  // once. The last undo shows that a redone delete can be undone again.
  game.editor->Select(gate);
  game.editor->DeleteSelection();
  game.editor->Undo();
  game.editor->Redo();
  EXPECT_TRUE(game.editor->level().gates.empty());
  game.editor->Undo();
  EXPECT_EQ(game.editor->level(), full);
}

TEST(LevelEditor, HandlesTurnAndScaleTheSelection) {
  EditorGame game;
  ASSERT_TRUE(game.Open(7));
  game.editor->Add({"platform", ItemKind::Platform, BottleKind::Wine, 0, true});
  game.Frames(3);
  // Relies on Add leaving the new object selected; nothing else selects it here.
  const ItemRef platform = *game.editor->selection();
  const ItemPose start = PoseOf(game.editor->level(), platform);

  // The rotate handle dragged a quarter turn about the platform's centre.
  auto handles = game.editor->Handles();
  ASSERT_TRUE(handles);
  const engine::Vec2 centre = handles->centre;

  // The target is as far from the centre as the handle but straight to its left. A handle straight
  // above the centre gets there by turning 90 degrees anticlockwise, which is the positive
  // direction expected below. The tolerance is 2 degrees.
  const float radius = (handles->rotate - centre).Length();
  game.Drag(game.Screen(handles->rotate), game.Screen(centre + engine::Vec2{-radius, 0}), 12);
  EXPECT_NEAR(PoseOf(game.editor->level(), platform).angle, start.angle + 90, 2)
      << game.Screen(handles->rotate).x << "," << game.Screen(handles->rotate).y << " centre " << centre.x
      << "," << centre.y;

  // The scale handle pulled out to twice its distance: twice the size.
  game.editor->Undo();
  game.Frames(3);
  // Fetched again because the undo moved the handles; the earlier positions would miss them.
  handles = game.editor->Handles();
  ASSERT_TRUE(handles);
  // Doubles the handle's offset from the centre: an offset of (1, 0.5) would become (2, 1). Both
  // sides should then double while the angle stays.
  const engine::Vec2 out = handles->centre + (handles->scale - handles->centre) * 2;
  game.Drag(game.Screen(handles->scale), game.Screen(out), 12);
  const ItemPose scaled = PoseOf(game.editor->level(), platform);
  EXPECT_NEAR(scaled.size.x, start.size.x * 2, 0.1f);
  EXPECT_NEAR(scaled.size.y, start.size.y * 2, 0.1f);
  EXPECT_NEAR(scaled.angle, start.angle, 1e-3f);

  // The motion handle sets where the platform travels; with the grid on it lands on the grid.
  game.editor->ToggleSnap();
  handles = game.editor->Handles();
  ASSERT_TRUE(handles && handles->hasMotion);
  // The drop point is deliberately off the grid: an offset of (2.1, 0.9) must be stored as (2.0,
  // 1.0).
  game.Drag(game.Screen(handles->motion), game.Screen(handles->centre + engine::Vec2{2.1f, 0.9f}), 12);
  const std::optional<ItemMotion> motion = MotionOf(game.editor->level(), platform);
  ASSERT_TRUE(motion);
  EXPECT_FLOAT_EQ(motion->offset.x, 2.0f);
  EXPECT_FLOAT_EQ(motion->offset.y, 1.0f);
  EXPECT_GT(motion->seconds, 0);
}

TEST(LevelEditor, TryPlaysOnlyALevelThatExists) {
  EditorGame game;
  ASSERT_TRUE(game.Open(2));
  game.Frames(2);
  GamePopTopManager* pointer = GamePopTopManager::Instance();
  // Kept so that each refused name can be shown to leave the game's current level alone.
  const int current = pointer->currentLevel;
  // One past the last level is refused here, although saving under that number is allowed, because
  // there is no such level to play yet.
  for (const std::string& name : {std::string("0"), std::string("-3"), std::string("abc"), std::string(),
                                  std::to_string(LevelCount() + 1), std::string("99999")}) {
    game.editor->nameBox->SetText(name);
    EXPECT_FALSE(game.editor->saver->OnClickTryButton()) << name;
    EXPECT_EQ(pointer->currentLevel, current) << name;
  }
  game.editor->nameBox->SetText("12");
  EXPECT_TRUE(game.editor->saver->OnClickTryButton())
      << game.editor->nameBox->text() << " of " << LevelCount();
  EXPECT_EQ(pointer->currentLevel, 12);
}

TEST(LevelEditor, TryPlaysTheEditedLevelAndComesBack) {
  EditorGame game;
  ASSERT_TRUE(game.Open(3));
  game.editor->Add({"gem", ItemKind::Pickup, BottleKind::Wine, 0, false});
  game.Frames(2);
  // Kept for two comparisons: the game must build this many stars, and the editor must return to
  // exactly this level.
  const Level edited = game.editor->level();
  game.editor->Try();
  ASSERT_TRUE(game.editor->IsTrying());
  ASSERT_TRUE(
      game.world->RunUntil([&] { return game.manager->GameStart() && !game.manager->IsLoading(); }, 10));
  EXPECT_EQ(game.manager->CurrentLevel(), 3);
  EXPECT_EQ(game.manager->Built().stars().size(), edited.star.size());
  game.editor->BackFromTry();
  // Coming back may take some frames, so the test waits for the trial to end before it checks that
  // the game has stopped.
  ASSERT_TRUE(game.world->RunUntil([&] { return !game.editor->IsTrying(); }, 5));
  EXPECT_FALSE(game.manager->GameStart());
  EXPECT_EQ(game.editor->level(), edited);
  game.Frames(3);
  EXPECT_EQ(game.editor->saver->ReadScene().star.size(), edited.star.size());
}

TEST(LevelEditor, CheckRunsOffTheMainThreadAndDrawsTheWinningFlights) {
  EditorGame game;
  ASSERT_TRUE(game.Open(1));
  game.Frames(3);
  // Fewer random samples keep the check short enough for a test.
  game.editor->check->options.randomSamples = 6;
  const Level scene = game.editor->saver->ReadScene();
  game.editor->Check();
  ASSERT_TRUE(game.editor->busy->activeSelf());
  // The editor goes on with its frames while the check plays in a game of its own.
  int framesWhileChecking = 0;
  // The limit is in real time, because the check's progress isn't tied to this world's simulated
  // frames. The short sleep in the loop leaves the processor to it.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(240);
  while (game.editor->busy->activeSelf() && std::chrono::steady_clock::now() < until) {
    game.Frames(1);
    // Counts a frame only if the check is still running after it, so a count above zero shows that
    // the editor kept going meanwhile.
    if (game.editor->busy->activeSelf()) ++framesWhileChecking;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_FALSE(game.editor->busy->activeSelf()) << "the check did not finish";
  EXPECT_GT(framesWhileChecking, 0);
  ASSERT_TRUE(game.editor->lastReport);
  const CheckReport& report = *game.editor->lastReport;
  EXPECT_TRUE(report.error.empty()) << report.error;
  EXPECT_TRUE(report.passed) << report.summary << " / " << report.error;
  EXPECT_FALSE(report.plan.empty());
  EXPECT_GE(report.randomPassShare, 0.0);
  EXPECT_LE(report.randomPassShare, 1.0);
  // An assertion, since two empty lists would make the comparison below pass without anything
  // drawn.
  ASSERT_FALSE(report.flights.empty());
  EXPECT_EQ(game.editor->drawnFlights(), report.flights);
  EXPECT_GT(game.editor->flights->transform().childCount(), 2);
  EXPECT_NE(game.editor->checkText->text().find("Passable"), std::string::npos)
      << game.editor->checkText->text();
  // Nothing of the editor's level was touched.
  EXPECT_EQ(game.editor->saver->ReadScene(), scene);
  EXPECT_FALSE(game.manager->GameStart());
}

}  // namespace
}  // namespace capshot
