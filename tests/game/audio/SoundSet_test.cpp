/*
 * Builds sound managers from folders holding a JSON table and checks which clip each player
 * receives. An entry goes from its key in the table to a file name, then to a clip, then to the
 * player of the same name. Bad input at any of these steps is expected to be logged and to leave a
 * quiet player, while Build still returns a usable manager. Tests use either the shipped folder or
 * a temporary one written by Folder(), and start the log capture before Build so that loading
 * errors are caught.
 */
#include "game/audio/SoundSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/ArtLibrary.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundSystem.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace capshot {
namespace {

const std::string kShipped = std::string(CAPSHOT_SOURCE_DIR) + "/assets/sounds";

// Adds only the audio system; each test calls Build itself, because the folder is what varies.
class SoundSetTest : public ::testing::Test {
 protected:
  SoundSetTest() {
    audio = &game->AddSystem(
        std::make_unique<engine::AudioSystem>(game.world(), engine::AudioSystemOptions{.driver = "dummy"}));
  }

  // A sound folder holding the given table and a copy of a few shipped clips.
  std::string Folder(const std::string& table, const std::vector<std::string>& copies = {}) {
    const std::filesystem::path folder = temp.path() / "sounds";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the table is fully written
    // before Build opens it.
    std::ofstream(folder / SoundSet::kSoundsFile) << table;
    // copy_file reports an error when the target exists, so a clip can be copied only once per
    // test.
    for (const auto& c : copies) std::filesystem::copy_file(kShipped + "/" + c, folder / c);
    return folder.string();
  }

  // Declared before the game and so destroyed after it: the files outlive whatever the game holds.
  test::TempDir temp;
  test::GameWorld game;
  engine::AudioSystem* audio = nullptr;
};

TEST_F(SoundSetTest, EveryPlayerOfTheShippedTableHasItsClip) {
  SoundManager* s = SoundSet::Build(game->scene(), kShipped);
  game->RunFrames(1);
  ASSERT_NE(s, nullptr);
  EXPECT_NE(SoundSystem::Instance(), nullptr);

  std::ifstream in(kShipped + "/sounds.json");
  const nlohmann::json table = nlohmann::json::parse(in);
  // Pairs each table key with the address of its player, so the loop can report a failure by key.
  const std::pair<const char*, const SoundManager::Player*> singles[] = {
      {"bgm", &s->bgm},
      {"button", &s->button},
      {"buttonback", &s->buttonback},
      {"btnSwap", &s->btnSwap},
      {"levelup", &s->levelup},
      {"levelperfect", &s->levelperfect},
      {"levelFail", &s->levelFail},
      {"canOpen", &s->canOpen},
      {"StarStartAud", &s->StarStartAud},
      {"Gems", &s->Gems},
      {"wings", &s->wings},
      {"teleport", &s->teleport},
      {"redbull", &s->redbull},
      {"bouncy", &s->bouncy},
      {"spray", &s->spray},
      {"gachaclick", &s->gachaclick},
      {"gachaopen", &s->gachaopen},
      {"gachaend", &s->gachaend},
      {"spinclick", &s->spinclick},
      {"spinopen", &s->spinopen},
      {"spinclose", &s->spinclose},
      {"milkOpen", &s->milkOpen},
      {"glassHit1", &s->glassHit1},
      {"glassHit2", &s->glassHit2},
      {"glassHit3", &s->glassHit3},
      {"fizzTick", &s->fizzTick},
  };
  for (const auto& [name, player] : singles) {
    ASSERT_TRUE(*player) << name;
    ASSERT_TRUE((*player)->clip()) << name;
    EXPECT_TRUE((*player)->clip()->valid()) << name;
    // The expected name comes from the same table entry, so two players wired to each other's
    // files would fail here even though both clips load.
    EXPECT_EQ((*player)->clip()->name(), engine::AudioClip::NameFromPath(table.at(name).get<std::string>()));
    EXPECT_EQ((*player)->gameObject().parent(), &s->gameObject()) << name;
  }
  EXPECT_EQ(s->bgm->group(), engine::AudioGroup::Music);
  EXPECT_EQ(s->glassHit1->group(), engine::AudioGroup::SFX);

  const std::pair<const char*, const SoundManager::PlayerList*> lists[] = {
      {"bottleOpen", &s->bottleOpen}, {"milkVoice", &s->milkVoice},       {"cokeVoice", &s->cokeVoice},
      {"canVoice", &s->canVoice},     {"sprayVoice", &s->sprayVoice},     {"wineVoice", &s->wineVoice},
      {"listStars", &s->listStars},   {"listEndStars", &s->listEndStars}, {"listUIBtn", &s->listUIBtn},
  };
  for (const auto& [name, list] : lists) {
    const auto& files = table.at(name);
    // Must stop the test on a mismatch, because the loop below indexes the list by the table's
    // length.
    ASSERT_EQ(list->size(), files.size()) << name;
    for (size_t i = 0; i < files.size(); ++i) {
      ASSERT_TRUE((*list)[i]) << name << i;
      EXPECT_TRUE((*list)[i]->clip()->valid()) << name << i;
      EXPECT_EQ((*list)[i]->clip()->name(), engine::AudioClip::NameFromPath(files[i].get<std::string>()));
    }
  }
}

TEST_F(SoundSetTest, DefaultFolderSitsBesideTheArt) {
  engine::ArtLibrary::Instance().SetRoot(std::string(CAPSHOT_SOURCE_DIR) + "/assets/art");
  // Comparing paths instead of strings ignores differences such as doubled separators.
  EXPECT_EQ(std::filesystem::path(SoundSet::DefaultFolder()), std::filesystem::path(kShipped));
}

TEST_F(SoundSetTest, AMissingFileLeavesItsPlayerSilent) {
  test::LogCapture log;
  const std::string folder =
      Folder(R"({"glassHit1": "glassHit1.ogg", "glassHit2": "gone.ogg", "wineVoice": ["gone_voice.ogg"]})",
             {"glassHit1.ogg"});
  SoundManager* s = SoundSet::Build(game->scene(), folder);
  game->RunFrames(1);
  EXPECT_TRUE(log.ContainsError("gone.ogg"));
  ASSERT_TRUE(s->glassHit2);
  // A named file that cannot be loaded still gives the player a clip object, but an invalid one. A
  // player the table leaves out has a null clip instead, so code has to handle both.
  EXPECT_FALSE(s->glassHit2->clip()->valid());
  s->PlaySound(s->glassHit2);
  s->PlaySound(s->glassHit1);
  // The silent player leaves no entry in the record, while the loadable clip beside it plays as
  // usual.
  EXPECT_EQ(audio->PlayCount("glassHit1"), 1);
  EXPECT_EQ(audio->PlayCount("gone"), 0);
  // Players the table does not name exist without a clip.
  ASSERT_TRUE(s->bouncy);
  EXPECT_EQ(s->bouncy->clip(), nullptr);
  s->OnBouncy();
  // The failed voice keeps its place in the list, so list length follows the table, not the number
  // of files found.
  EXPECT_EQ(s->wineVoice.size(), 1u);
  EXPECT_FALSE(s->WineVoice());  // a silent voice does not make the face talk
}

TEST(SoundSetTable, MissingOrBrokenTableIsLoggedAndNothingSounds) {
  // A null table means no file is written. The second text is not valid JSON; the third parses but
  // is an array, where a table of named entries is needed.
  const std::pair<const char*, const char*> cases[] = {
      {"missing", nullptr}, {"truncated", "[1, 2"}, {"array", "[]"}};
  // Each case gets a new world, because a second Build in the same one would hand back the first
  // manager.
  for (const auto& [what, table] : cases) {
    test::TempDir temp;
    test::GameWorld game;
    auto& audio = game->AddSystem(
        std::make_unique<engine::AudioSystem>(game.world(), engine::AudioSystemOptions{.driver = "dummy"}));
    test::LogCapture log;
    if (table) std::ofstream(temp.path() / SoundSet::kSoundsFile) << table;
    SoundManager* s = SoundSet::Build(game->scene(), temp.path().string());
    game->RunFrames(1);
    ASSERT_NE(s, nullptr) << what;
    EXPECT_TRUE(log.ContainsError("sound table")) << what;
    // Players are created even when no table could be read, so callers find a player without a
    // clip, not a missing player.
    ASSERT_TRUE(s->bgm) << what;
    EXPECT_EQ(s->bgm->clip(), nullptr);
    EXPECT_TRUE(s->listStars.empty());
    s->CountStars();
    s->OnClick();
    s->OnBack();
    // Counts from the creation of this world, so it covers building and the first frame as well as
    // the three calls.
    EXPECT_EQ(audio.totalPlays(), 0u) << what;
  }
}

TEST_F(SoundSetTest, FileNamesCannotLeaveTheSoundFolder) {
  test::LogCapture log;
  // One name climbs out with a parent step; the other is absolute, and joining an absolute path to
  // a folder with std::filesystem discards the folder.
  const std::string folder = Folder(R"({"bouncy": "../secret.ogg", "spray": "/etc/passwd"})");
  SoundManager* s = SoundSet::Build(game->scene(), folder);
  EXPECT_TRUE(log.ContainsError("refused"));
  // A refused name leaves the clip null, as if the table had not mentioned it, unlike the invalid
  // clip of a file that is merely absent.
  EXPECT_EQ(s->bouncy->clip(), nullptr);
  EXPECT_EQ(s->spray->clip(), nullptr);
}

TEST_F(SoundSetTest, ASecondBuildKeepsTheFirstInstance) {
  SoundManager* first = SoundSet::Build(game->scene(), kShipped);
  game->RunFrames(1);
  SoundManager* second = SoundSet::Build(game->scene(), kShipped);
  // Build returns the manager already in the scene, so pointers kept from the first call stay
  // good.
  EXPECT_EQ(first, second);
  // Counted without running another frame: the second call must not leave a duplicate even for a
  // moment.
  EXPECT_EQ(game->scene().FindObjectsOfType<SoundManager>(true).size(), 1u);
  EXPECT_EQ(game->scene().FindObjectsOfType<SoundSystem>(true).size(), 1u);
}

}  // namespace
}  // namespace capshot
