// The headless host's audio: mixed on the virtual clock, captured on request, saved as WAV.
#include "platform/host/HeadlessHost.h"

#include <algorithm>

namespace host {

class HeadlessHost::Audio : public AudioDevice {
 public:
  Audio(HeadlessHost& host, AudioSource& source) : host_(host) {
    host_.audioSource_ = &source;
    host_.audioRendered_ = 0;
  }
  ~Audio() override { host_.audioSource_ = nullptr; }
  int Rate() const override { return kAudioRate; }
  int PeriodFrames() const override { return kAudioPeriodFrames; }
  // One thread: the source only runs while the clock moves.
  void Lock() override {}
  void Unlock() override {}
  uint64_t FramesRendered() const override { return host_.audioRendered_; }

 private:
  HeadlessHost& host_;
};

uint64_t HeadlessHost::AudioFrameAt(uint64_t micros) {
  // 48000 frames a second is 6 frames every 125 microseconds; exact for a tick's 15625.
  return micros / 125 * 6 + micros % 125 * 6 / 125;
}

std::unique_ptr<AudioDevice> HeadlessHost::OpenAudio(AudioSource& source) {
  if (audioSource_ != nullptr) return nullptr;
  // Time before the device opened was silence; its first frame is the one of now.
  MixAudioUpTo(now_);
  return std::make_unique<Audio>(*this, source);
}

void HeadlessHost::MixAudioUpTo(uint64_t micros) {
  const uint64_t due = AudioFrameAt(micros);
  if (audioSource_ == nullptr) {
    if (capturing_ && due > audioFrames_) {
      capturedAudio_.resize(static_cast<size_t>(due) * kAudioChannels, 0);
    }
    audioFrames_ = std::max(audioFrames_, due);
    return;
  }
  audioPeriod_.resize(static_cast<size_t>(kAudioPeriodFrames) * kAudioChannels);
  while (audioFrames_ < due) {
    const int frames = static_cast<int>(std::min<uint64_t>(due - audioFrames_, kAudioPeriodFrames));
    audioSource_->RenderAudio(audioPeriod_.data(), frames);
    if (capturing_) {
      capturedAudio_.insert(capturedAudio_.end(), audioPeriod_.begin(),
                            audioPeriod_.begin() + frames * kAudioChannels);
    }
    audioFrames_ += static_cast<uint64_t>(frames);
    audioRendered_ += static_cast<uint64_t>(frames);
  }
}

void HeadlessHost::CaptureAudio(bool on) {
  if (on && !capturing_) {
    MixAudioUpTo(now_);
    capturedAudio_.assign(static_cast<size_t>(audioFrames_) * kAudioChannels, 0);
  }
  capturing_ = on;
}

bool HeadlessHost::SaveAudio(const std::string& wavPath) const {
  return WriteWavFile(wavPath, capturedAudio_, kAudioRate, kAudioChannels);
}

}  // namespace host
