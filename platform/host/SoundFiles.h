// Sound files read into PCM samples for DirectSound buffers: WAV through SDL's reader and its
// audio conversion, Ogg Vorbis through stb_vorbis, whole or (music) as it plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

// The most samples a decoded sound may take: 64 MiB (about 6 minutes of 48 kHz stereo).
constexpr size_t kMaxDecodedSoundBytes = size_t{64} << 20;
constexpr int kMinSoundRate = 8000;
constexpr int kMaxSoundRate = 48000;

// A whole sound as a buffer takes it: unsigned 8-bit or signed 16-bit little-endian samples,
// interleaved, at a rate of kMinSoundRate..kMaxSoundRate, mono or stereo.
struct DecodedSound {
  int rate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  std::vector<uint8_t> samples;
};

// Reads a WAV or Ogg Vorbis file held in memory. Other sample formats, rates and channel counts
// SDL can convert come out as 16-bit at 48 kHz, stereo. False, with what is wrong in problem (a
// phrase such as "not a WAV or Ogg Vorbis file"), when the file cannot be used.
bool DecodeSound(const uint8_t* data, size_t size, DecodedSound& out, std::string& problem);

// An Ogg Vorbis file decoded a little at a time, as a music stream plays it: 16-bit samples,
// mono or stereo (more channels are mixed down to two).
class VorbisStream {
 public:
  VorbisStream();
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  // Takes the file's bytes; false with the problem when they are not a usable Ogg Vorbis file.
  bool Open(std::vector<uint8_t> bytes, std::string& problem);
  int Rate() const { return rate_; }
  int Channels() const { return channels_; }
  // Up to frames frames into out, interleaved; fewer only at the end of the file.
  int Read(int16_t* out, int frames);
  // Back to the first sample.
  void Rewind();

 private:
  struct Decoder;
  std::vector<uint8_t> bytes_;
  Decoder* decoder_ = nullptr;
  int rate_ = 0;
  int channels_ = 0;
};

}  // namespace host
