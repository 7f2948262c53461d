// The sound device and the reading of sound files.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/dsound/PcmFormat.h"
#include "platform/win/FileNames.h"
#include "sound/VornSound.h"

namespace {

// Decodes sound files into memory and turns the samples into DirectSound buffers. Reading needs no
// device, but the three buffer makers do: until Create has succeeded they empty their output and
// return DSERR_NODRIVER. Samples from ReadSoundFile go to CreateSoundBuffer, and Duplicate can
// then add voices over the result. Stream buffers are made from a format and a size alone, and the
// caller writes their samples.
constexpr DWORD kVoiceControls = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY |
                                 DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;

using dsound::PcmFormat;

}  // namespace

TSoundFileResult ReadSoundFile(const std::string& FileName, dsound::DecodedSound& Sound,
                               std::string& Problem) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      std::fopen(win::ResolveFileName(FileName).c_str(), "rb"), &std::fclose);
  if (!file) return TSoundFileResult::Missing;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
    // Checked after each chunk, so at most 64 KiB beyond the 256 MiB limit is ever held; a file of
    // exactly 256 MiB passes.
    if (bytes.size() > (size_t{256} << 20)) {
      Problem = "the file is too large";
      return TSoundFileResult::Unusable;
    }
  }
  if (!dsound::DecodeSound(bytes.data(), bytes.size(), Sound, Problem)) {
    return TSoundFileResult::Unusable;
  }
  if (Sound.samples.empty()) {
    Problem = "the file holds no samples";
    return TSoundFileResult::Unusable;
  }
  return TSoundFileResult::Read;
}

int32_t PercentToHundredthsOfDb(int32_t Percent) {
  if (Percent <= 0) return DSBVOLUME_MIN;
  if (Percent >= 100) return DSBVOLUME_MAX;
  // 20 * log10 of the amplitude ratio, times 100: 50 per cent gives -602 (about -6 dB) and 1 per
  // cent gives -4000. Zero was handled above, since its logarithm is minus infinity.
  const double db100 = 2000.0 * std::log10(Percent / 100.0);
  return std::max<int32_t>(DSBVOLUME_MIN, static_cast<int32_t>(std::lround(db100)));
}

HRESULT TSoundDevice::Create(HWND Window) {
  FDirectSound.Reset();
  ComPtr<IDirectSound8> directSound;
  HRESULT hr = DirectSoundCreate8(nullptr, directSound.ReleaseAndGetAddressOf(), nullptr);
  if (hr != DS_OK) return hr;
  hr = directSound->SetCooperativeLevel(Window, DSSCL_PRIORITY);
  if (hr != DS_OK) return hr;
  // Stored only after the cooperative level is set, so a failure in either step leaves the device
  // closed, even if it was open before.
  FDirectSound = std::move(directSound);
  return DS_OK;
}

HRESULT TSoundDevice::CreateSoundBuffer(const dsound::DecodedSound& Sound,
                                        ComPtr<IDirectSoundBuffer>& Buffer) {
  Buffer.Reset();
  if (!FDirectSound) return DSERR_NODRIVER;
  WAVEFORMATEX format = PcmFormat(Sound.rate, Sound.channels, Sound.bitsPerSample);
  DSBUFFERDESC desc;
  desc.dwSize = sizeof desc;
  desc.dwFlags = kVoiceControls | DSBCAPS_STATIC;
  // Whole frames only: a file's odd trailing bytes are dropped.
  desc.dwBufferBytes =
      static_cast<DWORD>(Sound.samples.size() / format.nBlockAlign * format.nBlockAlign);
  desc.lpwfxFormat = &format;
  ComPtr<IDirectSoundBuffer> made;
  HRESULT hr = FDirectSound->CreateSoundBuffer(&desc, made.ReleaseAndGetAddressOf(), nullptr);
  if (hr != DS_OK) return hr;
  void* part1 = nullptr;
  DWORD bytes1 = 0;
  // The lock starts at 0 and spans the whole buffer, so it cannot wrap and no second part is
  // requested.
  hr = made->Lock(0, desc.dwBufferBytes, &part1, &bytes1, nullptr, nullptr, 0);
  if (hr != DS_OK) return hr;
  std::memcpy(part1, Sound.samples.data(), bytes1);
  hr = made->Unlock(part1, bytes1, nullptr, 0);
  if (hr != DS_OK) return hr;
  // Handed over only once filled; an earlier failure releases the new buffer and leaves Buffer
  // empty.
  Buffer = std::move(made);
  return DS_OK;
}

HRESULT TSoundDevice::CreateStreamBuffer(int32_t Rate, int32_t Channels, DWORD Bytes,
                                         ComPtr<IDirectSoundBuffer>& Buffer) {
  Buffer.Reset();
  if (!FDirectSound) return DSERR_NODRIVER;
  WAVEFORMATEX format = PcmFormat(Rate, Channels, 16);
  DSBUFFERDESC desc;
  desc.dwSize = sizeof desc;
  desc.dwFlags = kVoiceControls;
  // Rounded down to whole frames: 1003 bytes of 16-bit stereo, 4 bytes a frame, become 1000.
  desc.dwBufferBytes = Bytes / format.nBlockAlign * format.nBlockAlign;
  desc.lpwfxFormat = &format;
  return FDirectSound->CreateSoundBuffer(&desc, Buffer.ReleaseAndGetAddressOf(), nullptr);
}

HRESULT TSoundDevice::Duplicate(IDirectSoundBuffer* Buffer, ComPtr<IDirectSoundBuffer>& Voice) {
  Voice.Reset();
  if (!FDirectSound) return DSERR_NODRIVER;
  // The new voice shares sample memory but has its own play position and volume.
  return FDirectSound->DuplicateSoundBuffer(Buffer, Voice.ReleaseAndGetAddressOf());
}
