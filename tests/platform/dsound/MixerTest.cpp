// The mix on the headless host, sample by sample: where a played buffer starts, volume and pan
// laws, saturation, duplicates, looping and stopping, frequency, 8-bit and stereo conversion.
#include <cmath>
#include <numeric>

#include "tests/platform/dsound/DSoundFixture.h"

namespace {

// Plays buffers with known samples on the headless host and compares the captured 48 kHz output
// with values worked out by hand. A test notes NowFrame just before Play, advances the host's
// clock so that the mix is produced, and then reads frames from that start with Channel, where 0
// is left and 1 is right. The clock moves only when told to, so calls made between two advances
// fall on the same frame. Most sources are ramps, in which neighbouring samples differ, so a shift
// by a single frame shows up.
std::vector<int16_t> Ramp(size_t count, int start, int step) {
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    samples[i] = static_cast<int16_t>(start + static_cast<int>(i) * step);
  }
  return samples;
}

TEST_F(DSoundTest, APlayedBufferStartsAtTheFrameOfItsTimeInBothChannels) {
  const std::vector<int16_t> samples = Ramp(300, 100, 37);
  ComPtr<IDirectSoundBuffer> buffer = Buffer16(samples);
  // At 48 frames a millisecond this is 5925.9 frames, so the voice has to round its start to the
  // same frame as NowFrame does.
  host().AdvanceMicros(123457);  // not a whole number of frames
  const uint64_t start = NowFrame();
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  host().AdvanceTicks(2);
  EXPECT_EQ(Channel(0, start - 5, 5), std::vector<int16_t>(5, 0));
  EXPECT_EQ(Channel(0, start, 300), samples);
  EXPECT_EQ(Channel(1, start, 300), samples);
  EXPECT_EQ(Channel(0, start + 300, 10), std::vector<int16_t>(10, 0));
  // Starts at 1 so that the 0 below must have been written. The sound ran out during the two ticks
  // and ended without a Stop.
  DWORD status = 1;
  ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, 0u);
}

TEST_F(DSoundTest, VolumeAndPanFollowTheirDecibelLaws) {
  // Runs from -20000 to 19800, so the gains are checked on both signs and near full level without
  // reaching saturation.
  const std::vector<int16_t> samples = Ramp(200, -20000, 200);
  struct Case {
    // Both are in hundredths of a decibel, and the gain is 10^(value / 2000). For volume -2000 and
    // pan 1000 the right gets 10^-1 = 0.1 and the left 10^-1.5 = 0.0316, since a positive pan
    // attenuates the left.
    LONG volume, pan;
    double left, right;  // expected gains
  } cases[] = {
      {-602, 0, 0.5, 0.5},       // -6.02 dB: half the amplitude
      {0, DSBPAN_LEFT, 1, 0},    // fully left: nothing on the right
      {0, DSBPAN_RIGHT, 0, 1},
      {0, -602, 1, 0.5},         // the other channel attenuated by |pan|
      {-2000, 1000, 0.0316227766, 0.1},  // -20 dB, and 10 dB more on the left
      {DSBVOLUME_MIN, 0, 0, 0},  // silence
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
    ComPtr<IDirectSoundBuffer> buffer = Buffer16(samples);
    ASSERT_EQ(buffer->SetVolume(c.volume), DS_OK);
    ASSERT_EQ(buffer->SetPan(c.pan), DS_OK);
    const uint64_t start = NowFrame();
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    host().AdvanceTicks(1);
    const std::vector<int16_t> left = Channel(0, start, samples.size());
    const std::vector<int16_t> right = Channel(1, start, samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
      // One step of slack covers the rounding to whole samples and the rounded gains in the table:
      // -602 really gives 0.50003, which is 0.7 off at a sample of 20000.
      ASSERT_NEAR(left[i], samples[i] * c.left, 1.0) << "frame " << i;
      ASSERT_NEAR(right[i], samples[i] * c.right, 1.0) << "frame " << i;
    }
    // A silent channel must be exactly zero; the slack above would let a stray 1 through.
    if (c.right == 0) {
      EXPECT_EQ(right, std::vector<int16_t>(samples.size(), 0));
    }
  }
}

TEST_F(DSoundTest, FortySoundsAtOnceSaturateInsteadOfWrapping) {
  std::vector<ComPtr<IDirectSoundBuffer>> buffers;
  for (int i = 0; i < 40; ++i) {
    // Half the buffers loud positive, half loud negative after the first 100 frames.
    std::vector<int16_t> samples(200, 30000);
    // All forty sum to 1,200,000 in the first 100 frames and to the negative of that in the next
    // 100. Cut to 16 bits the first sum would wrap to 20352, so only clamping gives 32767 and
    // -32768.
    for (size_t k = 100; k < 200; ++k) samples[k] = -30000;
    buffers.push_back(Buffer16(samples));
  }
  const uint64_t start = NowFrame();
  // The clock stands still through this loop, so all forty start on the same frame and overlap
  // completely.
  for (auto& buffer : buffers) ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  host().AdvanceTicks(1);
  EXPECT_EQ(Channel(0, start, 100), std::vector<int16_t>(100, 32767));
  EXPECT_EQ(Channel(1, start + 100, 100), std::vector<int16_t>(100, -32768));
}

TEST_F(DSoundTest, ADuplicateSharesItsSourcesSamplesAndOutlivesIt) {
  const std::vector<int16_t> samples = Ramp(100, 5, 11);
  ComPtr<IDirectSoundBuffer> source = Buffer16(samples);
  // Set before duplicating, so that the duplicate can be seen to take over the source's volume.
  ASSERT_EQ(source->SetVolume(-602), DS_OK);
  ComPtr<IDirectSoundBuffer> duplicate;
  ASSERT_EQ(ds_->DuplicateSoundBuffer(source.Get(), duplicate.ReleaseAndGetAddressOf()), DS_OK);
  ASSERT_TRUE(duplicate);
  LONG volume = 0;
  ASSERT_EQ(duplicate->GetVolume(&volume), DS_OK);
  EXPECT_EQ(volume, -602);
  // Full volume again on the duplicate, so that its output can be compared with the raw samples at
  // the end.
  ASSERT_EQ(duplicate->SetVolume(0), DS_OK);
  // One memory: what the source's lock shows is the duplicate's.
  void* a1 = nullptr;
  void* b1 = nullptr;
  DWORD an = 0, bn = 0;
  ASSERT_EQ(source->Lock(0, 200, &a1, &an, nullptr, nullptr, 0), DS_OK);
  // Both locks are held at once: a lock belongs to its buffer, not to the memory the two share.
  ASSERT_EQ(duplicate->Lock(0, 200, &b1, &bn, nullptr, nullptr, 0), DS_OK);
  EXPECT_EQ(a1, b1);
  ASSERT_EQ(source->Unlock(a1, an, nullptr, 0), DS_OK);
  ASSERT_EQ(duplicate->Unlock(b1, bn, nullptr, 0), DS_OK);
  const int before = dsound::LiveSoundBuffers();
  // Drops the source while its samples are still needed. The count falls by one, yet the duplicate
  // must play them unchanged afterwards.
  source.Reset();
  EXPECT_EQ(dsound::LiveSoundBuffers(), before - 1);
  const uint64_t start = NowFrame();
  ASSERT_EQ(duplicate->Play(0, 0, 0), DS_OK);
  host().AdvanceTicks(1);
  EXPECT_EQ(Channel(0, start, 100), samples);
}

TEST_F(DSoundTest, TwoVoicesOfOneSoundPlayTogetherFromTheirOwnStarts) {
  const std::vector<int16_t> samples = Ramp(400, 0, 10);
  ComPtr<IDirectSoundBuffer> source = Buffer16(samples);
  ComPtr<IDirectSoundBuffer> second;
  ASSERT_EQ(ds_->DuplicateSoundBuffer(source.Get(), second.ReleaseAndGetAddressOf()), DS_OK);
  const uint64_t start = NowFrame();
  ASSERT_EQ(source->Play(0, 0, 0), DS_OK);
  host().AdvanceMicros(2000);  // 96 frames later
  ASSERT_EQ(second->Play(0, 0, 0), DS_OK);
  host().AdvanceTicks(1);
  const std::vector<int16_t> left = Channel(0, start, 400);
  for (size_t i = 0; i < 400; ++i) {
    // The second voice joins at frame 96 with its own first sample. At frame 100 the sum is 1000 +
    // 40 = 1040. The largest sum is 3990 + 3030 = 7020, so saturation plays no part.
    const int expected = samples[i] + (i >= 96 ? samples[i - 96] : 0);
    ASSERT_EQ(left[i], expected) << "frame " << i;
  }
}

TEST_F(DSoundTest, ALoopGoesRoundUntilStoppedAndResumesWhereItStopped) {
  const std::vector<int16_t> samples = Ramp(50, 1000, 100);
  ComPtr<IDirectSoundBuffer> buffer = Buffer16(samples);
  const uint64_t start = NowFrame();
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  DWORD status = 0;
  ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  host().AdvanceMicros(5000);  // 240 frames: four rounds and 40 frames
  ASSERT_EQ(buffer->Stop(), DS_OK);
  const std::vector<int16_t> left = Channel(0, start, 240);
  // The modulo wraps the expected index just as the loop does: frame 50 is sample 0 again, and
  // frame 239 is sample 39.
  for (size_t i = 0; i < 240; ++i) ASSERT_EQ(left[i], samples[i % 50]) << "frame " << i;
  DWORD play = 0, write = 0;
  ASSERT_EQ(buffer->GetCurrentPosition(&play, &write), DS_OK);
  EXPECT_EQ(play, 80u);  // frame 40, 2 bytes each
  host().AdvanceTicks(1);
  EXPECT_EQ(Channel(0, start + 240, 100), std::vector<int16_t>(100, 0));
  const uint64_t again = NowFrame();
  // No rewind and no looping flag: the buffer goes on from frame 40, gives its last ten samples
  // and then ends instead of wrapping.
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  host().AdvanceTicks(1);
  EXPECT_EQ(Channel(0, again, 10), std::vector<int16_t>(samples.begin() + 40, samples.end()));
  EXPECT_EQ(Channel(0, again + 10, 5), std::vector<int16_t>(5, 0));
}

TEST_F(DSoundTest, FrequencyAndSourceRateSetTheStepThroughTheSamples) {
  const std::vector<int16_t> samples = Ramp(200, 0, 64);
  // A 24 kHz sound: each sample lasts two device frames, the second half-way to the next.
  ComPtr<IDirectSoundBuffer> slow = Buffer16(samples, 24000);
  uint64_t start = NowFrame();
  ASSERT_EQ(slow->Play(0, 0, 0), DS_OK);
  host().AdvanceTicks(1);
  std::vector<int16_t> left = Channel(0, start, 20);
  // Samples rise by 64 and the step is half a sample per frame, so the output rises by 32: frame 3
  // lies between samples 1 (64) and 2 (128) and gives 96.
  for (size_t i = 0; i < 20; ++i) ASSERT_EQ(left[i], static_cast<int16_t>(i * 32)) << i;
  // The same at double the frequency: one sample per frame.
  ASSERT_EQ(slow->SetFrequency(48000), DS_OK);
  DWORD frequency = 0;
  ASSERT_EQ(slow->GetFrequency(&frequency), DS_OK);
  EXPECT_EQ(frequency, 48000u);
  // Rewinds explicitly, so that the second pass starts at the first sample wherever the first pass
  // left the cursor.
  ASSERT_EQ(slow->SetCurrentPosition(0), DS_OK);
  start = NowFrame();
  ASSERT_EQ(slow->Play(0, 0, 0), DS_OK);
  host().AdvanceTicks(1);
  EXPECT_EQ(Channel(0, start, 200), samples);
  // This value stands for the rate in the buffer's own format, here 24000, and not for the last
  // one set.
  ASSERT_EQ(slow->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
  ASSERT_EQ(slow->GetFrequency(&frequency), DS_OK);
  EXPECT_EQ(frequency, 24000u);
  EXPECT_EQ(slow->SetFrequency(99), DSERR_INVALIDPARAM);
}

TEST_F(DSoundTest, EightBitAndStereoBuffersReachTheirChannels) {
  ComPtr<IDirectSoundBuffer> bytes;
  ASSERT_EQ(Create(Format(48000, 1, 8), 4, 0, bytes), DS_OK);
  const uint8_t eight[4] = {0x80, 0xFF, 0x00, 0x90};
  Fill(bytes.Get(), eight, 4);
  uint64_t start = NowFrame();
  ASSERT_EQ(bytes->Play(0, 0, 0), DS_OK);
  host().AdvanceTicks(1);
  // 8-bit samples are unsigned with silence at 0x80, so each becomes (byte - 128) * 256: 0xFF
  // gives 127 * 256 and 0x90 gives 16 * 256.
  EXPECT_EQ(Channel(0, start, 4), (std::vector<int16_t>{0, 127 * 256, -128 * 256, 16 * 256}));
  // A mono buffer goes to both channels alike.
  EXPECT_EQ(Channel(1, start, 4), Channel(0, start, 4));

  // Six interleaved samples are three stereo frames, left first in each pair.
  ComPtr<IDirectSoundBuffer> stereo = Buffer16({100, -100, 200, -200, 300, -300}, 48000, 2);
  start = NowFrame();
  ASSERT_EQ(stereo->Play(0, 0, 0), DS_OK);
  host().AdvanceTicks(1);
  EXPECT_EQ(Channel(0, start, 3), (std::vector<int16_t>{100, 200, 300}));
  EXPECT_EQ(Channel(1, start, 3), (std::vector<int16_t>{-100, -200, -300}));
}

// A radix-2 FFT's magnitudes, for the resampler's spectrum.
std::vector<double> Spectrum(const std::vector<double>& signal) {
  // The length must be a power of two, because both the reordering and the halving stages below
  // rely on it.
  const size_t n = signal.size();
  std::vector<double> re(signal), im(n, 0.0);
  // Puts the input into bit-reversed order, with j counting up from the top bit: for n = 8, i = 1,
  // 2, 3, 4 gives j = 4, 2, 6, 1. Swapping only when i < j keeps a pair from being swapped back.
  // The imaginary parts are all zero here and need no swap.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(re[i], re[j]);
  }
  // Each stage joins pairs of finished transforms of length len / 2 into one of length len, in
  // place.
  for (size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2 * M_PI / static_cast<double>(len);
    for (size_t i = 0; i < n; i += len) {
      for (size_t k = 0; k < len / 2; ++k) {
        const double wr = std::cos(angle * static_cast<double>(k));
        const double wi = std::sin(angle * static_cast<double>(k));
        const size_t a = i + k, b = i + k + len / 2;
        const double xr = re[b] * wr - im[b] * wi, xi = re[b] * wi + im[b] * wr;
        // The b half is written first because it needs the old values of a, which the two lines
        // after it overwrite.
        re[b] = re[a] - xr;
        im[b] = im[a] - xi;
        re[a] += xr;
        im[a] += xi;
      }
    }
  }
  // For real input the upper half of the spectrum mirrors the lower, so only the first n / 2 bins
  // are returned.
  std::vector<double> magnitude(n / 2);
  for (size_t i = 0; i < n / 2; ++i) magnitude[i] = std::hypot(re[i], im[i]);
  return magnitude;
}

TEST_F(DSoundTest, AToneStoredAt22050HzComesOutAt48kHzWithNothingElseWithin40dB) {
  constexpr int kRate = 22050;
  // As many samples as the rate, so the tone lasts one second, the same time the clock is advanced
  // below.
  std::vector<int16_t> tone(kRate);
  for (size_t i = 0; i < tone.size(); ++i) {
    tone[i] = static_cast<int16_t>(
        std::lround(16000 * std::sin(2 * M_PI * 1000 * static_cast<double>(i) / kRate)));
  }
  ComPtr<IDirectSoundBuffer> buffer = Buffer16(tone, kRate);
  const uint64_t start = NowFrame();
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  host().AdvanceMicros(1000000);
  constexpr size_t kSize = 32768;
  // Skips the first 4000 frames and ends at frame 36768, well inside the 48000 that the tone
  // lasts, so neither its start nor its end adds to the spectrum. The size is a power of two, as
  // Spectrum requires.
  const std::vector<int16_t> left = Channel(0, start + 4000, kSize);
  std::vector<double> windowed(kSize);
  for (size_t i = 0; i < kSize; ++i) {
    // The tone makes about 682.7 cycles in this stretch, not a whole number. Tapering both ends to
    // zero keeps the cut edges from spreading its energy over the bins to be measured.
    const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / (kSize - 1));
    windowed[i] = left[i] * hann;
  }
  const std::vector<double> magnitude = Spectrum(windowed);
  const size_t peak = static_cast<size_t>(
      std::max_element(magnitude.begin(), magnitude.end()) - magnitude.begin());
  const double binHz = 48000.0 / kSize;
  // A bin is about 1.46 Hz wide and 1000 Hz falls between bins 682 and 683, so the peak can be off
  // by up to one bin.
  EXPECT_NEAR(static_cast<double>(peak) * binHz, 1000.0, binHz);
  double worst = 0;
  size_t worstBin = 0;
  for (size_t i = 0; i < magnitude.size(); ++i) {
    // Leaves out the peak and four bins on each side. The 4 is added to i rather than taken from
    // peak, so the unsigned values cannot go below zero.
    if (i + 4 >= peak && i <= peak + 4) continue;  // the tone's own window lobe
    if (magnitude[i] > worst) {
      worst = magnitude[i];
      worstBin = i;
    }
  }
  // The ratio is one of amplitudes, hence the factor 20: 40 dB means that the strongest other bin
  // is at most a hundredth of the peak.
  const double below = 20 * std::log10(magnitude[peak] / worst);
  RecordProperty("strongest_other_component_db_below", std::to_string(below));
  EXPECT_GE(below, 40.0) << "at " << static_cast<double>(worstBin) * binHz << " Hz";
}

}  // namespace
