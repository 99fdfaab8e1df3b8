/*
 * Checks that a clip gets its length, format and name from its file, and that a bad file gives an
 * invalid clip and a logged reason rather than a null pointer. Files are written to a temporary
 * folder, loaded while a world exists and, in some tests, played through a source on SDL's dummy
 * driver. Loaded clips are shared only within one world. Whether an audio system with an open
 * device was added before loading also matters: with one, clips are queued for decoding over later
 * frames.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include "AudioTestFiles.h"
#include "engine/audio/AudioProbe.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "support/LogCapture.h"

namespace {

using capshot::test::LogCapture;
using capshot::test::TempFolder;
using engine::AudioClip;

// SDL's dummy driver opens a device that makes no sound, so the playback path also runs on
// machines without sound hardware.
engine::AudioSystemOptions Dummy() {
  engine::AudioSystemOptions o;
  o.driver = "dummy";
  return o;
}

TEST(AudioClip, WavLengthAndNameComeFromTheFile) {
  TempFolder folder;
  engine::World world;
  // Half a second at 22050 Hz is 11025 frames whatever the channel count, so the second channel
  // must not double the length.
  const std::string path = capshot::test::WriteWav(folder, "pop.wav", 0.5, 22050, 2);
  auto clip = AudioClip::Load(path);
  ASSERT_TRUE(clip->valid());
  EXPECT_EQ(clip->name(), "pop");
  EXPECT_NEAR(clip->length(), 0.5, 1e-3);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->sampleRate(), 22050);
}

TEST(AudioClip, CacheSharesOneClipPerPathWithinAWorld) {
  TempFolder folder;
  const std::string path = capshot::test::WriteWav(folder, "a.wav", 0.1);
  // Held outside the inner world so that the old clip stays alive. A new clip then cannot reuse
  // its address, which keeps the last pointer comparison meaningful.
  std::shared_ptr<AudioClip> first;
  {
    engine::World world;
    first = AudioClip::Load(path);
    EXPECT_EQ(AudioClip::Load(path), first);
    EXPECT_NE(AudioClip::Load(capshot::test::WriteWav(folder, "b.wav", 0.1)), first);
  }
  engine::World other;
  EXPECT_NE(AudioClip::Load(path), first);  // each world starts with an empty cache
}

TEST(AudioClip, MissingFileLogsOnceAndPlaysNothing) {
  TempFolder folder;
  LogCapture log;
  engine::World world;
  auto& audio = world.AddSystem(std::make_unique<engine::AudioSystem>(world, Dummy()));
  const std::string path = folder.File("nothere.ogg");
  auto clip = AudioClip::Load(path);
  auto again = AudioClip::Load(path);
  EXPECT_FALSE(clip->valid());
  EXPECT_EQ(clip->length(), 0);
  EXPECT_EQ(log.ErrorCount(), 1u);
  EXPECT_TRUE(log.ContainsError("nothere.ogg"));

  auto* source = world.scene().CreateObject("player")->AddComponent<engine::AudioSource>();
  source->SetClip(clip);
  // Both ways of playing have to ignore an invalid clip: no voice, no entry in the play log and no
  // further error.
  source->Play();
  source->PlayOneShot(again);
  world.RunFrames(3);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(audio.plays().empty());
  EXPECT_EQ(log.ErrorCount(), 1u);
}

// The label names the case and also its file; the reason is a piece of text that the logged error
// has to contain.
struct BadFile {
  const char* label;
  std::vector<uint8_t> bytes;
  const char* reason;
};

template <size_t N>
std::vector<uint8_t> Text(const char (&s)[N]) {
  // N counts the literal's closing zero, hence N - 1. Taking the length from the array matters for
  // the RIFF sample, where strlen would stop after 5 bytes.
  return {s, s + N - 1};  // keeps embedded zero bytes
}

TEST(AudioClip, DamagedFilesAreInvalidWithAReason) {
  std::vector<uint8_t> noData = capshot::test::MakeWav(0.1);
  noData[36] = 'x';  // the "data" chunk renamed away
  std::vector<uint8_t> cutFormat = capshot::test::MakeWav(0.1);
  // MakeWav puts the format fields at bytes 20 to 35, so cutting at 24 leaves just the format tag
  // and the channel count.
  cutFormat.resize(24);
  std::vector<uint8_t> adpcm = capshot::test::MakeWav(0.1);
  // Byte 20 starts the format tag, where 1 means plain PCM and 2 means ADPCM.
  adpcm[20] = 2;
  const std::vector<BadFile> cases = {
      {"empty", {}, "too short"},
      {"text", Text("this is not a sound at all"), "not a WAV or Ogg"},
      {"riff not wave", Text("RIFF\x10\0\0\0AVI LIST"), "not WAVE"},
      {"no data chunk", noData, "no sample data"},
      {"cut format", cutFormat, "truncated"},
      {"compressed wav", adpcm, "not supported"},
      {"ogg garbage", Text("OggS this page is nonsense and far too short......"), "Ogg"},
  };
  TempFolder folder;
  engine::World world;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A new capture for each case, so an error from an earlier file cannot satisfy this one.
    LogCapture log;
    const std::string path = folder.File(std::string(c.label) + ".wav");
    capshot::test::WriteBytes(path, c.bytes);
    auto clip = AudioClip::LoadUncached(path);
    EXPECT_FALSE(clip->valid());
    EXPECT_TRUE(log.ContainsError(path));
    EXPECT_TRUE(log.ContainsError(c.reason)) << (log.Lines().empty() ? "" : log.Lines().back().message);
  }
}

TEST(AudioProbe, OpenEndedWavDataCountsWhatIsInTheFile) {
  // The header claims 4294967295 data bytes, but 0.25 s of mono at 8000 Hz holds 2000 frames, or
  // 4000 bytes. The length must follow the bytes that are present.
  const auto bytes = capshot::test::MakeWav(0.25, 8000, 1, 0xFFFFFFFFll);
  engine::AudioInfo info;
  std::string error;
  ASSERT_TRUE(engine::AudioProbe::Probe(bytes.data(), bytes.size(), info, error)) << error;
  EXPECT_NEAR(info.seconds, 0.25, 1e-3);
}

TEST(AudioClip, OggLengthIsReadWithoutADeviceAndDecodesOnTheDummyOne) {
  TempFolder folder;
  const std::string path = capshot::test::WriteOgg(folder, "chime.ogg", 0.3);
  if (path.empty()) GTEST_SKIP() << "sox is not installed";
  LogCapture log;
  engine::World world;
  // No audio system exists yet, so the length has to come from reading the file and not from the
  // mixer.
  auto silentDevice = AudioClip::LoadUncached(path);
  ASSERT_TRUE(silentDevice->valid());
  EXPECT_NEAR(silentDevice->length(), 0.3, 0.01);

  auto& audio = world.AddSystem(std::make_unique<engine::AudioSystem>(world, Dummy()));
  ASSERT_TRUE(audio.deviceOpen());
  auto* source = world.scene().CreateObject("chime")->AddComponent<engine::AudioSource>();
  source->SetClip(AudioClip::Load(path));
  source->Play();
  ASSERT_EQ(audio.playing().size(), 1u);
  EXPECT_TRUE(audio.playing()[0].audible);
  EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST(AudioClip, SilentClipIsTrackedForItsLength) {
  engine::World world;
  auto& audio = world.AddSystem(std::make_unique<engine::AudioSystem>(world, Dummy()));
  auto* source = world.scene().CreateObject("voice")->AddComponent<engine::AudioSource>();
  // The voice is timed by the clip's stated 0.4 s, so it is over once 0.5 s have run.
  source->SetClip(AudioClip::MakeSilent("wine_voice", 0.4));
  source->Play();
  EXPECT_TRUE(audio.IsClipPlaying("wine_voice"));
  world.RunSeconds(0.5);
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace

namespace {

// Start-up does not wait for every sound: the first frame is shown, then the clips are decoded a few
// a frame, and one played before its turn is decoded as it plays.
TEST(AudioClip, ClipsLoadedWithTheDeviceOpenAreDecodedOverTheFramesAfterTheFirst) {
  TempFolder folder;
  // Tried once up front, so that a machine without sox skips the test before any world is built.
  if (capshot::test::WriteOgg(folder, "probe.ogg", 0.1).empty()) GTEST_SKIP() << "sox is not installed";
  LogCapture log;
  engine::World world;
  auto& audio = world.AddSystem(std::make_unique<engine::AudioSystem>(world, Dummy()));
  ASSERT_TRUE(audio.deviceOpen());
  std::vector<std::shared_ptr<AudioClip>> clips;
  for (int i = 0; i < 6; ++i)
    clips.push_back(
        AudioClip::LoadUncached(capshot::test::WriteOgg(folder, "c" + std::to_string(i) + ".ogg", 0.1)));
  EXPECT_EQ(audio.pendingDecodes(), 6u);
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(audio.pendingDecodes(), 6u);

  // All six clips were still pending after the first frame, so an audible voice right after Play
  // shows that playing decodes the clip itself.
  auto* source = world.scene().CreateObject("last")->AddComponent<engine::AudioSource>();
  source->SetClip(clips.back());
  source->Play();
  ASSERT_EQ(audio.playing().size(), 1u);
  EXPECT_TRUE(audio.playing()[0].audible);

  // If Play decoded just its own clip, five are left for these two frames, so one frame has to
  // take at least three.
  world.RunFrames(2, 1.0 / 60);
  EXPECT_EQ(audio.pendingDecodes(), 0u);
  for (const auto& clip : clips) EXPECT_TRUE(clip->valid());
  EXPECT_EQ(log.ErrorCount(), 0u);
}

}  // namespace
