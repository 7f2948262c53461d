// VornSound: the engine's sound device beside its display. TSoundDevice holds the DirectSound
// object (or nothing: without an audio device every sound is silent) and makes buffers from
// sound files read as pictures are (the current folder, names matched without regard to case).
#pragma once

#include <cstdint>
#include <string>

#include "platform/dsound/DSound.h"
#include "platform/dsound/SoundFiles.h"
#include "platform/win/ComPtr.h"

enum class TSoundFileResult { Read, Missing, Unusable };

// Reads FileName (WAV or Ogg Vorbis) into Sound; Unusable with what is wrong in Problem.
TSoundFileResult ReadSoundFile(const std::string& FileName, dsound::DecodedSound& Sound,
                               std::string& Problem);

// Attenuation in hundredths of a decibel for a volume of 0 to 100 per cent (0: silence).
int32_t PercentToHundredthsOfDb(int32_t Percent);

class TSoundDevice {
 public:
  // DirectSound on the default device at the priority level. DSERR_NODRIVER when there is no
  // device: the device stays closed and everything made from it plays nothing.
  [[nodiscard]] HRESULT Create(HWND Window);
  bool IsOpen() const { return static_cast<bool>(FDirectSound); }

  // A buffer holding Sound, with volume, pan and frequency controls.
  [[nodiscard]] HRESULT CreateSoundBuffer(const dsound::DecodedSound& Sound,
                                          ComPtr<IDirectSoundBuffer>& Buffer);
  // A silent 16-bit buffer of Bytes for a stream to write ahead of its play cursor.
  [[nodiscard]] HRESULT CreateStreamBuffer(int32_t Rate, int32_t Channels, DWORD Bytes,
                                           ComPtr<IDirectSoundBuffer>& Buffer);
  // Another voice over Buffer's samples.
  [[nodiscard]] HRESULT Duplicate(IDirectSoundBuffer* Buffer, ComPtr<IDirectSoundBuffer>& Voice);

 private:
  ComPtr<IDirectSound8> FDirectSound;
};
