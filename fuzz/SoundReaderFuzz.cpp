// Fuzz target: the sound readers. The input is a file's bytes; WAV files go through the checks
// and SDL's reader and conversion, Ogg Vorbis files through stb_vorbis, whole and as a stream
// read in small pieces and rewound. Anything may be refused; nothing may crash, leak or read out
// of bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/SoundFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::DecodedSound sound;
  std::string problem;
  if (host::DecodeSound(data, size, sound, problem)) {
    // What a buffer is made from must hold whole frames of its format.
    const size_t frame = static_cast<size_t>(sound.channels * sound.bitsPerSample / 8);
    if (frame == 0 || sound.rate < host::kMinSoundRate || sound.rate > host::kMaxSoundRate) {
      __builtin_trap();
    }
  } else if (problem.empty()) {
    __builtin_trap();  // a refusal always says why
  }
  host::VorbisStream stream;
  if (stream.Open(std::vector<uint8_t>(data, data + size), problem)) {
    std::vector<int16_t> part(257 * 2);
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < 64 && stream.Read(part.data(), 257) > 0; ++i) {
      }
      stream.Rewind();
    }
  }
  return 0;
}
