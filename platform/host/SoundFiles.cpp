// WAV files checked for what the mixer cannot take, then read by SDL_LoadWAV_RW and, when their
// samples are not 8/16-bit mono or stereo at a buffer's rate, converted by SDL_AudioStream; Ogg
// Vorbis files decoded by stb_vorbis.
#include "platform/host/SoundFiles.h"

#include <SDL.h>

#include <cstring>

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "platform/host/StbVorbisHeap.h"

namespace host {
namespace {

// Built from shifts, so the result does not depend on the machine's byte order or on p's
// alignment; the caller must have checked that four bytes are there. The bytes 80 BB 00 00 give
// 0xBB80, 48000.
uint32_t Little32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t Little16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

constexpr uint16_t kWaveFormatExtensible = 0xFFFE;

// The RIFF structure and the format chunk, for the faults the engine names itself; SDL reads
// the samples afterwards.
bool CheckWav(const uint8_t* data, size_t size, std::string& problem) {
  // Chunks start after "RIFF", the size and "WAVE", 12 bytes that DecodeSound has already matched.
  size_t at = 12;
  bool sawFormat = false;
  while (at + 8 <= size) {
    const uint32_t chunk = Little32(data + at + 4);
    const bool isFormat = std::memcmp(data + at, "fmt ", 4) == 0;
    const bool isData = std::memcmp(data + at, "data", 4) == 0;
    // The loop condition keeps at + 8 within size, so this subtraction cannot wrap, and a huge
    // chunk length is never added to an offset before it is checked.
    if (chunk > size - at - 8) {
      problem = "truncated WAV file (its \"" + std::string(reinterpret_cast<const char*>(data + at), 4) +
                "\" chunk runs past the end of the file)";
      return false;
    }
    if (isFormat) {
      // The reads below reach offset 15 of the chunk, where the two bytes of the sample size end.
      if (chunk < 16) {
        problem = "truncated WAV file (its format chunk is too short)";
        return false;
      }
      const uint8_t* f = data + at + 8;
      const uint16_t tag = Little16(f);
      const uint16_t channels = Little16(f + 2);
      const uint32_t rate = Little32(f + 4);
      uint16_t bits = Little16(f + 14);
      // 24-bit samples in 32-bit containers have 32 at offset 14 and 24 at offset 18; taking the
      // second lets the 24-bit check below catch them. A zero there keeps the container's size.
      if (tag == kWaveFormatExtensible && chunk >= 24 && Little16(f + 18) != 0) {
        bits = Little16(f + 18);  // the valid bits of each container
      }
      if (channels == 0) {
        problem = "the WAV file has no channels";
        return false;
      }
      if (rate == 0) {
        problem = "the WAV file's sample rate is 0";
        return false;
      }
      if (bits == 24) {
        problem = "24-bit samples are not supported";
        return false;
      }
      sawFormat = true;
    }
    // Samples before any format chunk end the walk, and the check after the loop reports it. Once
    // the format is known the walk goes on, so a later chunk that is cut short still fails the
    // file.
    if (isData && !sawFormat) break;
    // Chunks are padded to an even length: one of 5 bytes advances by 8 + 5 + 1 = 14. The sum
    // cannot wrap in 32 bits, since chunk fits in a file DecodeSound holds to INT32_MAX bytes.
    at += 8 + chunk + (chunk & 1);
  }
  if (!sawFormat) {
    problem = "truncated WAV file (no format chunk before the samples)";
    return false;
  }
  return true;
}

// The first two packets of an Ogg stream, joined from its pages' segments; false when the data
// ends before them.
bool FirstTwoPackets(const uint8_t* data, size_t size, std::vector<uint8_t>& second) {
  // Both the bytes and the packet count outlive a page, so a packet that continues on the next
  // page is joined.
  std::vector<uint8_t> packet;
  int packets = 0;
  size_t at = 0;
  while (packets < 2) {
    // A page header has 27 fixed bytes, the last being the number of segment lengths that follow.
    if (at + 27 > size || std::memcmp(data + at, "OggS", 4) != 0) return false;
    const size_t segments = data[at + 26];
    if (at + 27 + segments > size) return false;
    const uint8_t* lacing = data + at + 27;
    size_t body = at + 27 + segments;
    for (size_t i = 0; i < segments && packets < 2; ++i) {
      if (body + lacing[i] > size) return false;
      // The first packet is only stepped over; the second is the one the caller wants.
      if (packets == 1) packet.insert(packet.end(), data + body, data + body + lacing[i]);
      body += lacing[i];
      // Lengths 255, 255, 40 make one packet of 550 bytes; a packet of exactly 510 ends with a
      // length of 0.
      if (lacing[i] < 255) ++packets;  // a segment shorter than 255 ends its packet
    }
    at = body;
  }
  second = std::move(packet);
  return true;
}

// stb_vorbis trusts the comment header's counts (it allocates and frees by them before reading
// the comments), so they are held to what the header itself holds first.
bool CommentsFit(const uint8_t* data, size_t size) {
  std::vector<uint8_t> header;
  if (!FirstTwoPackets(data, size, header)) return false;
  // One type byte (3 for the comment header) and "vorbis" make 7 bytes; the other 8 are the vendor
  // length and the comment count.
  if (header.size() < 7 + 8 || header[0] != 3 || std::memcmp(header.data() + 1, "vorbis", 6) != 0) {
    return false;
  }
  size_t at = 7;
  // Reads the next length and steps over it. On success at stays within the header, so the
  // subtractions below cannot wrap.
  const auto field = [&](uint32_t& value) {
    if (at + 4 > header.size()) return false;
    value = Little32(header.data() + at);
    at += 4;
    return true;
  };
  uint32_t vendor = 0, count = 0;
  if (!field(vendor) || vendor > header.size() - at) return false;
  at += vendor;
  // Each comment needs at least its own 4-byte length, so with 40 bytes left a count above 10 is
  // refused before the loop.
  if (!field(count) || count > (header.size() - at) / 4) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t length = 0;
    if (!field(length) || length > header.size() - at) return false;
    at += length;
  }
  return true;
}

// Exactly the limit still passes. The 64 MiB in the message is plain text and has to follow
// kMaxDecodedSoundBytes.
bool TooLarge(uint64_t bytes, std::string& problem) {
  if (bytes <= kMaxDecodedSoundBytes) return false;
  problem = "the sound is too long (more than 64 MiB of samples)";
  return true;
}

// Samples in a format SDL describes, to what a buffer takes: kept as they are when they already
// are, else converted by SDL_AudioStream to 16-bit stereo at 48 kHz.
bool ToBufferFormat(SDL_AudioFormat format, int channels, int rate, const uint8_t* data,
                    size_t bytes, DecodedSound& out, std::string& problem) {
  const bool direct = (format == AUDIO_U8 || format == AUDIO_S16LSB) && channels >= 1 &&
                      channels <= 2 && rate >= kMinSoundRate && rate <= kMaxSoundRate;
  if (direct) {
    out.rate = rate;
    out.channels = channels;
    out.bitsPerSample = format == AUDIO_U8 ? 8 : 16;
    out.samples.assign(data, data + bytes);
    return true;
  }
  // SDL's resampler is asked only for rates a recording can have.
  if (rate < 1000 || rate > 384000) {
    problem = "a sample rate of " + std::to_string(rate) + " Hz is not supported";
    return false;
  }
  if (channels < 1 || channels > 8) {
    problem = "the sound's format cannot be converted (" + std::to_string(channels) +
              " channels at " + std::to_string(rate) + " Hz)";
    return false;
  }
  // For example, 16-bit samples in 6 channels make frames of 16 / 8 * 6 = 12 bytes.
  const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  const uint64_t frames = frameBytes > 0 ? bytes / static_cast<size_t>(frameBytes) : 0;
  // Estimated before the stream is made, so an overlong result is refused before memory is taken
  // for it. The 4 is the size of one 16-bit stereo frame, the output format.
  if (TooLarge(frames * 4 * (static_cast<uint64_t>(kMaxSoundRate) + rate - 1) / rate, problem)) {
    return false;
  }
  SDL_AudioStream* stream =
      SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16LSB, 2, kMaxSoundRate);
  if (stream == nullptr) {
    problem = std::string("the sound's format cannot be converted (") + SDL_GetError() + ")";
    return false;
  }
  // The flush makes the stream give up the samples it holds back for resampling; without it the
  // count below would miss the sound's tail.
  const bool put = SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) == 0 &&
                   SDL_AudioStreamFlush(stream) == 0;
  if (put) {
    out.samples.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
    const int got =
        SDL_AudioStreamGet(stream, out.samples.data(), static_cast<int>(out.samples.size()));
    out.samples.resize(got > 0 ? static_cast<size_t>(got) : 0);
  }
  SDL_FreeAudioStream(stream);
  if (!put) {
    problem = std::string("the sound's format cannot be converted (") + SDL_GetError() + ")";
    return false;
  }
  out.rate = kMaxSoundRate;
  out.channels = 2;
  out.bitsPerSample = 16;
  return true;
}

// CheckWav goes first so that its own messages win over SDL's. The 1 passed to SDL_LoadWAV_RW
// makes it close the memory reader, on failure too.
bool DecodeWav(const uint8_t* data, size_t size, DecodedSound& out, std::string& problem) {
  if (!CheckWav(data, size, problem)) return false;
  SDL_AudioSpec loaded{};
  Uint8* samples = nullptr;
  Uint32 length = 0;
  // SDL's WAV reader needs SDL itself started; no subsystem is.
  if (SDL_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1, &loaded, &samples,
                     &length) == nullptr) {
    problem = std::string("the WAV file cannot be read (") + SDL_GetError() + ")";
    return false;
  }
  const bool made = ToBufferFormat(loaded.format, loaded.channels, loaded.freq, samples, length, out,
                                   problem);
  // ToBufferFormat has copied what it needs, so SDL's samples are freed whether or not it
  // succeeded.
  SDL_FreeWAV(samples);
  return made;
}

bool DecodeVorbis(const uint8_t* data, size_t size, DecodedSound& out, std::string& problem) {
  VorbisStream stream;
  if (!stream.Open(std::vector<uint8_t>(data, data + size), problem)) return false;
  std::vector<int16_t> all;
  // Room for 4096 frames of two channels, the most Channels() gives after Open.
  std::vector<int16_t> part(4096 * 2);
  const auto channels = static_cast<size_t>(stream.Channels());
  for (;;) {
    const int got = stream.Read(part.data(), 4096);
    if (got <= 0) break;
    all.insert(all.end(), part.begin(), part.begin() + static_cast<ptrdiff_t>(got * channels));
    // Checked after each block, because a small file can decode to a great deal; the excess held
    // is less than one block.
    if (TooLarge(all.size() * 2, problem)) return false;
  }
  // Open has limited the rate and channels to what a buffer takes, so these 16-bit samples go
  // through the direct path unconverted.
  return ToBufferFormat(AUDIO_S16LSB, stream.Channels(), stream.Rate(),
                        reinterpret_cast<const uint8_t*>(all.data()), all.size() * 2, out,
                        problem);
}

}  // namespace

// Chooses the decoder by the file's first bytes. The result is cleared first and filled only on
// success, so a refused file leaves it empty.
bool DecodeSound(const uint8_t* data, size_t size, DecodedSound& out, std::string& problem) {
  out = DecodedSound{};
  // SDL and stb_vorbis take the length as an int, and the casts further down rely on this limit.
  if (size > static_cast<size_t>(INT32_MAX)) {
    problem = "the file is too large";
    return false;
  }
  if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0) {
    return DecodeWav(data, size, out, problem);
  }
  if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) return DecodeVorbis(data, size, out, problem);
  problem = "not a WAV or Ogg Vorbis file";
  return false;
}

// --- Vorbis streams ---------------------------------------------------------------------------

// A decoder with the heap stb_vorbis allocates from while it is called (StbVorbisHeap.h).
struct VorbisStream::Decoder {
  KorvaneVorbisHeap heap{nullptr, 0};
  stb_vorbis* vorbis = nullptr;

  // Makes the heap current for one call into stb_vorbis.
  class Calling {
   public:
    // Keeps the heap that was current before, so nested calls put back the right one when they
    // end.
    explicit Calling(Decoder& decoder) : previous_(korvane_vorbis_heap) {
      korvane_vorbis_heap = &decoder.heap;
    }
    ~Calling() { korvane_vorbis_heap = previous_; }
    Calling(const Calling&) = delete;
    Calling& operator=(const Calling&) = delete;

   private:
    KorvaneVorbisHeap* previous_;
  };

  // Closing frees through the heap, so it must be current then and released only afterwards. After
  // a failed open vorbis is null, and just the heap is released.
  ~Decoder() {
    if (vorbis != nullptr) {
      Calling calling(*this);
      stb_vorbis_close(vorbis);
    }
    korvane_vorbis_release(&heap);
  }
};

VorbisStream::VorbisStream() = default;

// Defined here because deleting needs the complete Decoder type.
VorbisStream::~VorbisStream() { delete decoder_; }

bool VorbisStream::Open(std::vector<uint8_t> bytes, std::string& problem) {
  if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) {
    problem = "not an Ogg Vorbis file";
    return false;
  }
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    problem = "the file is too large";
    return false;
  }
  // The old decoder still reads from bytes_, so it goes before they are replaced. From here a
  // failure leaves no stream and Read returns 0, while the two refusals above keep the earlier
  // one.
  delete decoder_;
  decoder_ = nullptr;
  if (!CommentsFit(bytes.data(), bytes.size())) {
    problem = "not a readable Ogg Vorbis file (its headers are broken)";
    return false;
  }
  // stb_vorbis reads from this memory without copying it, so bytes_ must stay unchanged for as
  // long as the decoder lives.
  bytes_ = std::move(bytes);
  auto decoder = std::make_unique<Decoder>();
  Decoder::Calling calling(*decoder);
  int error = 0;
  stb_vorbis* vorbis = stb_vorbis_open_memory(bytes_.data(), static_cast<int>(bytes_.size()),
                                              &error, nullptr);
  // Stored before the checks, so that each early return below closes it through ~Decoder.
  decoder->vorbis = vorbis;
  if (vorbis == nullptr) {
    problem = error == VORBIS_outofmem
                  ? "not a readable Ogg Vorbis file (decoding it would take more than " +
                        std::to_string(KORVANE_VORBIS_HEAP_LIMIT >> 20) + " MiB)"
                  : "not a readable Ogg Vorbis file (stb_vorbis error " + std::to_string(error) +
                        ")";
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  if (info.channels < 1 || info.sample_rate < 1) {
    problem = "the Ogg Vorbis file has no channels";
    return false;
  }
  if (info.sample_rate < static_cast<unsigned>(kMinSoundRate) ||
      info.sample_rate > static_cast<unsigned>(kMaxSoundRate)) {
    problem = "a sample rate of " + std::to_string(info.sample_rate) +
              " Hz is not supported (8000 to 48000)";
    return false;
  }
  // Ownership passes on only once every check is behind.
  decoder_ = decoder.release();
  rate_ = static_cast<int>(info.sample_rate);
  // A file with more than two channels is read as stereo; Read asks stb_vorbis for this number.
  channels_ = info.channels >= 2 ? 2 : 1;
  return true;
}

// Needs room for frames * Channels() values and returns whole frames, fewer than asked only when
// stb_vorbis gives no more.
int VorbisStream::Read(int16_t* out, int frames) {
  if (decoder_ == nullptr || frames <= 0) return 0;
  Decoder::Calling calling(*decoder_);
  int done = 0;
  while (done < frames) {
    // The length goes in as values but comes back as frames: in stereo, after 1000 of 4096 frames,
    // the next call writes at out + 2000 with room for 6192 values.
    const int got = stb_vorbis_get_samples_short_interleaved(
        decoder_->vorbis, channels_, out + static_cast<ptrdiff_t>(done) * channels_,
        (frames - done) * channels_);
    if (got <= 0) break;
    done += got;
  }
  return done;
}

// The next Read starts from the first sample again, with the same decoder and heap; without an
// open stream nothing happens.
void VorbisStream::Rewind() {
  if (decoder_ == nullptr) return;
  Decoder::Calling calling(*decoder_);
  (void)stb_vorbis_seek_start(decoder_->vorbis);
}

}  // namespace host
