// Sound files made in code for the tests, the fuzz targets' seeds and the benchmarks.
#include "tests/support/SoundBytes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "assets/Sounds.h"

namespace test_support {
namespace {

// Little-endian fields written in place: appending byte by byte trips a false warning of g++ 12.
void Put(uint8_t* at, uint64_t value, int bytes) {
  // Lowest byte first: 22050 (0x5622) in two bytes gives 22 56. Higher bits are dropped, and the
  // caller must have room for all the bytes.
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> WavBytes(const WavFields& f, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out(44 + data.size());
  uint8_t* h = out.data();
  std::memcpy(h, "RIFF", 4);
  // Counts what follows the first 8 bytes, 44 - 8 = 36 plus the data, even when dataChunkSize
  // claims another size.
  Put(h + 4, 36 + data.size(), 4);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  // Changes only the written number; 16 format bytes follow whatever it says, and the data header
  // stays at offset 36.
  Put(h + 16, f.formatChunkSize, 4);
  // Bytes per frame: mono 16-bit gives 1 * 16 / 8 = 2, hence 44100 bytes a second at 22050.
  const uint32_t align = static_cast<uint32_t>(f.channels) * f.bits / 8;
  Put(h + 20, f.formatTag, 2);
  Put(h + 22, f.channels, 2);
  Put(h + 24, f.rate, 4);
  Put(h + 28, static_cast<uint64_t>(f.rate) * align, 4);
  Put(h + 32, align, 2);
  Put(h + 34, f.bits, 2);
  std::memcpy(h + 36, "data", 4);
  Put(h + 40, f.dataChunkSize < 0 ? data.size() : static_cast<uint64_t>(f.dataChunkSize), 4);
  std::copy(data.begin(), data.end(), out.begin() + 44);
  return out;
}

std::vector<uint8_t> SampleBytes(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) Put(&out[i * 2], static_cast<uint16_t>(samples[i]), 2);
  return out;
}

std::vector<uint8_t> OggBytes(const std::vector<int16_t>& samples, int rate, int channels) {
  return assets::EncodeVorbis(samples, rate, channels, 0.4f);
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                       &std::fclose);
  // Closing by hand lets a failed flush of buffered bytes count as failure; release keeps the
  // deleter from closing the file twice. Empty input succeeds and leaves an empty file.
  return file && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
         std::fclose(file.release()) == 0;
}

}  // namespace test_support
