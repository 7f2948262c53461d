// Secondary buffers: samples in memory, positions, locking with the wrap-around second region,
// play and stop, volume, pan and frequency, duplicates over the same samples.
#include <algorithm>
#include <cstring>

#include "platform/dsound/DSoundInternal.h"

namespace dsound {
namespace detail {

// Holds one sound's settings and read position, which the mixer reads from the device's callback.
// Setters check their arguments first, then change a value and the gains or step derived from it
// under one Guard, so a callback sees both old or both new. Play and Stop enter the buffer in the
// mixer's list or take it out. Duplicates share the sample bytes, so writing through one changes
// what the others play, but each has its own position and settings.
SoundBuffer::SoundBuffer(std::shared_ptr<Mixer> mixer, std::shared_ptr<SoundData> data,
                         const WAVEFORMATEX& format, DWORD flags)
    : mixer_(std::move(mixer)),
      data_(std::move(data)),
      format_(format),
      flags_(flags),
      frequency_(format.nSamplesPerSec) {
  format_.cbSize = 0;
  // Needs mixer_ and frequency_, both set above. The gains need no such call, as their defaults
  // already match full volume and centre pan.
  UpdateStep();
  CountBuffer(1);
}

SoundBuffer::~SoundBuffer() {
  {
    // The mixer's list holds raw pointers, so the buffer must leave it under the lock before its
    // memory goes.
    Mixer::Guard guard(*mixer_);
    mixer_->StopMixing(this);
  }
  CountBuffer(-1);
}

ULONG SoundBuffer::AddRef() { return ++refs_; }

ULONG SoundBuffer::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

SoundBuffer* SoundBuffer::Duplicate() const {
  auto* copy = new SoundBuffer(mixer_, data_, format_, flags_);
  copy->volume_ = volume_;
  copy->pan_ = pan_;
  copy->frequency_ = frequency_;
  // The constructor derived gains and step from default settings, so both are worked out again
  // from the copied ones.
  copy->UpdateGains();
  copy->UpdateStep();
  return copy;
}

// Volume and pan add up in hundredths of a decibel. Volume -200 with pan 600 gives the left
// channel -800, a gain of 26090, and the right -200, a gain of 52057.
void SoundBuffer::UpdateGains() {
  // The pan attenuates only the channel away from its side.
  gainLeft_ = GainOf(volume_ - std::max<LONG>(pan_, 0));
  gainRight_ = GainOf(volume_ + std::min<LONG>(pan_, 0));
}

void SoundBuffer::UpdateStep() {
  // Widened before the shift so that the frequency is not lost. A 22050 Hz sound on a 44100 Hz
  // device steps by 1 << 31, half a frame.
  step_ = (uint64_t{frequency_} << 32) / static_cast<uint64_t>(mixer_->Rate());
}

HRESULT SoundBuffer::GetCurrentPosition(DWORD* play, DWORD* write) {
  if (play == nullptr && write == nullptr) return DSERR_INVALIDPARAM;
  Mixer::Guard guard(*mixer_);
  // MixFrames wraps a loop only when it next reads, so position_ may rest at or past the end:
  // frame 1000 of 1000 is reported as 0.
  const uint64_t frame = (position_ >> 32) % std::max<uint64_t>(Frames(), 1);
  const auto playByte = static_cast<DWORD>(frame * format_.nBlockAlign);
  if (play != nullptr) *play = playByte;
  if (write != nullptr) {
    // The next period may take this much from the play position on.
    uint64_t ahead = 0;
    // At half a frame per step, a period of 512 gives 256 + 2 frames. When stopped, the write
    // position equals the play position.
    if (playing_) ahead = ((step_ * static_cast<uint64_t>(mixer_->PeriodFrames())) >> 32) + 2;
    *write = static_cast<DWORD>((frame + ahead) % Frames() * format_.nBlockAlign);
  }
  return DS_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(DWORD position) {
  if (position >= Bytes()) return DSERR_INVALIDPARAM;
  Mixer::Guard guard(*mixer_);
  // Rounds down to a whole frame: byte 10 with 4-byte frames becomes frame 2, byte 8.
  position_ = uint64_t{position / format_.nBlockAlign} << 32;
  return DS_OK;
}

HRESULT SoundBuffer::GetStatus(DWORD* status) {
  if (status == nullptr) return DSERR_INVALIDPARAM;
  Mixer::Guard guard(*mixer_);
  *status = playing_ ? DSBSTATUS_PLAYING | (looping_ ? DSBSTATUS_LOOPING : 0) : 0;
  return DS_OK;
}

HRESULT SoundBuffer::GetFormat(WAVEFORMATEX* format, DWORD bytes, DWORD* written) {
  if (format == nullptr) {
    if (written == nullptr) return DSERR_INVALIDPARAM;
    *written = sizeof(WAVEFORMATEX);
    return DS_OK;
  }
  if (bytes < sizeof(WAVEFORMATEX)) return DSERR_INVALIDPARAM;
  *format = format_;
  if (written != nullptr) *written = sizeof(WAVEFORMATEX);
  return DS_OK;
}

HRESULT SoundBuffer::GetVolume(LONG* volume) {
  if (volume == nullptr) return DSERR_INVALIDPARAM;
  // The creation flags decide which controls exist, for getters and setters alike.
  if ((flags_ & DSBCAPS_CTRLVOLUME) == 0) return DSERR_CONTROLUNAVAIL;
  *volume = volume_;
  return DS_OK;
}

HRESULT SoundBuffer::GetPan(LONG* pan) {
  if (pan == nullptr) return DSERR_INVALIDPARAM;
  if ((flags_ & DSBCAPS_CTRLPAN) == 0) return DSERR_CONTROLUNAVAIL;
  *pan = pan_;
  return DS_OK;
}

HRESULT SoundBuffer::GetFrequency(DWORD* frequency) {
  if (frequency == nullptr) return DSERR_INVALIDPARAM;
  if ((flags_ & DSBCAPS_CTRLFREQUENCY) == 0) return DSERR_CONTROLUNAVAIL;
  *frequency = frequency_;
  return DS_OK;
}

HRESULT SoundBuffer::Lock(DWORD offset, DWORD bytes, void** audio1, DWORD* bytes1, void** audio2,
                          DWORD* bytes2, DWORD flags) {
  if (audio1 == nullptr || bytes1 == nullptr) return DSERR_INVALIDPARAM;
  if ((flags & DSBLOCK_FROMWRITECURSOR) != 0) {
    // The caller's offset is replaced by the write position.
    HRESULT hr = GetCurrentPosition(nullptr, &offset);
    if (FAILED(hr)) return hr;
  }
  // Only the length is replaced; a nonzero offset still splits the buffer in two.
  if ((flags & DSBLOCK_ENTIREBUFFER) != 0) bytes = Bytes();
  if (offset >= Bytes() || bytes == 0 || bytes > Bytes()) return DSERR_INVALIDPARAM;
  // In a 1000-byte buffer, 300 bytes from offset 900 give 100 there and 200 from the start.
  const DWORD first = std::min(bytes, Bytes() - offset);
  const DWORD second = bytes - first;
  if (second > 0 && (audio2 == nullptr || bytes2 == nullptr)) return DSERR_INVALIDPARAM;
  uint8_t* base = data_->bytes.data();
  *audio1 = base + offset;
  *bytes1 = first;
  if (audio2 != nullptr) *audio2 = second > 0 ? base : nullptr;
  if (bytes2 != nullptr) *bytes2 = second;
  ++locks_;
  return DS_OK;
}

HRESULT SoundBuffer::Unlock(void* audio1, DWORD bytes1, void* audio2, DWORD bytes2) {
  // The caller wrote straight into the samples, so there is nothing to copy back. A refused call
  // leaves the lock count as it was.
  if (locks_ == 0) return DSERR_INVALIDCALL;
  const uint8_t* base = data_->bytes.data();
  const auto inside = [&](const void* p, DWORD n) {
    const auto* at = static_cast<const uint8_t*>(p);
    // The bounds on at come first so that the subtraction cannot go negative; n is compared with
    // what remains, so no sum can overflow.
    return at >= base && at <= base + Bytes() && n <= static_cast<DWORD>(base + Bytes() - at);
  };
  if (audio1 == nullptr || !inside(audio1, bytes1)) return DSERR_INVALIDPARAM;
  if (audio2 != nullptr && !inside(audio2, bytes2)) return DSERR_INVALIDPARAM;
  --locks_;
  return DS_OK;
}

HRESULT SoundBuffer::Play(DWORD reserved1, DWORD priority, DWORD flags) {
  if (reserved1 != 0 || priority != 0 || (flags & ~DSBPLAY_LOOPING) != 0) {
    return DSERR_INVALIDPARAM;
  }
  if (!mixer_->cooperativeLevelSet) return DSERR_PRIOLEVELNEEDED;
  Mixer::Guard guard(*mixer_);
  // position_ is untouched: Play resumes after Stop, and on a playing buffer it changes only the
  // looping.
  looping_ = (flags & DSBPLAY_LOOPING) != 0;
  playing_ = true;
  mixer_->StartMixing(this);
  return DS_OK;
}

HRESULT SoundBuffer::Stop() {
  Mixer::Guard guard(*mixer_);
  // The position stays, unlike in MixInto, which returns to 0 when the sound plays out.
  playing_ = false;
  mixer_->StopMixing(this);
  return DS_OK;
}

HRESULT SoundBuffer::SetVolume(LONG volume) {
  if ((flags_ & DSBCAPS_CTRLVOLUME) == 0) return DSERR_CONTROLUNAVAIL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  Mixer::Guard guard(*mixer_);
  volume_ = volume;
  UpdateGains();
  return DS_OK;
}

HRESULT SoundBuffer::SetPan(LONG pan) {
  if ((flags_ & DSBCAPS_CTRLPAN) == 0) return DSERR_CONTROLUNAVAIL;
  if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
  Mixer::Guard guard(*mixer_);
  pan_ = pan;
  UpdateGains();
  return DS_OK;
}

HRESULT SoundBuffer::SetFrequency(DWORD frequency) {
  if ((flags_ & DSBCAPS_CTRLFREQUENCY) == 0) return DSERR_CONTROLUNAVAIL;
  // Replaced before the range check, which is meant for real frequencies.
  if (frequency == DSBFREQUENCY_ORIGINAL) frequency = format_.nSamplesPerSec;
  if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
  Mixer::Guard guard(*mixer_);
  frequency_ = frequency;
  UpdateStep();
  return DS_OK;
}

// The samples lie in ordinary memory and are not lost, so there is nothing to restore.
HRESULT SoundBuffer::Restore() { return DS_OK; }

}  // namespace detail
}  // namespace dsound
