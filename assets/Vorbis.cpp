// Ogg Vorbis encoding through libvorbisenc, with a fixed stream serial number so that a build
// writes the same file every time.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "assets/Sounds.h"

namespace assets {
namespace {

// A page only points at memory owned by the stream, so both parts are copied out before the next
// libogg call can reuse it.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> EncodeVorbis(const std::vector<int16_t>& samples, int rate, int channels,
                                  float quality) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    throw std::runtime_error("the Vorbis encoder refuses " + std::to_string(rate) + " Hz");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x4B6F7276);  // fixed: the same bytes every build
  std::vector<uint8_t> out;
  ogg_packet header, commentHeader, codeHeader;
  // The three header packets must precede the audio. The flush below forces them out even on an
  // unfilled page, so that audio begins on a page of its own, as Ogg Vorbis demands.
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

  // Runs after each vorbis_analysis_wrote. Samples too few for a block stay in dsp until a later
  // call.
  const auto drain = [&] {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      // No packet is taken here, because the bitrate manager hands them out in the loop below.
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) Append(out, page);
      }
    }
  };
  // Counts whole frames: 10001 samples in two channels give 5000, and the odd sample is left out.
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  constexpr size_t kChunk = 4096;
  for (size_t at = 0; at < frames; at += kChunk) {
    // The last chunk may be short: 352800 frames make 86 full chunks and one of 544.
    const size_t count = std::min(kChunk, frames - at);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
    for (size_t i = 0; i < count; ++i) {
      for (int c = 0; c < channels; ++c) {
        // Splits interleaved samples into one float array per channel, scaled so that -32768
        // becomes -1.0.
        buffer[c][i] = samples[(at + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)] /
                       32768.0f;
      }
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(count));
    drain();
  }
  // Writing zero samples marks the end of the stream. Without it the encoder would keep its tail
  // and the last packet would lack the end flag.
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);
  // Teardown reverses the setup: the block refers to dsp and dsp to info, so info goes last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace assets
