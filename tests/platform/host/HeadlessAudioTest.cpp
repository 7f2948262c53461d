// The headless host's audio: exactly the frames of the virtual time passed, in periods of at
// most kAudioPeriodFrames, captured from time 0 and written as a WAV file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/host/HeadlessHost.h"
#include "platform/host/HostAudio.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Numbers every frame it renders, so the capture shows which call made what.
class CountingSource : public host::AudioSource {
 public:
  void RenderAudio(int16_t* out, int frames) override {
    calls.push_back(frames);
    for (int i = 0; i < frames; ++i) {
      out[2 * i] = static_cast<int16_t>(++rendered);
      out[2 * i + 1] = static_cast<int16_t>(-rendered);
    }
  }
  std::vector<int> calls;
  int rendered = 0;
};

class HeadlessAudioTest : public test_support::HeadlessTest {};

TEST_F(HeadlessAudioTest, TheMixFollowsTheVirtualClockFrameForFrame) {
  host().CaptureAudio(true);
  host().AdvanceMicros(10000);  // 480 frames of silence before the device opens
  CountingSource source;
  std::unique_ptr<host::AudioDevice> device = host().OpenAudio(source);
  ASSERT_TRUE(device);
  EXPECT_FALSE(host().OpenAudio(source)) << "one device at a time";
  EXPECT_EQ(device->Rate(), 48000);
  host().AdvanceTicks(3);  // 2250 frames
  host().AdvanceMicros(1);  // not yet a whole frame
  host().AdvanceMicros(20);  // 21 us: the 2251st frame is due
  EXPECT_EQ(source.rendered, 2251);
  EXPECT_EQ(device->FramesRendered(), 2251u);
  for (int frames : source.calls) EXPECT_LE(frames, host::kAudioPeriodFrames);
  const std::vector<int16_t>& captured = host().CapturedAudio();
  ASSERT_EQ(captured.size(), (480u + 2251u) * 2);
  EXPECT_EQ(captured[479 * 2], 0);
  EXPECT_EQ(captured[480 * 2], 1);
  EXPECT_EQ(captured[480 * 2 + 1], -1);
  EXPECT_EQ(captured.back(), -2251);
  device.reset();
  host().AdvanceMicros(1000);  // silence again after it closed
  EXPECT_EQ(host().CapturedAudio().size(), (480u + 2251u + 48u) * 2);
  EXPECT_EQ(host::HeadlessHost::AudioFrameAt(15625), 750u);
  EXPECT_EQ(host::HeadlessHost::AudioFrameAt(1000000), 48000u);

  ASSERT_TRUE(host().SaveAudio("mix.wav"));
  std::ifstream file("mix.wav", std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  ASSERT_EQ(bytes.size(), 44 + host().CapturedAudio().size() * 2);
  EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
  EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
  EXPECT_EQ(static_cast<uint8_t>(bytes[44 + 480 * 4]), 1);  // frame 480's left sample
}

}  // namespace
