// The engine's sounds on the headless host: loading as pictures load, playing in a frame at that
// frame's sample, voices per play, panning by place in the view, files refused with the engine's
// error, missing files logged once, mute and volume, and the music stream going round.
#include <cmath>
#include <stdexcept>

#include "engine/Sound.h"
#include "platform/dsound/DSoundTestHooks.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/SoundBytes.h"

namespace {

using test_support::EngineTest;
using test_support::OggBytes;
using test_support::SampleBytes;
using test_support::WavBytes;
using test_support::WavFields;
using test_support::WriteBytes;

class SoundTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    host().CaptureAudio(true);
    Start();
    world = std::make_unique<TVornGameWorld>(GetTickCount(), engine_, 0, 0, 15000, 3000);
    engine_->SetWorld(world.get());
  }
  void TearDown() override {
    engine_->SetWorld(nullptr);
    world.reset();
    dsound::ResetHooks();
    EngineTest::TearDown();
  }
  // A 48 kHz mono WAV file of samples.
  static void WriteWav(const std::string& name, const std::vector<int16_t>& samples,
                       uint32_t rate = 48000) {
    WavFields fields;
    fields.rate = rate;
    ASSERT_TRUE(WriteBytes(name, WavBytes(fields, SampleBytes(samples))));
  }

  std::unique_ptr<TVornGameWorld> world;
};

std::vector<int16_t> Steps(size_t count) {
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(1000 + 10 * i);
  return samples;
}

TEST_F(SoundTest, ASoundPlayedInAFrameStartsAtThatFramesSampleOnAVoiceOfItsOwn) {
  const std::vector<int16_t> samples = Steps(1500);
  WriteWav("shot.wav", samples);
  const int32_t shot = world->AddSound("SHOT.WAV");  // found without regard to case
  Frame();
  const uint64_t first = NowFrame();
  world->Sounds[static_cast<size_t>(shot)]->Play();
  Frame();
  const uint64_t second = NowFrame();
  world->Sounds[static_cast<size_t>(shot)]->Play();
  EXPECT_EQ(world->Sounds[0]->VoiceCount(), 2);  // the first is still playing
  for (int i = 0; i < 4; ++i) Frame();
  const std::vector<int16_t> left = Channel(0, first, 1500);
  ASSERT_EQ(second - first, 750u);
  for (size_t i = 0; i < 1500; ++i) {
    const int expected = samples[i] + (i >= 750 ? samples[i - 750] : 0);
    ASSERT_EQ(left[i], expected) << "frame " << i;
  }
  EXPECT_EQ(Channel(0, first - 3, 3), std::vector<int16_t>(3, 0));
  EXPECT_FALSE(world->Sounds[0]->IsPlaying());
}

TEST_F(SoundTest, ASoundPlayedAtAPlaceIsHeardFromItsSideOfTheViewAndQuieterOffIt) {
  WriteWav("ping.wav", std::vector<int16_t>(200, 20000));
  world->AddSound("ping.wav");
  const int32_t width = engine_->Width();
  struct Case {
    const char* where;
    int32_t x, y;
  } cases[] = {{"centre", width / 2, 100}, {"left edge", 0, 100}, {"right edge", width, 100},
               {"far right", width * 3, 100}};
  std::vector<std::pair<int, int>> heard;
  for (const Case& c : cases) {
    const uint64_t start = NowFrame();
    world->PlaySoundAt(0, world->CameraX + c.x, world->CameraY + c.y);
    Frame();
    heard.emplace_back(Channel(0, start + 10, 1)[0], Channel(1, start + 10, 1)[0]);
    SCOPED_TRACE(c.where);
  }
  EXPECT_EQ(heard[0].first, heard[0].second);  // centred
  EXPECT_GT(heard[1].first, 10 * heard[1].second);  // 30 dB quieter on the far side
  EXPECT_GT(heard[2].second, 10 * heard[2].first);
  EXPECT_LT(heard[3].second, heard[2].second / 2);  // off the screen: quieter
  EXPECT_GT(heard[3].second, heard[3].first);     // and still from the right

  // The quietest volume asked for, and quieter still off the screen: silence, not a volume
  // wrapped round to the loudest.
  const uint64_t start = NowFrame();
  world->PlaySoundAt(0, INT32_MIN, INT32_MAX, INT32_MIN);
  Frame();
  EXPECT_EQ(Channel(0, start + 10, 1)[0], 0);
  EXPECT_EQ(Channel(1, start + 10, 1)[0], 0);
}

TEST_F(SoundTest, FilesThatAreNotUsableSoundsAreTheEnginesErrorsNamingTheFile) {
  WavFields eight;
  eight.bits = 8;
  WavFields twentyFour;
  twentyFour.bits = 24;
  WavFields noChannels;
  noChannels.channels = 0;
  WavFields hugeFormat;
  hugeFormat.formatChunkSize = 0x7FFFFFF0;
  WavFields longData;
  longData.dataChunkSize = 1000000;
  const std::vector<uint8_t> samples = SampleBytes(Steps(64));
  std::vector<uint8_t> truncated = WavBytes(WavFields{}, samples);
  truncated.resize(30);
  const struct Case {
    const char* file;
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'},
       "text.wav: not a WAV or Ogg Vorbis file"},
      {"deep.wav", WavBytes(twentyFour, samples), "deep.wav: 24-bit samples are not supported"},
      {"none.wav", WavBytes(noChannels, samples), "none.wav: the WAV file has no channels"},
      {"huge.wav", WavBytes(hugeFormat, samples),
       "huge.wav: truncated WAV file (its \"fmt \" chunk runs past the end of the file)"},
      {"long.wav", WavBytes(longData, samples),
       "long.wav: truncated WAV file (its \"data\" chunk runs past the end of the file)"},
      {"cut.wav", truncated,
       "cut.wav: truncated WAV file (its \"fmt \" chunk runs past the end of the file)"},
      {"cut.ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0},
       "cut.ogg: not a readable Ogg Vorbis file (its headers are broken)"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteBytes(c.file, c.bytes));
    try {
      world->AddSound(c.file);
      ADD_FAILURE() << c.file << " was taken";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(LogLines().back(), c.message);
  }
  // The same samples in a usable file load and play.
  ASSERT_TRUE(WriteBytes("fine.wav", WavBytes(eight, std::vector<uint8_t>(64, 0xC0))));
  EXPECT_NO_THROW(world->AddSound("fine.wav"));
  EXPECT_FALSE(world->Sounds.back()->IsSilent());
}

TEST_F(SoundTest, AMissingFileIsLoggedOnceAndPlaysNothing) {
  world->AddSound("Gone.wav");
  world->AddSound("Gone.wav");
  world->Sounds[0]->Play();
  Frame();
  EXPECT_TRUE(world->Sounds[0]->IsSilent());
  EXPECT_FALSE(world->Sounds[1]->IsPlaying());
  int lines = 0;
  for (const std::string& line : LogLines()) {
    lines += line == "Gone.wav: sound file not found, playing nothing";
  }
  EXPECT_EQ(lines, 1);
}

TEST_F(SoundTest, MuteStopsWhatPlaysAndVolumeScalesEveryPlay) {
  WriteWav("tone.wav", std::vector<int16_t>(4800, 16000));
  world->AddSound("tone.wav");
  world->Sounds[0]->Play(0, 0, true);
  Frame();
  engine_->SetSoundMuted(true);
  EXPECT_FALSE(world->Sounds[0]->IsPlaying());
  world->Sounds[0]->Play();
  EXPECT_FALSE(world->Sounds[0]->IsPlaying());
  Frame();
  EXPECT_EQ(Channel(0, NowFrame() - 100, 100), std::vector<int16_t>(100, 0));
  engine_->SetSoundMuted(false);
  engine_->SetSoundVolume(50);  // -6.02 dB
  const uint64_t start = NowFrame();
  world->Sounds[0]->Play();
  Frame();
  EXPECT_NEAR(Channel(0, start + 5, 1)[0], 8000, 1);
  EXPECT_EQ(PercentToHundredthsOfDb(0), DSBVOLUME_MIN);
  EXPECT_EQ(PercentToHundredthsOfDb(100), 0);
}

TEST_F(SoundTest, TheMusicStreamGoesRoundItsFileAndIsDecodedAhead) {
  // Two seconds of a 441 Hz tone at 44.1 kHz: longer than the stream's one-second buffer.
  std::vector<int16_t> tone(88200);
  for (size_t i = 0; i < tone.size(); ++i) {
    tone[i] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 441 * static_cast<double>(i) / 44100));
  }
  ASSERT_TRUE(WriteBytes("theme.ogg", OggBytes(tone, 44100, 1)));
  engine_->PlayMusic("Theme.ogg");
  ASSERT_NE(engine_->Music(), nullptr);
  EXPECT_TRUE(engine_->Music()->IsPlaying());
  const uint64_t start = NowFrame();
  for (int i = 0; i < 64 * 5; ++i) Frame();  // five seconds: the file two and a half times
  // Every 50 ms window of the five seconds carries the tone: no gaps where the stream ran dry.
  for (uint64_t at = start + 2400; at + 2400 < NowFrame(); at += 2400) {
    const std::vector<int16_t> window = Channel(0, at, 2400);
    int loudest = 0;
    for (int16_t s : window) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    ASSERT_GT(loudest, 8000) << "at " << (at - start) / 48 << " ms";
  }
  engine_->StopMusic();
  Frame();
  const uint64_t after = NowFrame();
  Frame();
  EXPECT_EQ(Channel(0, after, 500), std::vector<int16_t>(500, 0));
}

TEST_F(SoundTest, WithoutAnAudioDeviceSoundsAreReadAndSilent) {
  // A device that cannot be opened: the engine runs silent.
  engine_->FSound = std::make_unique<TSoundDevice>();
  dsound::FailNext("DirectSoundCreate8", DSERR_NODRIVER);
  EXPECT_EQ(engine_->FSound->Create(nullptr), DSERR_NODRIVER);
  WriteWav("quiet.wav", Steps(100));
  world->AddSound("quiet.wav");
  EXPECT_TRUE(world->Sounds[0]->IsSilent());
  world->Sounds[0]->Play();
  ASSERT_TRUE(WriteBytes("notes.txt", {'n', 'o', 't', 'e', 's'}));
  EXPECT_THROW(world->AddSound("notes.txt"), std::runtime_error);
}

}  // namespace
