// The mixer: once per device period every playing buffer is resampled (linear interpolation
// between neighbouring frames) to the device's rate, spread onto two channels with its 16.16
// gains, and added into one 32-bit sum, which is then saturated to 16 bits in one pass.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/dsound/DSoundInternal.h"
#include "platform/host/Host.h"

namespace dsound {
namespace detail {
namespace {

template <int Bits>
int32_t SampleAt(const uint8_t* data, uint64_t index) {
  if constexpr (Bits == 8) {
    return (int32_t{data[index]} - 128) * 256;
  } else {
    const uint8_t* p = data + index * 2;
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
  }
}

int32_t Scaled(int32_t sample, int32_t gain) {
  return static_cast<int32_t>((int64_t{sample} * gain + 0x8000) >> 16);
}

int32_t Between(int32_t a, int32_t b, uint32_t fraction16) {
  return a + static_cast<int32_t>((int64_t{b - a} * fraction16) >> 16);
}

// Adds up to count device frames of one buffer into sum; returns how many it added (fewer when
// a buffer that does not loop reaches its end).
template <int Bits, int Channels>
int MixFrames(const uint8_t* data, uint64_t frames, bool loop, uint64_t& position, uint64_t step,
              int32_t gainLeft, int32_t gainRight, int32_t* sum, int count) {
  const uint64_t end = frames << 32;
  for (int i = 0; i < count; ++i) {
    if (position >= end) {
      if (!loop) return i;
      position %= end;
    }
    const uint64_t at = position >> 32;
    // Past the last frame a loop goes on from the first; a single play holds the last.
    const uint64_t next = at + 1 < frames ? at + 1 : (loop ? 0 : at);
    const auto fraction = static_cast<uint32_t>((position >> 16) & 0xFFFF);
    int32_t left;
    int32_t right;
    if constexpr (Channels == 1) {
      left = right = Between(SampleAt<Bits>(data, at), SampleAt<Bits>(data, next), fraction);
    } else {
      left = Between(SampleAt<Bits>(data, at * 2), SampleAt<Bits>(data, next * 2), fraction);
      right = Between(SampleAt<Bits>(data, at * 2 + 1), SampleAt<Bits>(data, next * 2 + 1),
                      fraction);
    }
    sum[2 * i] += Scaled(left, gainLeft);
    sum[2 * i + 1] += Scaled(right, gainRight);
    position += step;
  }
  return count;
}

}  // namespace

int32_t GainOf(LONG hundredthsOfDb) {
  if (hundredthsOfDb <= DSBVOLUME_MIN) return 0;
  if (hundredthsOfDb >= 0) return 65536;
  return static_cast<int32_t>(std::lround(65536.0 * std::pow(10.0, hundredthsOfDb / 2000.0)));
}

Mixer::~Mixer() {
  // The device stops calling before anything it reads goes.
  device_.reset();
}

bool Mixer::Open() {
  device_ = host::CurrentHost().OpenAudio(*this);
  if (!device_) return false;
  rate_ = device_->Rate();
  period_ = std::min(device_->PeriodFrames(), host::kAudioPeriodFrames);
  if (period_ <= 0) period_ = host::kAudioPeriodFrames;
  sum_.resize(static_cast<size_t>(period_) * 2);
  return true;
}

void Mixer::StartMixing(SoundBuffer* buffer) {
  if (std::find(playing_.begin(), playing_.end(), buffer) == playing_.end()) {
    playing_.push_back(buffer);
  }
}

void Mixer::StopMixing(SoundBuffer* buffer) {
  playing_.erase(std::remove(playing_.begin(), playing_.end(), buffer), playing_.end());
}

void Mixer::RenderAudio(int16_t* out, int frames) {
  // Nothing playing is most of the time: silence needs no sum. (The headless host renders every
  // frame of virtual time, which a test may move on by hours.)
  if (playing_.empty()) {
    std::fill_n(out, static_cast<size_t>(std::max(frames, 0)) * 2, int16_t{0});
    return;
  }
  while (frames > 0) {
    const int count = std::min(frames, period_);
    std::fill(sum_.begin(), sum_.begin() + count * 2, 0);
    // A buffer that reaches its end leaves the list; the others keep their order.
    size_t kept = 0;
    for (SoundBuffer* buffer : playing_) {
      if (buffer->MixInto(sum_.data(), count)) playing_[kept++] = buffer;
    }
    playing_.resize(kept);
    for (int i = 0; i < count * 2; ++i) {
      out[i] = static_cast<int16_t>(std::clamp(sum_[static_cast<size_t>(i)], -32768, 32767));
    }
    out += count * 2;
    frames -= count;
  }
}

bool SoundBuffer::MixInto(int32_t* sum, int frames) {
  const uint8_t* data = data_->bytes.data();
  const uint64_t length = Frames();
  int mixed;
  if (format_.wBitsPerSample == 8) {
    mixed = format_.nChannels == 1
                ? MixFrames<8, 1>(data, length, looping_, position_, step_, gainLeft_,
                                  gainRight_, sum, frames)
                : MixFrames<8, 2>(data, length, looping_, position_, step_, gainLeft_,
                                  gainRight_, sum, frames);
  } else {
    mixed = format_.nChannels == 1
                ? MixFrames<16, 1>(data, length, looping_, position_, step_, gainLeft_,
                                   gainRight_, sum, frames)
                : MixFrames<16, 2>(data, length, looping_, position_, step_, gainLeft_,
                                   gainRight_, sum, frames);
  }
  if (mixed == frames) return true;
  // Played to its end: stopped, and the next Play starts it from the beginning.
  playing_ = false;
  position_ = 0;
  return false;
}

}  // namespace detail
}  // namespace dsound
