// Sound files made in code: WAV files of any header (so that broken ones can be made on
// purpose) and Ogg Vorbis files encoded from given samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

struct WavFields {
  uint16_t formatTag = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  uint32_t formatChunkSize = 16;  // as written in the chunk's header
  int64_t dataChunkSize = -1;     // as written; -1: the data's true size
};

// A RIFF WAVE file: a format chunk from fields, then a data chunk holding data.
std::vector<uint8_t> WavBytes(const WavFields& fields, const std::vector<uint8_t>& data);
// 16-bit samples as little-endian bytes.
std::vector<uint8_t> SampleBytes(const std::vector<int16_t>& samples);
// An Ogg Vorbis file of the samples (interleaved when stereo).
std::vector<uint8_t> OggBytes(const std::vector<int16_t>& samples, int rate, int channels);
// Writes bytes to path; false when it cannot.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace test_support
