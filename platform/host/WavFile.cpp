// Writing 16-bit PCM WAV files: the headless host's captured mix, the autopilot's --audio.
#include <cstdio>
#include <memory>

#include "platform/host/HostAudio.h"

namespace host {
namespace {

// Sends out the low bytes of value, lowest first, whatever the machine's own byte order: 48000
// (0xBB80) in 4 bytes becomes 80 BB 00 00.
void PutLittle(std::vector<unsigned char>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

}  // namespace

bool WriteWavFile(const std::string& path, const std::vector<int16_t>& samples, int rate,
                  int channels) {
  if (rate <= 0 || channels <= 0) return false;
  const uint64_t dataBytes = samples.size() * 2;
  // The RIFF size is a 32-bit field counting the 36 header bytes that follow it plus the samples,
  // so a larger sum would wrap.
  if (dataBytes > 0xFFFFFFFFull - 36) return false;
  std::vector<unsigned char> header;
  const auto tag = [&](const char* four) { header.insert(header.end(), four, four + 4); };
  tag("RIFF");
  PutLittle(header, static_cast<uint32_t>(36 + dataBytes), 4);
  tag("WAVE");
  tag("fmt ");
  PutLittle(header, 16, 4);
  PutLittle(header, 1, 2);  // PCM
  PutLittle(header, static_cast<uint32_t>(channels), 2);
  PutLittle(header, static_cast<uint32_t>(rate), 4);
  // Bytes per second: 48000 Hz stereo gives 192000.
  PutLittle(header, static_cast<uint32_t>(rate * channels * 2), 4);
  PutLittle(header, static_cast<uint32_t>(channels * 2), 2);
  PutLittle(header, 16, 2);
  tag("data");
  PutLittle(header, static_cast<uint32_t>(dataBytes), 4);
  // Closes the file on the early returns below.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  if (std::fwrite(header.data(), 1, header.size(), file.get()) != header.size()) return false;
  std::vector<unsigned char> body;
  body.reserve(static_cast<size_t>(dataBytes));
  for (int16_t s : samples) PutLittle(body, static_cast<uint16_t>(s), 2);
  if (std::fwrite(body.data(), 1, body.size(), file.get()) != body.size()) return false;
  // Closing flushes what is still buffered, so a late write error shows only here; release() keeps
  // the deleter from closing twice.
  return std::fclose(file.release()) == 0;
}

}  // namespace host
