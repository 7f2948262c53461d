// The host's audio output: a device that plays 16-bit stereo at 48 kHz, pulling each period of
// samples from a source (the software DirectSound's mixer). The SDL host opens a real device,
// the headless host mixes on its virtual clock; without one the program is silent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

constexpr int kAudioRate = 48000;
constexpr int kAudioChannels = 2;
// The most frames a device asks for at once.
constexpr int kAudioPeriodFrames = 512;

// What a device plays. RenderAudio fills frames (interleaved left, right) whole; on the SDL
// host it runs on the device's own thread, never between the device's Lock and Unlock.
class AudioSource {
 public:
  virtual void RenderAudio(int16_t* out, int frames) = 0;

 protected:
  ~AudioSource() = default;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  virtual int Rate() const = 0;
  virtual int PeriodFrames() const = 0;
  // Between Lock and Unlock the source is not called, so its state may change.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  // Frames the source has rendered so far.
  virtual uint64_t FramesRendered() const = 0;
};

// A WAV file of 16-bit PCM samples, interleaved; false when it cannot be written.
bool WriteWavFile(const std::string& path, const std::vector<int16_t>& samples, int rate,
                  int channels);

}  // namespace host
