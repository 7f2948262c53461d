// The mixer: one second of 48 kHz stereo made from 32 looping voices of 22 050 Hz mono (each
// resampled, with its own volume and pan), beside a plain memcpy of the same output bytes, and
// the one-voice cost for scale. Runs on the headless host, whose clock drives the mix.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/dsound/DSound.h"
#include "platform/host/HeadlessHost.h"
#include "platform/win/ComPtr.h"
#include "tests/support/HeadlessScope.h"

namespace {

constexpr int kSourceRate = 22050;
constexpr size_t kSecondBytes = size_t{48000} * 2 * sizeof(int16_t);

void MixVoices(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  test_support::HeadlessHostScope scope;
  ComPtr<IDirectSound8> ds;
  if (DirectSoundCreate8(nullptr, ds.ReleaseAndGetAddressOf(), nullptr) != DS_OK ||
      ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY) != DS_OK) {
    state.SkipWithError("no DirectSound");
    return;
  }
  WAVEFORMATEX format;
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = kSourceRate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = kSourceRate * 2;
  std::vector<ComPtr<IDirectSoundBuffer>> buffers;
  for (int v = 0; v < voices; ++v) {
    DSBUFFERDESC desc;
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY;
    desc.dwBufferBytes = static_cast<DWORD>(kSourceRate * 2 * (1 + v % 3));  // 1 to 3 seconds
    desc.lpwfxFormat = &format;
    ComPtr<IDirectSoundBuffer> buffer;
    if (ds->CreateSoundBuffer(&desc, buffer.ReleaseAndGetAddressOf(), nullptr) != DS_OK) {
      state.SkipWithError("no buffer");
      return;
    }
    void* data = nullptr;
    DWORD bytes = 0;
    (void)buffer->Lock(0, desc.dwBufferBytes, &data, &bytes, nullptr, nullptr, 0);
    auto* samples = static_cast<int16_t*>(data);
    for (DWORD i = 0; i < bytes / 2; ++i) {
      samples[i] = static_cast<int16_t>(3000 * std::sin(0.01 * (v + 1) * i));
    }
    (void)buffer->Unlock(data, bytes, nullptr, 0);
    (void)buffer->SetVolume(-100 * (v % 7));
    (void)buffer->SetPan(-3000 + 200 * v);
    (void)buffer->Play(0, 0, DSBPLAY_LOOPING);
    buffers.push_back(buffer);
  }
  host::HeadlessHost& host = scope.host();
  for (auto _ : state) {
    host.AdvanceMicros(1000000);  // one second: 48 000 frames, in periods of 512
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(kSecondBytes));
  state.counters["voices"] = voices;
}
BENCHMARK(MixVoices)->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond);

// The floor: copying one second of the device's output bytes once.
void MemcpyOneSecondOfOutput(benchmark::State& state) {
  std::vector<uint8_t> from(kSecondBytes, 1), to(kSecondBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kSecondBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(kSecondBytes));
}
BENCHMARK(MemcpyOneSecondOfOutput)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
