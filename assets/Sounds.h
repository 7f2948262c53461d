// The game's sounds, synthesized in code as its pictures are drawn: short effects as 16-bit mono
// WAV files and a quiet music loop as Ogg Vorbis (libvorbisenc), all at 22 050 Hz.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

constexpr int kSoundRate = 22050;

struct Sound {
  std::string name;              // the file's name: "Shot.wav", "Music.ogg"
  std::vector<int16_t> samples;  // mono
};

// The effects in the order the game loads them, then the music loop.
std::vector<Sound> GameSounds();

// Writes every sound into folder (WAV, or Ogg Vorbis for names ending in ".ogg"); false with the
// reason in error.
bool WriteSounds(const std::vector<Sound>& sounds, const std::string& folder, std::string* error);

// Ogg Vorbis bytes of mono or stereo (interleaved) 16-bit samples, at quality -0.1 .. 1; the
// same samples always give the same bytes.
std::vector<uint8_t> EncodeVorbis(const std::vector<int16_t>& samples, int rate, int channels,
                                  float quality);

}  // namespace assets
