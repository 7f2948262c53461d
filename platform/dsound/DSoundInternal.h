// Inside the software DirectSound: the mixer every object of one DirectSound shares, and the
// buffers it mixes. The mixer is the host device's source; every change to what it reads is
// made with the device locked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dsound/DSound.h"
#include "platform/host/HostAudio.h"

namespace dsound {
namespace detail {

class SoundBuffer;

class Mixer final : public host::AudioSource {
 public:
  Mixer() = default;
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Opens the host's device; false when it has none.
  bool Open();
  int Rate() const { return rate_; }
  int PeriodFrames() const { return period_; }

  // While a Guard lives the device does not call RenderAudio.
  class Guard {
   public:
    explicit Guard(Mixer& mixer) : device_(mixer.device_.get()) {
      if (device_ != nullptr) device_->Lock();
    }
    ~Guard() {
      if (device_ != nullptr) device_->Unlock();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    host::AudioDevice* device_;
  };

  // Under a Guard: the buffers being mixed.
  void StartMixing(SoundBuffer* buffer);
  void StopMixing(SoundBuffer* buffer);

  // The device's callback: every playing buffer summed into out, a period at a time.
  void RenderAudio(int16_t* out, int frames) override;

  // SetCooperativeLevel was called: buffers may play.
  bool cooperativeLevelSet = false;

 private:
  std::unique_ptr<host::AudioDevice> device_;
  int rate_ = host::kAudioRate;
  int period_ = host::kAudioPeriodFrames;
  std::vector<SoundBuffer*> playing_;
  std::vector<int32_t> sum_;
};

// The samples of one sound, shared by a buffer and its duplicates.
struct SoundData {
  std::vector<uint8_t> bytes;
};

class SoundBuffer final : public IDirectSoundBuffer {
 public:
  SoundBuffer(std::shared_ptr<Mixer> mixer, std::shared_ptr<SoundData> data,
              const WAVEFORMATEX& format, DWORD flags);

  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetCurrentPosition(DWORD* play, DWORD* write) override;
  HRESULT SetCurrentPosition(DWORD position) override;
  HRESULT GetStatus(DWORD* status) override;
  HRESULT GetFormat(WAVEFORMATEX* format, DWORD bytes, DWORD* written) override;
  HRESULT GetVolume(LONG* volume) override;
  HRESULT GetPan(LONG* pan) override;
  HRESULT GetFrequency(DWORD* frequency) override;
  HRESULT Lock(DWORD offset, DWORD bytes, void** audio1, DWORD* bytes1, void** audio2,
               DWORD* bytes2, DWORD flags) override;
  HRESULT Unlock(void* audio1, DWORD bytes1, void* audio2, DWORD bytes2) override;
  HRESULT Play(DWORD reserved1, DWORD priority, DWORD flags) override;
  HRESULT Stop() override;
  HRESULT SetVolume(LONG volume) override;
  HRESULT SetPan(LONG pan) override;
  HRESULT SetFrequency(DWORD frequency) override;
  HRESULT Restore() override;

  // A new buffer over the same samples with the same settings, stopped at 0.
  SoundBuffer* Duplicate() const;

  // Called by the mixer: adds frames of this buffer, converted to the device's rate and
  // stereo with its gains, into sum (interleaved 32-bit); false when it played to its end.
  bool MixInto(int32_t* sum, int frames);

  const std::shared_ptr<SoundData>& Data() const { return data_; }

 private:
  ~SoundBuffer() override;
  DWORD Bytes() const { return static_cast<DWORD>(data_->bytes.size()); }
  uint64_t Frames() const { return data_->bytes.size() / format_.nBlockAlign; }
  void UpdateGains();
  void UpdateStep();

  ULONG refs_ = 1;
  std::shared_ptr<Mixer> mixer_;
  std::shared_ptr<SoundData> data_;
  WAVEFORMATEX format_;
  DWORD flags_;
  LONG volume_ = DSBVOLUME_MAX;
  LONG pan_ = DSBPAN_CENTER;
  DWORD frequency_;
  // 16.16 gains of the two output channels.
  int32_t gainLeft_ = 65536;
  int32_t gainRight_ = 65536;
  // The read position in frames, 32.32, and its step per device frame.
  uint64_t position_ = 0;
  uint64_t step_ = 0;
  bool playing_ = false;
  bool looping_ = false;
  int locks_ = 0;
};

// The gain of an attenuation in hundredths of a decibel, in 16.16: 0 at DSBVOLUME_MIN or below.
int32_t GainOf(LONG hundredthsOfDb);

// Hook state (Hooks.cpp).
HRESULT TakeQueuedFailure(const char* operation);
void CountDirectSound(int delta);
void CountBuffer(int delta);

}  // namespace detail
}  // namespace dsound
