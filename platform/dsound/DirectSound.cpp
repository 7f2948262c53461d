// The DirectSound object: the cooperative level, making buffers from their descriptions and
// duplicating them.
#include <new>

#include "platform/dsound/DSoundInternal.h"

namespace dsound {
namespace detail {
namespace {

// Opens the host's audio device behind a new mixer and makes the buffers that play through it.
// DirectSoundCreate8 hands the mixer to a DirectSound, which passes a shared reference to each
// buffer it makes, so the device stays open while a buffer still lives, even after the DirectSound
// is gone. Arguments are checked before a queued test failure is taken, and that comes before
// samples are allocated or a device is opened. SetCooperativeLevel raises the mixer flag without
// which Play is refused.
constexpr DWORD kKnownBufferFlags = DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY |
                                    DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS |
                                    DSBCAPS_GETCURRENTPOSITION2;

// PCM the mixer reads: the fields must agree with each other.
HRESULT CheckFormat(const WAVEFORMATEX& f) {
  if (f.wFormatTag != WAVE_FORMAT_PCM) return DSERR_BADFORMAT;
  if (f.nChannels != 1 && f.nChannels != 2) return DSERR_BADFORMAT;
  if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) return DSERR_BADFORMAT;
  if (f.nSamplesPerSec < 8000 || f.nSamplesPerSec > 48000) return DSERR_BADFORMAT;
  // 16-bit stereo gives 2 * 16 / 8 = 4 bytes a frame. With the checks above this also keeps
  // nBlockAlign at 1 or more, so later divisions by it are defined.
  if (f.nBlockAlign != f.nChannels * f.wBitsPerSample / 8) return DSERR_INVALIDPARAM;
  if (f.nAvgBytesPerSec != f.nSamplesPerSec * f.nBlockAlign) return DSERR_INVALIDPARAM;
  return DS_OK;
}

class DirectSound final : public IDirectSound8 {
 public:
  explicit DirectSound(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {
    CountDirectSound(1);
  }

  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    // The count is copied first because refs_ no longer exists after the delete.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer,
                            void* outer) override {
    if (buffer == nullptr) return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (outer != nullptr) return DSERR_NOAGGREGATION;
    if (desc == nullptr || desc->dwSize != sizeof(DSBUFFERDESC)) return DSERR_INVALIDPARAM;
    // Tested before the mask below, which lacks this flag and would report it as
    // DSERR_INVALIDPARAM.
    if ((desc->dwFlags & DSBCAPS_PRIMARYBUFFER) != 0) return DSERR_UNSUPPORTED;
    if ((desc->dwFlags & ~kKnownBufferFlags) != 0) return DSERR_INVALIDPARAM;
    if (desc->lpwfxFormat == nullptr) return DSERR_INVALIDPARAM;
    const WAVEFORMATEX& format = *desc->lpwfxFormat;
    if (HRESULT hr = CheckFormat(format); FAILED(hr)) return hr;
    // The size must be whole frames: with 4-byte frames, 1002 bytes leaves 2 over and is refused.
    if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX ||
        desc->dwBufferBytes % format.nBlockAlign != 0) {
      return DSERR_INVALIDPARAM;
    }
    // An invalid call has already returned, so it does not use up a queued failure.
    if (HRESULT hr = TakeQueuedFailure("CreateSoundBuffer"); FAILED(hr)) return hr;
    std::shared_ptr<SoundData> data;
    try {
      data = std::make_shared<SoundData>();
      // Silence: 0x80 for unsigned 8-bit samples.
      data->bytes.assign(desc->dwBufferBytes, format.wBitsPerSample == 8 ? 0x80 : 0);
    } catch (const std::bad_alloc&) {
      return DSERR_OUTOFMEMORY;
    }
    *buffer = new SoundBuffer(mixer_, std::move(data), format, desc->dwFlags);
    return DS_OK;
  }

  HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original,
                               IDirectSoundBuffer** duplicate) override {
    if (duplicate == nullptr) return DSERR_INVALIDPARAM;
    *duplicate = nullptr;
    if (original == nullptr) return DSERR_INVALIDPARAM;
    // The cast below is unchecked, so original must be a SoundBuffer. The duplicate plays through
    // the original's mixer, whichever DirectSound is asked.
    if (HRESULT hr = TakeQueuedFailure("DuplicateSoundBuffer"); FAILED(hr)) return hr;
    *duplicate = static_cast<SoundBuffer*>(original)->Duplicate();
    return DS_OK;
  }

  HRESULT SetCooperativeLevel(HWND, DWORD level) override {
    // The level is only range-checked and not kept; any accepted one lets buffers play.
    if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
    mixer_->cooperativeLevelSet = true;
    return DS_OK;
  }

 private:
  ~DirectSound() override { CountDirectSound(-1); }

  ULONG refs_ = 1;
  std::shared_ptr<Mixer> mixer_;
};

}  // namespace
}  // namespace detail
}  // namespace dsound

HRESULT DirectSoundCreate8(const GUID* device, IDirectSound8** out, void* outer) {
  using namespace dsound::detail;
  if (out == nullptr) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (outer != nullptr) return DSERR_NOAGGREGATION;
  // Only the default device, a null GUID, is offered.
  if (device != nullptr) return DSERR_NODRIVER;
  if (HRESULT hr = TakeQueuedFailure("DirectSoundCreate8"); FAILED(hr)) return hr;
  auto mixer = std::make_shared<Mixer>();
  // On failure the local reference takes the mixer with it, and *out stays null.
  if (!mixer->Open()) return DSERR_NODRIVER;
  *out = new DirectSound(std::move(mixer));
  return DS_OK;
}
