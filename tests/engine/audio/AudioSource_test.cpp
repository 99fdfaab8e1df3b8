/*
 * Checks when a source counts as playing, what the audio system records about it, and how both
 * behave without a device. Voices are timed by the world's virtual clock, which the tests move by
 * running frames or seconds, so endings can be checked closely without real waiting. A finished
 * voice leaves the list of playing ones, while the log of plays keeps its entry. The tests after
 * the fixture's build their own world, because they need no audio system or one with other
 * options.
 */
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "AudioTestFiles.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Engine.h"
#include "support/LogCapture.h"

namespace {

using capshot::test::LogCapture;
using capshot::test::TempFolder;
using engine::AudioClip;
using engine::AudioGroup;
using engine::AudioSource;
using engine::AudioSystem;

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    engine::AudioSystemOptions options;
    options.driver = "dummy";
    // The world owns the system; audio only points to it and must not be used once the world is
    // gone.
    audio = &world.AddSystem(std::make_unique<AudioSystem>(world, options));
    pop = AudioClip::Load(capshot::test::WriteWav(folder, "pop.wav", 0.5));
    click = AudioClip::Load(capshot::test::WriteWav(folder, "click.wav", 0.2));
  }

  AudioSource* MakeSource(const std::string& name, std::shared_ptr<AudioClip> clip = nullptr) {
    auto* s = world.scene().CreateObject(name)->AddComponent<AudioSource>();
    s->SetClip(std::move(clip));
    return s;
  }

  // Declared first so that it is destroyed last: the clips and the world are gone before the files
  // are removed.
  TempFolder folder;
  engine::World world;
  AudioSystem* audio = nullptr;
  std::shared_ptr<AudioClip> pop, click;
};

TEST_F(AudioSourceTest, PlayingEndsWhenTheClipWouldHaveEndedOnTheVirtualClock) {
  ASSERT_TRUE(audio->deviceOpen());
  EXPECT_EQ(audio->driverName(), "dummy");
  // Moves the clock off zero, so a recorded time of 1.0 shows that it is taken at the moment of
  // Play.
  world.RunSeconds(1.0);
  AudioSource* source = MakeSource("bottle", pop);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  ASSERT_EQ(audio->plays().size(), 1u);
  const engine::AudioPlayRecord& record = audio->plays().back();
  EXPECT_EQ(record.clip, "pop");
  EXPECT_EQ(record.source, "bottle");
  EXPECT_EQ(record.group, AudioGroup::SFX);
  EXPECT_FALSE(record.oneShot);
  EXPECT_NEAR(record.time, 1.0, 1e-6);
  EXPECT_NEAR(record.length, 0.5, 1e-3);
  ASSERT_EQ(audio->playing().size(), 1u);
  EXPECT_TRUE(audio->playing()[0].audible);  // on a real (dummy) mixer channel

  // 0.45 s is just inside the 0.5 s clip; another 0.1 s makes 0.55 and ends the voice.
  world.RunSeconds(0.45);
  EXPECT_TRUE(source->isPlaying());
  world.RunSeconds(0.1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(audio->playing().empty());
  EXPECT_EQ(audio->plays().size(), 1u);  // the log keeps what played
}

TEST_F(AudioSourceTest, LoopingPlaysUntilStopped) {
  AudioSource* music = MakeSource("bgm", click);
  music->SetLoop(true);
  music->SetGroup(AudioGroup::Music);
  music->Play();
  // Ten lengths of the 0.2 s clip, so only looping can keep it playing.
  world.RunSeconds(2.0);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(audio->plays().back().loop);
  music->Stop();
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheClip) {
  AudioSource* source = MakeSource("contacts", pop);
  // The first click runs from 0 to 0.2 s, the second from 0.1 to 0.3 and pop from 0.1 to 0.6. At
  // 0.25 the second click and pop are left, and at 0.75 nothing is.
  source->PlayOneShot(click, 0.5f);
  world.RunSeconds(0.1);
  source->PlayOneShot(click);
  source->Play();
  EXPECT_EQ(audio->CountPlaying("click"), 2);
  EXPECT_TRUE(audio->IsClipPlaying("pop"));
  ASSERT_EQ(audio->plays().size(), 3u);
  EXPECT_TRUE(audio->plays()[0].oneShot);
  EXPECT_FLOAT_EQ(audio->plays()[0].volume, 0.5f);
  EXPECT_TRUE(audio->plays()[1].oneShot);
  EXPECT_FALSE(audio->plays()[2].oneShot);

  // Play restarts the clip only; the one-shots go on.
  source->Play();
  EXPECT_EQ(audio->CountPlaying("pop"), 1);
  EXPECT_EQ(audio->CountPlaying("click"), 2);

  world.RunSeconds(0.15);  // the first click is over, the second still sounds
  EXPECT_EQ(audio->CountPlaying("click"), 1);
  world.RunSeconds(0.5);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
  AudioSource* source = MakeSource("spin", pop);
  source->Play();
  world.RunSeconds(0.2);
  // 0.2 s of the 0.5 s clip is used, so 0.3 is left. The 2 s pause must not count: after 0.25 s
  // more there is still 0.05 to go, and the next 0.1 s ends it.
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  world.RunSeconds(2.0);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  world.RunSeconds(0.25);
  EXPECT_TRUE(source->isPlaying());
  world.RunSeconds(0.1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, SwitchingThePlayerOffSilencesIt) {
  AudioSource* source = MakeSource("bgm", pop);
  source->SetLoop(true);
  source->Play();
  // Deactivating the object ends even a looping voice at once, with no frame run in between.
  source->gameObject().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(audio->playing().empty());
  source->Play();  // an inactive player plays nothing
  EXPECT_EQ(audio->plays().size(), 1u);

  AudioSource* other = MakeSource("glass", pop);
  other->PlayOneShot(click);
  // The one-shot has to stop here and not at the next frame, hence the check before any frame
  // runs.
  world.scene().Destroy(&other->gameObject());
  EXPECT_TRUE(audio->playing().empty());
  world.RunFrames(1);  // released memory leaves no voice behind
  EXPECT_TRUE(audio->playing().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenThePlayerComesAlive) {
  // Puts off the moment of coming alive until EndConstruction, so that the clip and the flag are
  // both set by then.
  world.scene().BeginConstruction();
  auto* source = world.scene().CreateObject("bgm")->AddComponent<AudioSource>();
  source->SetClip(pop);
  source->SetPlayOnAwake(true);
  world.scene().EndConstruction();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(audio->PlayCount("pop"), 1);
}

TEST_F(AudioSourceTest, PitchChangesHowLongTheClipLasts) {
  AudioSource* source = MakeSource("fast", pop);
  source->SetPitch(2.0f);
  source->Play();
  // The recorded length is playing time and not the clip's own: 0.5 s at pitch 2 lasts 0.25 s.
  EXPECT_NEAR(audio->plays().back().length, 0.25, 1e-3);
  world.RunSeconds(0.3);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumeChangesReachTheDeviceChannel) {
  AudioSource* source = MakeSource("loud", pop);
  source->SetLoop(true);
  source->Play();
  ASSERT_EQ(audio->playing().size(), 1u);
  // The channel is noted before the volume change, so the second reading shows that the sounding
  // voice itself was altered: 128 / 4 = 32. SDL_mixer takes channel -1 to mean all channels, so
  // the number is checked before use.
  const int channel = audio->playing()[0].channel;
  ASSERT_GE(channel, 0);
  EXPECT_EQ(engine::MixerLibrary::Loaded()->Volume(channel, -1), MIX_MAX_VOLUME);
  source->SetVolume(0.25f);
  EXPECT_EQ(engine::MixerLibrary::Loaded()->Volume(channel, -1), MIX_MAX_VOLUME / 4);
}

TEST(AudioSourceAlone, WithoutAnAudioSystemNothingPlaysAndNothingBreaks) {
  TempFolder folder;
  engine::World world;
  auto* source = world.scene().CreateObject("lonely")->AddComponent<AudioSource>();
  // A silent clip needs no file, so what is tested is the lack of an audio system and not a bad
  // clip.
  source->SetClip(AudioClip::MakeSilent("x", 1.0));
  source->Play();
  source->PlayOneShot(source->clip());
  source->Pause();
  source->UnPause();
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST(AudioSystemDevice, NoDeviceLogsOnceAndStillTracksPlays) {
  LogCapture log;
  engine::World world;
  engine::AudioSystemOptions options;
  // Opening this driver fails, which is logged once when the system is built. Plays are still
  // timed and counted, just not audible: the 0.3 s clip is over after 0.4 s.
  options.driver = "no_such_driver";
  auto& audio = world.AddSystem(std::make_unique<AudioSystem>(world, options));
  EXPECT_FALSE(audio.deviceOpen());
  EXPECT_EQ(log.ErrorCount(), 1u);
  EXPECT_TRUE(log.ContainsError("no sound device"));

  TempFolder folder;
  auto* source = world.scene().CreateObject("p")->AddComponent<AudioSource>();
  source->SetClip(AudioClip::Load(capshot::test::WriteWav(folder, "tick.wav", 0.3)));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(audio.playing()[0].audible);
  world.RunSeconds(0.4);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(audio.PlayCount("tick"), 1);
  EXPECT_EQ(log.ErrorCount(), 1u);
}

TEST(AudioSystemDevice, TrackingOnlyOpensNoDevice) {
  LogCapture log;
  engine::World world;
  engine::AudioSystemOptions options;
  // Unlike the failed opening in the test above, having no device is asked for here, so it is not
  // an error.
  options.openDevice = false;
  auto& audio = world.AddSystem(std::make_unique<AudioSystem>(world, options));
  EXPECT_FALSE(audio.deviceOpen());
  EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST(AudioSystemDevice, ManyPlaysGrowTheChannelsInsteadOfDroppingSounds) {
  TempFolder folder;
  engine::World world;
  engine::AudioSystemOptions options;
  options.driver = "dummy";
  // Fewer channels than the six plays below. No frame runs between them, so six 1 s voices overlap
  // and each needs a channel of its own.
  options.mixChannels = 2;
  auto& audio = world.AddSystem(std::make_unique<AudioSystem>(world, options));
  auto* source = world.scene().CreateObject("stars")->AddComponent<AudioSource>();
  auto clip = AudioClip::Load(capshot::test::WriteWav(folder, "star.wav", 1.0));
  for (int i = 0; i < 6; ++i) source->PlayOneShot(clip);
  const auto voices = audio.playing();
  ASSERT_EQ(voices.size(), 6u);
  for (const auto& v : voices) EXPECT_TRUE(v.audible);
}

}  // namespace
