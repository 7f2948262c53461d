// The SDL host's audio output: SDL's default device at 48 kHz, 16-bit stereo, asking for
// kAudioPeriodFrames at a time through its callback. KORVANE_AUDIO=0, no device or a busy one:
// the program runs silent and says so once on standard error. A device taken away later is
// opened again (SdlAudio.h).
#include "platform/host/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/HostAudio.h"
#include "platform/host/SdlHost.h"

namespace host {
namespace {

class SdlAudioDevice;

// The devices open now, for the host's events (all on the program's own thread).
std::vector<SdlAudioDevice*>& OpenDevices() {
  static std::vector<SdlAudioDevice*> devices;
  return devices;
}

// How long a device that went away waits between attempts to open it again.
constexpr uint64_t kReopenIntervalMs = 1000;

class SdlAudioDevice : public AudioDevice {
 public:
  // Made after SDL's audio part was started, which it shuts down again when it goes.
  explicit SdlAudioDevice(AudioSource& source) : source_(source) {
    OpenDevices().push_back(this);
  }
  ~SdlAudioDevice() override {
    std::erase(OpenDevices(), this);
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // Opens the default device, playing; false with SDL's reason when there is none or it is busy.
  bool Open(std::string& reason) {
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = kAudioChannels;
    want.samples = kAudioPeriodFrames;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes, so the mixer always
    // renders this one format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      reason = SDL_GetError();
      return false;
    }
    if (!reopening_) period_ = have.samples;  // the mixer took the first device's period
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }
  // The system took the device away: it is closed, silent until it opens again.
  void Removed(SDL_AudioDeviceID id) {
    if (id != device_ || device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    reopening_ = true;
    nextTryMs_ = 0;
    std::fprintf(stderr,
                 "Sound: the audio device went away; the program goes on silent and opens it "
                 "again as soon as it can.\n");
  }
  void KeepOpen() {
    if (device_ != 0 || !reopening_) return;
    const uint64_t now = SDL_GetTicks64();
    if (now < nextTryMs_) return;
    std::string reason;
    if (!Open(reason)) {
      nextTryMs_ = now + kReopenIntervalMs;
      return;
    }
    std::fprintf(stderr, "Sound: the audio device is back.\n");
  }
  SDL_AudioDeviceID Id() const { return device_; }
  int Rate() const override { return kAudioRate; }
  int PeriodFrames() const override { return period_; }
  // While the device is away there is no callback to keep out.
  void Lock() override {
    if (device_ != 0) SDL_LockAudioDevice(device_);
  }
  void Unlock() override {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
  }
  uint64_t FramesRendered() const override { return rendered_.load(std::memory_order_relaxed); }

 private:
  // SDL's callback, on its audio thread with the device locked.
  static void Callback(void* self, Uint8* stream, int bytes) {
    auto& device = *static_cast<SdlAudioDevice*>(self);
    const int frames = bytes / static_cast<int>(sizeof(int16_t) * kAudioChannels);
    device.source_.RenderAudio(reinterpret_cast<int16_t*>(stream), frames);
    device.rendered_.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
  }

  AudioSource& source_;
  SDL_AudioDeviceID device_ = 0;
  int period_ = kAudioPeriodFrames;
  bool reopening_ = false;   // taken away, to be opened again
  uint64_t nextTryMs_ = 0;   // SDL ticks of the next attempt
  std::atomic<uint64_t> rendered_{0};
};

void SaySilent(const char* why) {
  static bool said = false;
  if (said) return;
  said = true;
  std::fprintf(stderr, "No sound: %s; the program runs silent.\n", why);
}

}  // namespace

void AudioDeviceRemoved(uint32_t sdlDeviceId) {
  for (SdlAudioDevice* device : OpenDevices()) device->Removed(sdlDeviceId);
}

void KeepAudioDevicesOpen() {
  for (SdlAudioDevice* device : OpenDevices()) device->KeepOpen();
}

uint32_t SdlAudioDeviceId(const AudioDevice& device) {
  const auto& open = OpenDevices();
  const auto it = std::find(open.begin(), open.end(), &device);
  return it != open.end() ? (*it)->Id() : 0;
}

std::unique_ptr<AudioDevice> SdlHost::OpenAudio(AudioSource& source) {
  const char* setting = std::getenv("KORVANE_AUDIO");
  if (setting != nullptr && std::strcmp(setting, "0") == 0) {
    SaySilent("KORVANE_AUDIO=0");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SaySilent((std::string("no audio device (") + SDL_GetError() + ")").c_str());
    return nullptr;
  }
  auto device = std::make_unique<SdlAudioDevice>(source);
  std::string reason;
  if (!device->Open(reason)) {
    device.reset();
    SaySilent(("the audio device cannot be opened (" + reason + ")").c_str());
    return nullptr;
  }
  return device;
}

}  // namespace host
