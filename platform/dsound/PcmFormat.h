// The WAVEFORMATEX of plain PCM samples: the block size and byte rate follow from the rate, the
// channels and the sample size.
#pragma once

#include <cstdint>

#include "platform/dsound/DSound.h"

namespace dsound {

inline WAVEFORMATEX PcmFormat(int32_t Rate, int32_t Channels, int32_t Bits) {
  WAVEFORMATEX format;
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(Channels);
  format.nSamplesPerSec = static_cast<DWORD>(Rate);
  format.wBitsPerSample = static_cast<WORD>(Bits);
  format.nBlockAlign = static_cast<WORD>(Channels * Bits / 8);
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  return format;
}

}  // namespace dsound
