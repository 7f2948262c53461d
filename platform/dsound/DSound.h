// A software DirectSound 8: the DirectSound object over the host's audio device, secondary
// buffers in memory (8- or 16-bit PCM, mono or stereo, 8000 to 48000 Hz) with volume, pan and
// frequency, duplicates sharing one sound's samples, and one mixer that converts every playing
// buffer to the device's 48 kHz stereo and sums them, once per device period.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dsound/DSErrors.h"
#include "platform/win/Guid.h"
#include "platform/win/WinApi.h"

// --- Flags and limits ------------------------------------------------------------------------
constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;
constexpr DWORD DSSCL_EXCLUSIVE = 3;
constexpr DWORD DSSCL_WRITEPRIMARY = 4;

constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
constexpr DWORD DSBCAPS_STATIC = 0x00000002;
constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x00000008;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020;
constexpr DWORD DSBCAPS_CTRLPAN = 0x00000040;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x00008000;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;

constexpr DWORD DSBPLAY_LOOPING = 0x00000001;

constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;
constexpr DWORD DSBSTATUS_BUFFERLOST = 0x00000002;
constexpr DWORD DSBSTATUS_LOOPING = 0x00000004;

constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x00000001;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002;

// Volume and pan in hundredths of a decibel of attenuation; the minimum is silence.
constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
constexpr LONG DSBPAN_LEFT = -10000;
constexpr LONG DSBPAN_CENTER = 0;
constexpr LONG DSBPAN_RIGHT = 10000;

constexpr DWORD DSBFREQUENCY_ORIGINAL = 0;
constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 200000;

constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

constexpr WORD WAVE_FORMAT_PCM = 1;

// --- Descriptions ----------------------------------------------------------------------------
// Packed as in the wave format's file record: 18 bytes.
#pragma pack(push, 1)
struct WAVEFORMATEX {
  WORD wFormatTag = 0;
  WORD nChannels = 0;
  DWORD nSamplesPerSec = 0;
  DWORD nAvgBytesPerSec = 0;
  WORD nBlockAlign = 0;
  WORD wBitsPerSample = 0;
  WORD cbSize = 0;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);

struct DSBUFFERDESC {
  DWORD dwSize = 0;  // sizeof(DSBUFFERDESC)
  DWORD dwFlags = 0;
  DWORD dwBufferBytes = 0;
  DWORD dwReserved = 0;
  WAVEFORMATEX* lpwfxFormat = nullptr;
  GUID guid3DAlgorithm;
};

// --- Interfaces ------------------------------------------------------------------------------
// Objects delete themselves when their count falls to 0. Every buffer handed to a method must
// come from this implementation.

class IDirectSoundBuffer {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // Byte offsets: where the mixer reads next, and where it is safe to write (the mixer may
  // already have taken the bytes between the two for its next period).
  [[nodiscard]] virtual HRESULT GetCurrentPosition(DWORD* play, DWORD* write) = 0;
  [[nodiscard]] virtual HRESULT SetCurrentPosition(DWORD position) = 0;
  [[nodiscard]] virtual HRESULT GetStatus(DWORD* status) = 0;
  [[nodiscard]] virtual HRESULT GetFormat(WAVEFORMATEX* format, DWORD bytes, DWORD* written) = 0;
  [[nodiscard]] virtual HRESULT GetVolume(LONG* volume) = 0;
  [[nodiscard]] virtual HRESULT GetPan(LONG* pan) = 0;
  [[nodiscard]] virtual HRESULT GetFrequency(DWORD* frequency) = 0;
  // bytes at offset, wrapping past the end into a second region from the start (audio2 null
  // and bytes2 0 when there is none). The memory stays the buffer's: write it, then Unlock.
  [[nodiscard]] virtual HRESULT Lock(DWORD offset, DWORD bytes, void** audio1, DWORD* bytes1,
                                     void** audio2, DWORD* bytes2, DWORD flags) = 0;
  [[nodiscard]] virtual HRESULT Unlock(void* audio1, DWORD bytes1, void* audio2,
                                       DWORD bytes2) = 0;
  // From the current position, once to the end or (DSBPLAY_LOOPING) round and round. reserved1
  // and priority must be 0. Playing an already playing buffer only changes the looping.
  [[nodiscard]] virtual HRESULT Play(DWORD reserved1, DWORD priority, DWORD flags) = 0;
  // Stops where it is: a later Play goes on from there.
  [[nodiscard]] virtual HRESULT Stop() = 0;
  // Attenuation DSBVOLUME_MIN..DSBVOLUME_MAX; needs DSBCAPS_CTRLVOLUME.
  [[nodiscard]] virtual HRESULT SetVolume(LONG volume) = 0;
  // DSBPAN_LEFT..DSBPAN_RIGHT: the other channel is attenuated by |pan|; needs DSBCAPS_CTRLPAN.
  [[nodiscard]] virtual HRESULT SetPan(LONG pan) = 0;
  // Samples a second DSBFREQUENCY_MIN..DSBFREQUENCY_MAX, or DSBFREQUENCY_ORIGINAL for the
  // format's own; needs DSBCAPS_CTRLFREQUENCY.
  [[nodiscard]] virtual HRESULT SetFrequency(DWORD frequency) = 0;
  // The buffer's memory is never lost here: succeeds.
  [[nodiscard]] virtual HRESULT Restore() = 0;

 protected:
  virtual ~IDirectSoundBuffer() = default;
};

// DirectSound 8's buffer interface adds nothing the system uses.
using IDirectSoundBuffer8 = IDirectSoundBuffer;

class IDirectSound8 {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // A secondary buffer of desc->dwBufferBytes in desc->lpwfxFormat, silent, stopped at 0.
  [[nodiscard]] virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc,
                                                  IDirectSoundBuffer** buffer, void* outer) = 0;
  // A second buffer over the same samples (shared, never copied) with the same format, controls,
  // volume, pan and frequency, stopped at position 0. It keeps the samples as long as it lives.
  [[nodiscard]] virtual HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original,
                                                     IDirectSoundBuffer** duplicate) = 0;
  // Any of the DSSCL_ levels; buffers play only once one is set.
  [[nodiscard]] virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD level) = 0;

 protected:
  virtual ~IDirectSound8() = default;
};

// device must be null (the default device) and outer null. DSERR_NODRIVER when the host has
// no audio output (the program then plays nothing).
[[nodiscard]] HRESULT DirectSoundCreate8(const GUID* device, IDirectSound8** out, void* outer);
