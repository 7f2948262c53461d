// The game's sounds, each made from a few oscillators, filtered noise and envelopes. Every sound
// is computed from its own fixed noise seed, so a build always writes the same files.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "assets/Sounds.h"
#include "platform/host/HostAudio.h"

namespace assets {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A small linear congruential generator: white noise in [-1, 1).
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
  }

 private:
  uint32_t state_;
};

size_t Frames(double seconds) { return static_cast<size_t>(seconds * kSoundRate); }
double Time(size_t frame) { return static_cast<double>(frame) / kSoundRate; }

std::vector<int16_t> ToSamples(const std::vector<double>& signal, double peak) {
  double loudest = 1e-9;
  for (double v : signal) loudest = std::max(loudest, std::abs(v));
  std::vector<int16_t> out(signal.size());
  for (size_t i = 0; i < signal.size(); ++i) {
    out[i] = static_cast<int16_t>(std::lround(signal[i] / loudest * peak * 32767));
  }
  return out;
}

// A rising edge of a few milliseconds, then an exponential fall with the given time constant.
double Envelope(double t, double attack, double decay) {
  return (t < attack ? t / attack : 1.0) * std::exp(-t / decay);
}

// A rocket leaving: a bright chirp falling from 1400 to 500 Hz with a breath of noise.
std::vector<int16_t> Shot() {
  std::vector<double> s(Frames(0.16));
  Noise noise(11);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    phase += 2 * kPi * (1400 - 5600 * t) / kSoundRate;
    s[i] = Envelope(t, 0.003, 0.05) * (std::sin(phase) + 0.3 * std::sin(2 * phase) +
                                      0.15 * noise.Next());
  }
  return ToSamples(s, 0.55);
}

// Low-passed noise under a fall: explosions and hits of several sizes.
std::vector<double> Burst(double seconds, double decay, double smoothing, uint32_t seed,
                          double rumbleHz) {
  std::vector<double> s(Frames(seconds));
  Noise noise(seed);
  double low = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    low += smoothing * (noise.Next() - low);
    s[i] = Envelope(t, 0.004, decay) * (low + 0.5 * std::sin(2 * kPi * rumbleHz * t));
  }
  return s;
}

// The transport hit: a metallic clang of inharmonic partials.
std::vector<int16_t> Clang() {
  std::vector<double> s(Frames(0.35));
  const double partials[][2] = {{320, 1.0}, {517, 0.7}, {843, 0.5}, {1291, 0.3}};
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    for (const auto& [hz, level] : partials) {
      s[i] += level * Envelope(t, 0.002, 0.09 / (hz / 320)) * std::sin(2 * kPi * hz * t);
    }
  }
  return ToSamples(s, 0.6);
}

// An alien arriving: three short two-tone beeps, a warning.
std::vector<int16_t> Warning() {
  std::vector<double> s(Frames(0.62));
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    const double beep = std::fmod(t, 0.2);
    const double hz = beep < 0.08 ? 880 : 660;
    const double gate = beep < 0.16 ? std::min(1.0, std::min(beep, 0.16 - beep) / 0.005) : 0;
    s[i] = gate * (std::sin(2 * kPi * hz * t) + 0.25 * std::sin(6 * kPi * hz * t));
  }
  return ToSamples(s, 0.45);
}

// The player's ship lost: a long fall from 800 to 80 Hz through noise.
std::vector<int16_t> ShipLost() {
  std::vector<double> s = Burst(1.3, 0.5, 0.08, 23, 45);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    phase += 2 * kPi * (80 + 720 * std::exp(-t * 3)) / kSoundRate;
    s[i] += 0.8 * Envelope(t, 0.01, 0.6) * std::sin(phase);
  }
  return ToSamples(s, 0.75);
}

// Notes one after another, each a soft square-ish tone: the victory and defeat phrases.
std::vector<int16_t> Phrase(const std::vector<double>& notesHz, double noteSeconds,
                            double lastSeconds) {
  const double total = noteSeconds * static_cast<double>(notesHz.size() - 1) + lastSeconds;
  std::vector<double> s(Frames(total));
  for (size_t n = 0; n < notesHz.size(); ++n) {
    const double start = noteSeconds * static_cast<double>(n);
    const double length = n + 1 == notesHz.size() ? lastSeconds : noteSeconds * 1.6;
    const size_t first = Frames(start);
    const size_t last = std::min(s.size(), Frames(start + length));
    for (size_t i = first; i < last; ++i) {
      const double t = Time(i) - start;
      const double fade = std::min(1.0, (length - t) / 0.05);
      const double hz = notesHz[n];
      s[i] += fade * Envelope(t, 0.01, length * 0.45) *
              (std::sin(2 * kPi * hz * t) + 0.3 * std::sin(6 * kPi * hz * t) +
               0.12 * std::sin(10 * kPi * hz * t));
    }
  }
  return ToSamples(s, 0.6);
}

// The music: 16 seconds of soft chords (A minor, F, C, G), four seconds each, with partials at
// whole multiples of 1/16 Hz so that the loop joins without a click.
std::vector<int16_t> MusicLoop() {
  constexpr double kSeconds = 16;
  const double chords[4][3] = {{220, 261.625, 329.625},
                               {174.625, 220, 261.625},
                               {130.8125, 164.8125, 196},
                               {196, 246.9375, 293.6875}};
  std::vector<double> s(Frames(kSeconds));
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    for (int c = 0; c < 4; ++c) {
      // Each chord swells in and out over its four seconds and overlaps the next by a second;
      // the last one fades into the first across the loop's join.
      double local = std::fmod(t - 4.0 * c + kSeconds, kSeconds);
      if (local > 5.0) continue;
      const double swell = std::sin(kPi * local / 5.0);
      for (double hz : chords[c]) {
        s[i] += swell * swell * (std::sin(2 * kPi * hz * t) + 0.2 * std::sin(4 * kPi * hz * t));
      }
    }
    s[i] += 0.4 * std::sin(2 * kPi * 55 * t) * (0.6 + 0.4 * std::sin(2 * kPi * t / 4));
  }
  return ToSamples(s, 0.5);
}

}  // namespace

std::vector<Sound> GameSounds() {
  std::vector<Sound> sounds;
  sounds.push_back({"Shot.wav", Shot()});
  sounds.push_back({"RocketHit.wav", ToSamples(Burst(0.28, 0.06, 0.35, 5, 120), 0.6)});
  sounds.push_back({"AlienExplodes.wav", ToSamples(Burst(0.9, 0.22, 0.12, 7, 60), 0.8)});
  sounds.push_back({"AlienArrives.wav", Warning()});
  sounds.push_back({"TransportHit.wav", Clang()});
  sounds.push_back({"ShipLost.wav", ShipLost()});
  sounds.push_back({"Victory.wav", Phrase({523.25, 659.25, 783.99, 1046.5}, 0.18, 1.2)});
  sounds.push_back({"Defeat.wav", Phrase({392, 349.23, 311.13, 233.08}, 0.3, 1.4)});
  sounds.push_back({"Music.ogg", MusicLoop()});
  return sounds;
}

bool WriteSounds(const std::vector<Sound>& sounds, const std::string& folder, std::string* error) {
  for (const Sound& sound : sounds) {
    const std::string path = folder + "/" + sound.name;
    const bool ogg = sound.name.size() > 4 && sound.name.compare(sound.name.size() - 4, 4, ".ogg") == 0;
    bool written;
    if (ogg) {
      const std::vector<uint8_t> bytes = EncodeVorbis(sound.samples, kSoundRate, 1, 0.0f);
      std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                           &std::fclose);
      written = file && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
                std::fclose(file.release()) == 0;
    } else {
      written = host::WriteWavFile(path, sound.samples, kSoundRate, 1);
    }
    if (!written) {
      if (error != nullptr) *error = "cannot write " + path;
      return false;
    }
  }
  return true;
}

}  // namespace assets
