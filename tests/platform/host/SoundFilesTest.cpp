// The sound readers on the fuzz target's seed corpus: the usable files come out in a buffer's
// format (converted where SDL must), the others are refused with what is wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/host/SoundFiles.h"
#include "tests/support/HeadlessFixture.h"

namespace {

std::vector<uint8_t> Corpus(const std::string& name) {
  std::ifstream file(test_support::TestData() / "sound-corpus" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(SoundFiles, EveryCorpusFileIsReadOrRefusedWithItsReason) {
  const struct Case {
    const char* file;
    int rate, channels, bits;  // 0: refused
    const char* problem;
  } cases[] = {
      {"mono16.wav", 22050, 1, 16, ""},
      {"stereo16.wav", 44100, 2, 16, ""},
      {"mono8.wav", 8000, 1, 8, ""},
      {"shot.wav", 22050, 1, 16, ""},
      {"float32.wav", 48000, 2, 16, ""},       // 96 kHz float, converted by SDL
      {"six-channels.wav", 48000, 2, 16, ""},  // mixed down by SDL
      {"alaw.wav", 8000, 1, 16, ""},           // A-law, decoded by SDL
      {"short-mono.ogg", 22050, 1, 16, ""},
      {"short-stereo.ogg", 44100, 2, 16, ""},
      {"bits24.wav", 0, 0, 0, "24-bit samples are not supported"},
      // 752 bytes whose setup asks for a codebook of millions of entries: refused at the
      // decoder's memory limit instead of taking seconds and hundreds of MiB to build.
      {"huge-codebook.ogg", 0, 0, 0,
       "not a readable Ogg Vorbis file (decoding it would take more than 32 MiB)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<uint8_t> bytes = Corpus(c.file);
    ASSERT_FALSE(bytes.empty());
    host::DecodedSound sound;
    std::string problem;
    const bool read = host::DecodeSound(bytes.data(), bytes.size(), sound, problem);
    EXPECT_EQ(read, c.rate != 0) << problem;
    EXPECT_EQ(problem, c.problem);
    if (!read) continue;
    EXPECT_EQ(sound.rate, c.rate);
    EXPECT_EQ(sound.channels, c.channels);
    EXPECT_EQ(sound.bitsPerSample, c.bits);
    EXPECT_FALSE(sound.samples.empty());
    EXPECT_EQ(sound.samples.size() % static_cast<size_t>(c.channels * c.bits / 8), 0u);
  }
}

TEST(SoundFiles, AVorbisStreamReadsToItsEndAndAgainAfterRewinding) {
  host::VorbisStream stream;
  std::string problem;
  ASSERT_TRUE(stream.Open(Corpus("short-stereo.ogg"), problem)) << problem;
  EXPECT_EQ(stream.Channels(), 2);
  std::vector<int16_t> first, again, part(100 * 2);
  for (int got; (got = stream.Read(part.data(), 100)) > 0;) {
    first.insert(first.end(), part.begin(), part.begin() + got * 2);
  }
  stream.Rewind();
  for (int got; (got = stream.Read(part.data(), 100)) > 0;) {
    again.insert(again.end(), part.begin(), part.begin() + got * 2);
  }
  EXPECT_EQ(first.size(), 1323u * 2);  // 30 ms at 44.1 kHz
  EXPECT_EQ(first, again);
  EXPECT_FALSE(stream.Open(Corpus("mono16.wav"), problem));
  EXPECT_EQ(problem, "not an Ogg Vorbis file");
}

}  // namespace
