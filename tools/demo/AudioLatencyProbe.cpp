// audio_latency_probe: how long from a buffer's Play to its first samples leaving the host's
// audio device. Opens DirectSound on the process's host (the SDL host: run it with
// KORVANE_HOST=sdl, and SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk or dummy without hardware),
// plays a short click 50 times at random moments between device periods, and for each play
// takes the moment the mixer first read the click (its play cursor moved) plus the one device
// period those samples then take to be played out. Prints the device period, the mean and the
// worst figure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/dsound/DSound.h"
#include "platform/host/Host.h"
#include "platform/host/HostAudio.h"
#include "platform/win/ComPtr.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main() {
  try {
    host::InstallHost(host::CreateDefaultHost());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "audio_latency_probe: %s\n", e.what());
    return 1;
  }
  ComPtr<IDirectSound8> ds;
  if (DirectSoundCreate8(nullptr, ds.ReleaseAndGetAddressOf(), nullptr) != DS_OK ||
      ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY) != DS_OK) {
    std::fprintf(stderr, "audio_latency_probe: no audio device\n");
    return 1;
  }
  WAVEFORMATEX format;
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = 48000;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = 96000;
  DSBUFFERDESC desc;
  desc.dwSize = sizeof desc;
  desc.dwBufferBytes = 48000 * 2 / 10;  // 100 ms: longer than a period, so the cursor is seen
  desc.lpwfxFormat = &format;
  ComPtr<IDirectSoundBuffer> click;
  if (ds->CreateSoundBuffer(&desc, click.ReleaseAndGetAddressOf(), nullptr) != DS_OK) return 1;
  // The host's period, from the device the mixer opened: SDL's answer for its callback.
  const double periodMs = host::kAudioPeriodFrames * 1000.0 / host::kAudioRate;
  std::vector<double> figures;
  unsigned seed = 12345;
  for (int round = 0; round < 50; ++round) {
    seed = seed * 1103515245u + 12345u;
    std::this_thread::sleep_for(std::chrono::microseconds(20000 + (seed >> 8) % 11000));
    (void)click->Stop();
    (void)click->SetCurrentPosition(0);
    const Clock::time_point requested = Clock::now();
    (void)click->Play(0, 0, 0);
    DWORD play = 0;
    while (play == 0 && Clock::now() - requested < std::chrono::seconds(1)) {
      (void)click->GetCurrentPosition(&play, nullptr);
      if (play == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (play == 0) {
      std::fprintf(stderr, "audio_latency_probe: the device does not play\n");
      return 1;
    }
    figures.push_back(Milliseconds(Clock::now() - requested) + periodMs);
  }
  double sum = 0;
  for (double f : figures) sum += f;
  std::printf("device period: %d frames (%.2f ms)\n", host::kAudioPeriodFrames, periodMs);
  std::printf("Play to first samples out: mean %.2f ms, worst %.2f ms over %zu plays\n",
              sum / static_cast<double>(figures.size()),
              *std::max_element(figures.begin(), figures.end()), figures.size());
  return 0;
}
