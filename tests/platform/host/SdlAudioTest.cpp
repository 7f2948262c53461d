// The SDL host's audio device on SDL's dummy audio driver (no sound hardware needed): it plays,
// and a device the system takes away is opened again and plays on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/host/HostAudio.h"
#include "platform/host/SdlAudio.h"
#include "tests/support/SdlFixture.h"

namespace {

using test_support::SdlHostTest;

class CountingSource : public host::AudioSource {
 public:
  void RenderAudio(int16_t* out, int frames) override {
    for (int i = 0; i < frames * host::kAudioChannels; ++i) out[i] = 0;
    calls.fetch_add(1);
  }
  std::atomic<int> calls{0};
};

// SDL's audio driver is read when the host opens the device.
class SdlAudioTest : public SdlHostTest {
 protected:
  SdlAudioTest() {
    env_.Set("SDL_AUDIODRIVER", "dummy");
    env_.Set("KORVANE_AUDIO", std::nullopt);
  }
  // Whether the source is called again within a few seconds (the dummy driver plays in real
  // time, a period at a time), reading the host's events meanwhile.
  bool PlaysOn(CountingSource& source) {
    const int before = source.calls.load();
    for (int i = 0; i < 300; ++i) {
      DrainEvents();
      if (source.calls.load() > before + 1) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  test_support::ScopedEnv env_;
};

TEST_F(SdlAudioTest, ADeviceTakenAwayIsOpenedAgainAndPlaysOn) {
  CountingSource source;
  std::unique_ptr<host::AudioDevice> device = host_.OpenAudio(source);
  ASSERT_NE(device, nullptr);
  const uint32_t first = host::SdlAudioDeviceId(*device);
  ASSERT_NE(first, 0u);
  ASSERT_TRUE(PlaysOn(source));

  // As SDL reports a lost output: the device closes, and the next reading of the events opens
  // the default device again.
  testing::internal::CaptureStderr();
  SDL_Event removed{};
  removed.type = SDL_AUDIODEVICEREMOVED;
  removed.adevice.which = first;
  removed.adevice.iscapture = 0;
  ASSERT_EQ(SDL_PushEvent(&removed), 1);
  DrainEvents();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("the audio device went away"), std::string::npos) << said;
  EXPECT_NE(said.find("the audio device is back"), std::string::npos) << said;
  const uint32_t second = host::SdlAudioDeviceId(*device);
  EXPECT_NE(second, 0u);
  EXPECT_NE(SDL_GetAudioDeviceStatus(second), SDL_AUDIO_STOPPED);
  EXPECT_TRUE(PlaysOn(source)) << "the source is called again";
  device->Lock();  // the device's lock works on the new device
  device->Unlock();

  // Another device's loss, or a capture device's, leaves this one alone.
  removed.adevice.which = second + 100;
  ASSERT_EQ(SDL_PushEvent(&removed), 1);
  removed.adevice.which = second;
  removed.adevice.iscapture = 1;
  ASSERT_EQ(SDL_PushEvent(&removed), 1);
  DrainEvents();
  EXPECT_EQ(host::SdlAudioDeviceId(*device), second);
  device.reset();
}

}  // namespace
