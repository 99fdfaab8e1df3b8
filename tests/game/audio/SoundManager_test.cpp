/*
 * Drives a SoundManager built from the shipped sound folder and compares the clip names recorded
 * by the audio system with the ones expected. The fixture adds the audio system, builds the
 * sounds, runs one frame and clears the record, so each test starts from an empty list. A test
 * then calls event methods, sometimes after setting a level status or a switch they depend on, and
 * reads the result through Played(). The record of past plays and the set of clips sounding now
 * are separate: clearing the first does not stop the second, and clips need game frames to run
 * out.
 */
#include "game/audio/SoundManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "game/audio/SoundSet.h"
#include "game/core/OfflineData.h"
#include "support/GameWorld.h"

namespace capshot {
namespace {

// The shipped sound set on the dummy driver: every play is observable by clip name.
class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() {
    // The game owns the audio system; the fixture keeps a plain pointer for inspection. It is
    // added before the sounds are built, so it is there when the players go through their first
    // frame.
    audio = &game->AddSystem(
        std::make_unique<engine::AudioSystem>(game.world(), engine::AudioSystemOptions{.driver = "dummy"}));
    sound = SoundSet::Build(game->scene(), std::string(CAPSHOT_SOURCE_DIR) + "/assets/sounds");
    game->RunFrames(1);
    // Drops whatever start-up may have recorded, so tests can compare whole lists instead of
    // searching in them.
    audio->ClearPlays();
  }

  // Plays since the last clear, as clip names.
  std::vector<std::string> Played() const {
    std::vector<std::string> names;
    for (const auto& p : audio->plays()) names.push_back(p.clip);
    return names;
  }

  test::GameWorld game;
  engine::AudioSystem* audio = nullptr;
  SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, BuiltAsThePersistentInstance) {
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(SoundManager::Instance(), sound);
  EXPECT_TRUE(SoundManager::IsSFXOn());
  EXPECT_TRUE(sound->IsMusicOn());
  // -1 means no end star has played yet, since 0 is already the index of the first star.
  EXPECT_EQ(sound->currentStar, -1);
  EXPECT_EQ(sound->starPos, 0);
}

TEST_F(SoundManagerTest, EachEventPlaysItsOwnClip) {
  struct Case {
    const char* what;
    // Taking the manager as an argument lets one table hold both plain event calls and calls that
    // need one of the manager's own players.
    std::function<void(SoundManager&)> call;
    const char* clip;
  };
  const Case cases[] = {
      {"OnBack", [](SoundManager& s) { s.OnBack(); }, "buttonback"},
      {"OnSwap", [](SoundManager& s) { s.OnSwap(); }, "btnSwap"},
      {"StarStart", [](SoundManager& s) { s.StarStart(); }, "StarStartAud"},
      {"OnGetGems", [](SoundManager& s) { s.OnGetGems(); }, "Gems"},
      {"OnWings", [](SoundManager& s) { s.OnWings(); }, "wings"},
      {"OnTeleport", [](SoundManager& s) { s.OnTeleport(); }, "teleport"},
      {"OnFizzTick", [](SoundManager& s) { s.OnFizzTick(); }, "fizzTick"},
      {"OnRedBull", [](SoundManager& s) { s.OnRedBull(); }, "redbull"},
      {"OnSpray", [](SoundManager& s) { s.OnSpray(); }, "spray"},
      {"OnBouncy", [](SoundManager& s) { s.OnBouncy(); }, "bouncy"},
      {"LevelFail", [](SoundManager& s) { s.LevelFail(); }, "levelFail"},
      {"PlaySfx", [](SoundManager& s) { s.PlaySfx(s.spinclick); }, "spinclick"},
      {"PlaySound", [](SoundManager& s) { s.PlaySound(s.glassHit2); }, "glassHit2"},
  };
  for (const Case& c : cases) {
    audio->ClearPlays();
    c.call(*sound);
    // Comparing the whole list also catches an event that plays a second clip besides its own.
    EXPECT_EQ(Played(), std::vector<std::string>{c.clip}) << c.what;
  }
}

TEST_F(SoundManagerTest, LevelCompleteFollowsTheResult) {
  // The status is the number of stars: 1 and 2 share the ordinary sound, 3 has its own, and 0 or
  // the out-of-range 4 stays silent.
  const std::pair<int, std::vector<std::string>> cases[] = {
      {0, {}}, {1, {"levelup"}}, {2, {"levelup"}}, {3, {"levelperfect"}}, {4, {}}};
  for (const auto& [status, expected] : cases) {
    audio->ClearPlays();
    // LevelComplete takes no argument and goes by the stored status, so the status has to be set
    // first.
    sound->SetLevelStatus(status);
    sound->LevelComplete();
    EXPECT_EQ(Played(), expected) << "status " << status;
  }
}

TEST_F(SoundManagerTest, WithEffectsOffNothingPlaysAndVoicesReportFalse) {
  SoundManager::SetIsSFXOn(false);
  // The fallback passed here is true, so false can only come from a value that was really saved.
  EXPECT_FALSE(OfflineData::GetBool(SoundManager::SFX_SETTING, true));
  SoundManager& s = *sound;
  s.OnClick();
  s.OnBack();
  s.OnSwap();
  s.StarStart();
  s.OnGetGems();
  s.OnWings();
  s.OnTeleport();
  s.OnFizzTick();
  s.OnRedBull();
  s.OnSpray();
  s.OnBouncy();
  s.LevelFail();
  // With three stars both LevelComplete and EndStars(0) would normally sound, which leaves the
  // switch as the only reason for their silence.
  s.SetLevelStatus(3);
  s.LevelComplete();
  s.BottleOpen();
  s.CountStars();
  s.EndStars(0);
  s.PlaySound(s.glassHit1);
  s.PlaySfx(s.gachaopen);
  EXPECT_FALSE(s.SodaVoice());
  EXPECT_FALSE(s.CanVoice());
  EXPECT_FALSE(s.SprayVoice());
  EXPECT_FALSE(s.WineVoice());
  EXPECT_FALSE(s.MilkVoice());
  EXPECT_TRUE(Played().empty());

  // Music is its own switch.
  s.PlayBGM(s.bgm);
  EXPECT_EQ(Played(), std::vector<std::string>{"bgm"});
  EXPECT_TRUE(audio->IsClipPlaying("bgm"));
}

TEST_F(SoundManagerTest, AVoiceNeverTalksOverItsOwnKind) {
  ASSERT_TRUE(sound->WineVoice());
  // A second wine bottle popping while the first still talks stays quiet...
  EXPECT_FALSE(sound->WineVoice());
  // ...while another kind may talk at the same time.
  EXPECT_TRUE(sound->CanVoice());
  // The refused second call leaves no entry in the record.
  EXPECT_EQ(Played(), (std::vector<std::string>{"wineVoice_1", "canVoice_1"}));
  EXPECT_EQ(audio->CountPlaying("wineVoice_1"), 1);

  game->RunUntil([&] { return !audio->IsClipPlaying("wineVoice_1"); }, 2.0);
  audio->ClearPlays();
  // Four rounds over four voices: the rotation stands at 2 after the first call, giving 2, 3, 4
  // and then 1. The refused call above did not use up a turn, or this would begin at 3.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(sound->WineVoice());
    // Each voice must finish before the next call, because a wine voice still sounding would make
    // WineVoice return false.
    game->RunUntil([&] { return audio->playing().empty(); }, 2.0);
  }
  // The rotation goes on from where it was and wraps after the last voice.
  EXPECT_EQ(Played(), (std::vector<std::string>{"wineVoice_2", "wineVoice_3", "wineVoice_4", "wineVoice_1"}));
}

TEST_F(SoundManagerTest, EachVoiceCallUsesItsKindsList) {
  const std::pair<std::function<bool(SoundManager&)>, const char*> cases[] = {
      {[](SoundManager& s) { return s.SodaVoice(); }, "cokeVoice_1"},
      {[](SoundManager& s) { return s.CanVoice(); }, "canVoice_1"},
      {[](SoundManager& s) { return s.SprayVoice(); }, "sprayVoice_1"},
      {[](SoundManager& s) { return s.WineVoice(); }, "wineVoice_1"},
      {[](SoundManager& s) { return s.MilkVoice(); }, "milkVoice_1"},
  };
  // No frames run between the calls, so earlier voices may still be sounding; that must not hold
  // back a different kind.
  for (const auto& [call, clip] : cases) {
    audio->ClearPlays();
    EXPECT_TRUE(call(*sound)) << clip;
    EXPECT_EQ(Played(), std::vector<std::string>{clip});
  }
}

TEST_F(SoundManagerTest, EmptyVoiceListPlaysNothing) {
  // A rotation or random pick over no entries has no valid index, so each of these calls has to
  // cope with an empty list before choosing a player.
  sound->wineVoice.clear();
  sound->listStars.clear();
  sound->listEndStars.clear();
  sound->listUIBtn.clear();
  sound->bottleOpen.clear();
  EXPECT_FALSE(sound->WineVoice());
  sound->CountStars();
  // Three stars would allow end star 1, so only the empty list can keep it quiet.
  sound->SetLevelStatus(3);
  sound->EndStars(1);
  sound->OnClick();
  sound->BottleOpen();
  EXPECT_TRUE(Played().empty());
}

TEST_F(SoundManagerTest, FourthStarOfThreeClipsPlaysTheFirstAgain) {
  // Fixes the length at three so that the wrap point does not depend on the shipped table.
  sound->listStars.resize(3);
  for (int i = 0; i < 4; ++i) sound->CountStars();
  EXPECT_EQ(Played(), (std::vector<std::string>{"listStars_1", "listStars_2", "listStars_3", "listStars_1"}));

  // A new level starts the count over.
  audio->ClearPlays();
  // After four calls the next clip would be listStars_2; the reset brings it back to the first.
  sound->ResetStarCount();
  sound->CountStars();
  EXPECT_EQ(Played(), std::vector<std::string>{"listStars_1"});
}

TEST_F(SoundManagerTest, BottleOpenRotatesThroughItsList) {
  // Unlike voices, bottle sounds are not held back by one another: five calls with no frame
  // between them give five plays, the fifth wrapping to the first clip.
  for (int i = 0; i < 5; ++i) sound->BottleOpen();
  EXPECT_EQ(Played(), (std::vector<std::string>{"bottleOpen_1", "bottleOpen_2", "bottleOpen_3",
                                                "bottleOpen_4", "bottleOpen_1"}));
}

TEST_F(SoundManagerTest, EndStarsAfterAPassAndAfterAFailure) {
  sound->SetLevelStatus(3);
  // The argument is a zero-based star index, and a star sounds only when its index is below the
  // status. With status 3, indexes 0, 1 and 2 play clips 1, 2 and 3.
  sound->EndStars(0);
  sound->EndStars(1);
  sound->EndStars(2);
  EXPECT_EQ(Played(), (std::vector<std::string>{"listEndStars_1", "listEndStars_2", "listEndStars_3"}));
  EXPECT_EQ(sound->currentStar, 2);

  audio->ClearPlays();
  sound->SetLevelStatus(0);
  // Setting a status forgets the last star played, here index 2.
  EXPECT_EQ(sound->currentStar, -1);
  // Index 2 is not below status 0, so nothing plays and currentStar stays as it was.
  sound->EndStars(2);
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(sound->currentStar, -1);

  // One star earned: the first plays, the second is skipped.
  sound->SetLevelStatus(1);
  sound->EndStars(0);
  sound->EndStars(1);
  EXPECT_EQ(Played(), std::vector<std::string>{"listEndStars_1"});
}

TEST_F(SoundManagerTest, PlaySoundOverlapsWhilePlaySfxRestarts) {
  sound->PlaySound(sound->glassHit3);
  sound->PlaySound(sound->glassHit3);
  // No frame runs between the two calls, so the first play cannot have ended; 2 means overlap, and
  // 1 below means the restart replaced it.
  EXPECT_EQ(audio->CountPlaying("glassHit3"), 2);
  sound->PlaySfx(sound->gachaend);
  sound->PlaySfx(sound->gachaend);
  EXPECT_EQ(audio->CountPlaying("gachaend"), 1);
}

TEST_F(SoundManagerTest, MissingPlayersAreSkipped) {
  // An empty reference, a null argument and a destroyed object are three ways for a player to be
  // missing, and each must end in silence instead of a crash.
  sound->glassHit1.reset();
  sound->PlaySound(sound->glassHit1);
  sound->PlaySfx(nullptr);
  sound->PlayBGM(nullptr);
  EXPECT_FALSE(sound->isPlayingBackground);
  // A player destroyed elsewhere reads as missing too.
  game->scene().Destroy(&sound->teleport->gameObject());
  sound->OnTeleport();
  EXPECT_TRUE(Played().empty());
}

TEST_F(SoundManagerTest, BackgroundMusicStartsOnceAndFollowsTheSwitch) {
  sound->PlayBGM(sound->bgm);
  sound->PlayBGM(sound->bgm);
  // The second request finds the music already playing and adds no new play.
  EXPECT_EQ(audio->PlayCount("bgm"), 1);
  EXPECT_TRUE(sound->isPlayingBackground);
  ASSERT_FALSE(audio->plays().empty());
  EXPECT_TRUE(audio->plays().back().loop);
  EXPECT_EQ(audio->plays().back().group, engine::AudioGroup::Music);

  sound->SetIsMusicOn(false);
  EXPECT_FALSE(OfflineData::GetBool(SoundManager::MUSIC_SETTING, true));
  EXPECT_FALSE(sound->bgm->isPlaying());
  sound->OnPlayBackgroundMusic();  // ignored while music is off
  EXPECT_FALSE(sound->bgm->isPlaying());

  sound->SetIsMusicOn(true);
  // Switching music on starts the earlier track by itself, without another PlayBGM call.
  EXPECT_TRUE(sound->bgm->isPlaying());
  // Playing music is left alone.
  const uint64_t plays = audio->totalPlays();
  sound->OnPlayBackgroundMusic();
  EXPECT_EQ(audio->totalPlays(), plays);
}

TEST_F(SoundManagerTest, MusicOffAtBootStartsWhenSwitchedOn) {
  sound->SetIsMusicOn(false);
  // The request is remembered although nothing starts, which is how the switch below knows what to
  // play.
  sound->PlayBGM(sound->bgm);
  EXPECT_FALSE(sound->isPlayingBackground);
  EXPECT_FALSE(audio->IsClipPlaying("bgm"));
  sound->SetIsMusicOn(true);
  EXPECT_TRUE(audio->IsClipPlaying("bgm"));
  // The home screen asking for the music again does not start it over.
  sound->PlayBGM(sound->bgm);
  EXPECT_EQ(audio->PlayCount("bgm"), 1);
}

TEST_F(SoundManagerTest, SwitchesSurviveARestart) {
  SoundManager::SetIsSFXOn(false);
  sound->SetIsMusicOn(false);
  game.ReopenPreferences();
  // Both switches start out on, so false after reopening the preferences is not just the default.
  EXPECT_FALSE(SoundManager::IsSFXOn());
  EXPECT_FALSE(sound->IsMusicOn());
}

TEST_F(SoundManagerTest, ClickPicksFromTheButtonList) {
  // A fixed seed makes the random picks repeat from run to run, so the check for variety below
  // cannot fail by chance.
  sound->SeedRandom(7);
  for (int i = 0; i < 20; ++i) sound->OnClick();
  const std::vector<std::string> played = Played();
  ASSERT_EQ(played.size(), 20u);
  const std::set<std::string> distinct(played.begin(), played.end());
  // rfind with position 0 can only match at the start of the name, which makes this a prefix test.
  for (const auto& name : distinct) EXPECT_EQ(name.rfind("listUIBtn_", 0), 0u) << name;
  EXPECT_GT(distinct.size(), 1u);
}

}  // namespace
}  // namespace capshot
