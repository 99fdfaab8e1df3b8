/*
 * Checks the volume arithmetic, from decibels to linear gain, and that its result reaches the
 * SDL_mixer channels. A voice's loudness combines the master volume with that of its group, and a
 * change applies to voices that already sound. The last test compares the gain the audio system
 * reports with the volume read back from the device.
 */
#include "engine/audio/AudioMixer.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "AudioTestFiles.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Engine.h"
#include "support/LogCapture.h"

namespace {

using engine::AudioGroup;
using engine::AudioMixer;

TEST(AudioMixer, DecibelsToGain) {
  struct Case {
    float db;
    float gain;
    float tolerance;
  };
  // Gain is 10^(dB / 20), so -20 gives 0.1 and 6 gives 1.995. Both ends are clamped: -80 and below
  // must be exactly 0, hence the zero tolerance, and 40 counts as 20, a gain of 10.
  const Case cases[] = {
      {0, 1, 1e-6f}, {-80, 0, 0},         {-6, 0.501f, 0.001f}, {-20, 0.1f, 1e-5f},
      {-100, 0, 0},  {6, 1.995f, 0.001f}, {20, 10, 1e-4f},      {40, 10, 1e-4f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.db);
    EXPECT_NEAR(AudioMixer::DecibelsToGain(c.db), c.gain, c.tolerance);
  }
  // Zero gain has no finite decibel value, so it maps to the floor of -80.
  EXPECT_EQ(AudioMixer::GainToDecibels(0), -80);
  EXPECT_NEAR(AudioMixer::GainToDecibels(0.5f), -6.02f, 0.01f);
  EXPECT_NEAR(AudioMixer::GainToDecibels(1), 0, 1e-6f);
}

TEST(AudioMixer, ExposesTheThreeVolumesAndRejectsOthers) {
  capshot::test::LogCapture log;
  AudioMixer mixer;
  EXPECT_TRUE(mixer.SetFloat("MasterVolume", -10));
  EXPECT_TRUE(mixer.SetFloat("MusicVolume", -200));  // clamped to silence
  EXPECT_TRUE(mixer.SetFloat("SFXVolume", 0));
  float v = 0;
  ASSERT_TRUE(mixer.GetFloat("MusicVolume", v));
  EXPECT_EQ(v, -80);
  ASSERT_TRUE(mixer.GetFloat("MasterVolume", v));
  EXPECT_EQ(v, -10);
  EXPECT_FALSE(mixer.SetFloat("VoiceVolume", 0));
  EXPECT_TRUE(log.ContainsError("VoiceVolume"));
  EXPECT_FALSE(mixer.GetFloat("VoiceVolume", v));
  // Master and group add up in decibels: -10 + 0 gives 10^(-0.5) = 0.316.
  EXPECT_NEAR(mixer.GroupGain(AudioGroup::SFX), 0.316f, 0.001f);
  EXPECT_EQ(mixer.GroupGain(AudioGroup::Music), 0);
}

TEST(AudioMixer, GroupVolumesApplyToWhatPlaysAndToTheDevice) {
  capshot::test::TempFolder folder;
  engine::World world;
  engine::AudioSystemOptions options;
  options.driver = "dummy";
  auto& audio = world.AddSystem(std::make_unique<engine::AudioSystem>(world, options));
  auto clip = engine::AudioClip::Load(capshot::test::WriteWav(folder, "tone.wav", 1.0));
  auto* music = world.scene().CreateObject("music")->AddComponent<engine::AudioSource>();
  music->SetGroup(AudioGroup::Music);
  music->SetClip(clip);
  music->SetLoop(true);
  auto* sfx = world.scene().CreateObject("sfx")->AddComponent<engine::AudioSource>();
  // No group is set, so this source relies on SFX being the default.
  sfx->SetClip(clip);
  sfx->SetLoop(true);

  audio.mixer().SetFloat("SFXVolume", -6);
  music->Play();
  sfx->Play();

  // Pairs the gain the system worked out with the volume SDL_mixer holds for the channel; passing
  // -1 reads that volume without changing it. A source with no voice gives -1 for both, so it
  // cannot be mistaken for a silent one.
  auto gainOf = [&](const std::string& source) {
    for (const auto& v : audio.playing())
      if (v.source == source)
        return std::make_pair(v.gain, engine::MixerLibrary::Loaded()->Volume(v.channel, -1));
    return std::make_pair(-1.0f, -1);
  };
  EXPECT_NEAR(gainOf("sfx").first, 0.5f, 0.01f);
  // A gain of 0.501 times 128 is 64.1, cut to 64.
  EXPECT_EQ(gainOf("sfx").second, 64);
  EXPECT_NEAR(gainOf("music").first, 1.0f, 1e-6f);
  EXPECT_EQ(gainOf("music").second, MIX_MAX_VOLUME);

  // Changes apply at once to what already sounds.
  audio.mixer().SetFloat("MasterVolume", -80);
  EXPECT_EQ(gainOf("sfx").first, 0);
  EXPECT_EQ(gainOf("music").second, 0);
  EXPECT_TRUE(music->isPlaying());  // silent is not stopped
  // With the master back at 0 dB only the music group is muted; sfx returning to 64 shows that its
  // own -6 dB was kept.
  audio.mixer().SetFloat("MasterVolume", 0);
  audio.mixer().SetFloat("MusicVolume", -80);
  EXPECT_EQ(gainOf("music").second, 0);
  EXPECT_EQ(gainOf("sfx").second, 64);
}

}  // namespace
