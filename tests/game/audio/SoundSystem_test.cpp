/*
 * Checks how SoundSystem turns volume settings into mixer decibels, saves and restores them, and
 * hands out players for effects and music. Settings are read from a saved JSON record at start, go
 * through MixerValue into the mixer's parameters, and are written back when the game pauses. A
 * test that needs a saved record must therefore store it before calling Start(). Db() reads a
 * mixer parameter back, so the checks cover what reaches the mixer and not only the fields in
 * setting.
 */
#include "game/audio/SoundSystem.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "game/audio/SoundSet.h"
#include "game/core/OfflineData.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

namespace capshot {
namespace {

class SoundSystemTest : public ::testing::Test {
 protected:
  SoundSystemTest() {
    audio = &game->AddSystem(
        std::make_unique<engine::AudioSystem>(game.world(), engine::AudioSystemOptions{.driver = "dummy"}));
  }

  // Builds the sound system and lets it start (reads "AUDIO_SETTING").
  SoundSystem* Start() {
    SoundSystem* s = SoundSet::BuildSoundSystem(game->scene());
    game->RunFrames(1);
    return s;
  }

  float Db(const char* parameter) const {
    // Lies outside the -80 to 0 range used here, so a parameter that could not be read never
    // matches an expected value by accident.
    float value = 999;
    EXPECT_TRUE(audio->mixer().GetFloat(parameter, value)) << parameter;
    return value;
  }

  test::GameWorld game;
  engine::AudioSystem* audio = nullptr;
};

TEST_F(SoundSystemTest, MixerValueMapsVolumeToDecibels) {
  // The scale is linear in decibels, 80 * volume - 80: 0.5 gives -40 and 0.25 gives -60. Volumes
  // outside 0 to 1 are clamped, so -1 gives -80 and 3 gives 0.
  const std::pair<float, float> cases[] = {{0, -80}, {1, 0}, {0.5f, -40}, {0.25f, -60}, {-1, -80}, {3, 0}};
  for (const auto& [volume, db] : cases) EXPECT_FLOAT_EQ(SoundSystem::MixerValue(volume), db) << volume;
  // NaN fails every ordered comparison and can slip through a plain clamp; it has to end up as
  // silence.
  EXPECT_FLOAT_EQ(SoundSystem::MixerValue(std::nanf("")), -80);
}

TEST_F(SoundSystemTest, StartsWithDefaultsWhenNothingIsSaved) {
  SoundSystem* s = Start();
  EXPECT_EQ(SoundSystem::Instance(), s);
  EXPECT_FLOAT_EQ(Db(SoundSystem::MASTER_VOLUME), 0);
  EXPECT_FLOAT_EQ(Db(SoundSystem::MUSIC_VOLUME), 0);
  EXPECT_FLOAT_EQ(Db(SoundSystem::SFX_VOLUME), 0);
  EXPECT_TRUE(s->setting.musicEnabled);
  EXPECT_TRUE(s->setting.sfxEnabled);
}

TEST_F(SoundSystemTest, StartsFromTheSavedRecord) {
  OfflineData::SetString(SoundSystem::AUDIO_SETTING,
                         R"({"sfxVolume":0.5,"musicVolume":0.25,"musicEnabled":false,"sfxEnabled":true})");
  SoundSystem* s = Start();
  EXPECT_FLOAT_EQ(Db(SoundSystem::MUSIC_VOLUME), -80);  // switched off
  EXPECT_FLOAT_EQ(Db(SoundSystem::SFX_VOLUME), -40);
  s->OnEnableMusic(true);
  // The saved volume survived being switched off: 80 * 0.25 - 80 = -60.
  EXPECT_FLOAT_EQ(Db(SoundSystem::MUSIC_VOLUME), -60);
}

TEST_F(SoundSystemTest, UnreadableRecordFallsBackToDefaultsAndIsKept) {
  test::LogCapture log;
  OfflineData::SetString(SoundSystem::AUDIO_SETTING, "{not json");
  SoundSystem* s = Start();
  EXPECT_TRUE(log.ContainsError("audio settings"));
  EXPECT_FLOAT_EQ(s->setting.musicVolume, 1);
  EXPECT_FLOAT_EQ(Db(SoundSystem::MUSIC_VOLUME), 0);
  // Starting with defaults must not write them back, so the unreadable text stays in storage.
  EXPECT_EQ(OfflineData::GetString(SoundSystem::AUDIO_SETTING), "{not json");
}

TEST_F(SoundSystemTest, SwitchesAndVolumesWriteTheMixer) {
  SoundSystem* s = Start();
  s->OnSFXVolumeChange(0.5f);
  EXPECT_FLOAT_EQ(Db(SoundSystem::SFX_VOLUME), -40);
  s->OnEnableSFX(false);
  EXPECT_FLOAT_EQ(Db(SoundSystem::SFX_VOLUME), -80);
  EXPECT_FALSE(s->setting.sfxEnabled);
  s->OnEnableSFX(true);
  // The switch only overrides the volume while it is off; turning it on brings back the 0.5 set
  // earlier, not full volume.
  EXPECT_FLOAT_EQ(Db(SoundSystem::SFX_VOLUME), -40);
  s->OnMusicVolumeChange(0.75f);
  EXPECT_FLOAT_EQ(Db(SoundSystem::MUSIC_VOLUME), -20);
  s->OnMasterVolumeChange(0);
  EXPECT_FLOAT_EQ(Db(SoundSystem::MASTER_VOLUME), -80);
  // Master silences the effects group although its own parameter is still at -40. The gain is
  // exactly 0, whereas converting -80 dB would leave 0.0001.
  EXPECT_EQ(audio->mixer().GroupGain(engine::AudioGroup::SFX), 0);
}

TEST_F(SoundSystemTest, PauseSavesTheRecordAndResumeRestoresMaster) {
  SoundSystem* s = Start();
  s->OnMusicVolumeChange(0.5f);
  s->OnEnableSFX(false);
  // The pause is what writes the record; the values below are read from storage, not from the live
  // settings.
  game->SendPause(true);
  const auto saved = nlohmann::json::parse(OfflineData::GetString(SoundSystem::AUDIO_SETTING));
  EXPECT_FLOAT_EQ(saved.at("musicVolume").get<float>(), 0.5f);
  EXPECT_FLOAT_EQ(saved.at("sfxVolume").get<float>(), 1.0f);
  EXPECT_EQ(saved.at("musicEnabled").get<bool>(), true);
  EXPECT_EQ(saved.at("sfxEnabled").get<bool>(), false);

  // Moves master away from 0 dB first, so the check after resuming shows that resume set it again.
  s->OnMasterVolumeChange(0);
  game->SendPause(false);
  EXPECT_FLOAT_EQ(Db(SoundSystem::MASTER_VOLUME), 0);  // nothing else plays audio on this platform
}

TEST_F(SoundSystemTest, PoolGrowsOnlyWhenEveryPlayerIsBusy) {
  SoundSystem* s = Start();
  auto clip = engine::AudioClip::MakeSilent("tick", 0.3);
  s->TriggerSFX(clip);
  // No frame has run, so the first player is still busy and a second one has to be created.
  s->TriggerSFX(clip);
  EXPECT_EQ(s->sfxPool.size(), 2u);
  EXPECT_EQ(audio->CountPlaying("tick"), 2);
  ASSERT_TRUE(game->RunUntil([&] { return !audio->IsClipPlaying("tick"); }, 2.0));
  s->TriggerSFX(clip);
  EXPECT_EQ(s->sfxPool.size(), 2u);
  // The third trigger occupies one of the two players, so this call has to pick out the idle one.
  engine::AudioSource* free = s->GetSFXAudioSource();
  EXPECT_NE(free, nullptr);
  EXPECT_FALSE(free->isPlaying());
  EXPECT_EQ(free->gameObject().parent(), &s->gameObject());
  ASSERT_FALSE(audio->plays().empty());
  // A looping player would never become idle, and the pool would grow with each effect.
  EXPECT_FALSE(audio->plays().back().loop);
}

TEST_F(SoundSystemTest, PooledPlayersComeFromTheTemplateWhenGiven) {
  SoundSystem* s = Start();
  int built = 0;
  // The template is a name and a build function. The function captures the counter by reference,
  // so the counter has to live as long as the template may be used.
  s->SFXPlayerPref = {"sfx", [&built](engine::Scene& scene, engine::GameObject* parent) {
                        ++built;
                        auto* g = scene.CreateObject("pooled", parent);
                        g->AddComponent<engine::AudioSource>()->SetVolume(0.5f);
                        return g;
                      }};
  engine::AudioSource* p = s->GetSFXAudioSource();
  ASSERT_NE(p, nullptr);
  // Nothing is pooled yet, so the first request has to build a player; the volume and object name
  // below prove it came from the template.
  EXPECT_EQ(built, 1);
  EXPECT_FLOAT_EQ(p->volume(), 0.5f);
  EXPECT_EQ(p->gameObject().name(), "pooled");
}

TEST_F(SoundSystemTest, PlayBGMLoopsOnTheMusicPlayer) {
  SoundSystem* s = Start();
  s->PlayBGM(engine::AudioClip::MakeSilent("theme", 1.0));
  ASSERT_EQ(audio->PlayCount("theme"), 1);
  EXPECT_TRUE(audio->plays().back().loop);
  EXPECT_EQ(audio->plays().back().group, engine::AudioGroup::Music);
  // Twice the length of the one-second clip, so it can still be playing only if it loops.
  game->RunSeconds(2.0);
  EXPECT_TRUE(audio->IsClipPlaying("theme"));
  // Without a clip the player's own clip starts again.
  s->PlayBGM();
  // The music was still playing, yet the count rises: this PlayBGM starts over, unlike the one in
  // SoundManager, which leaves running music alone.
  EXPECT_EQ(audio->PlayCount("theme"), 2);
}

}  // namespace
}  // namespace capshot
