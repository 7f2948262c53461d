// Loading and playing sounds: voices as duplicates, the engine's volume and mute on top.
#include "engine/Sound.h"

#include <algorithm>

#include "engine/Vorn2dEngine.h"

// Loads one sound and plays it, overlapping with itself if needed. The constructor decodes the
// file into FSamples, which is also the first voice; Play then takes an idle voice, adds a
// duplicate while there are fewer than MaxVoices, or cuts one off. Without a file or an open sound
// device FSamples stays null, and Play does nothing.
TVornSound::TVornSound(TVorn2dEngine* Engine, const std::string& AFileName)
    : FileName(AFileName), FEngine(Engine) {
  dsound::DecodedSound sound;
  std::string problem;
  switch (ReadSoundFile(FileName, sound, problem)) {
    case TSoundFileResult::Missing:
      if (FEngine != nullptr) FEngine->ReportMissingSound(FileName);
      return;
    case TSoundFileResult::Unusable:
      TVorn2dEngine::RaiseUsageError(FileName, problem);
    case TSoundFileResult::Read:
      break;
  }
  if (FEngine == nullptr || !FEngine->FSound || !FEngine->FSound->IsOpen()) return;
  const HRESULT hr = FEngine->FSound->CreateSoundBuffer(sound, FSamples);
  if (hr != DS_OK) TVorn2dEngine::RaiseDSError(hr, "CreateSoundBuffer");
  FVoices.push_back(FSamples);
}

TVornSound::~TVornSound() = default;

void TVornSound::Play(int32_t Volume, int32_t Pan, bool Loop) {
  // FSamples is filled only once FEngine was found present, so testing it first also guards the
  // engine pointer. A sound asked for while muted is dropped, not played later.
  if (!FSamples || FEngine->SoundMuted()) return;
  IDirectSoundBuffer* voice = nullptr;
  for (const auto& candidate : FVoices) {
    DWORD status = 0;
    if (candidate->GetStatus(&status) == DS_OK && (status & DSBSTATUS_PLAYING) == 0) {
      voice = candidate.Get();
      break;
    }
  }
  if (voice == nullptr && VoiceCount() < MaxVoices) {
    ComPtr<IDirectSoundBuffer> added;
    const HRESULT hr = FEngine->FSound->Duplicate(FSamples.Get(), added);
    if (hr != DS_OK) TVorn2dEngine::RaiseDSError(hr, "DuplicateSoundBuffer");
    FVoices.push_back(added);
    voice = added.Get();
  }
  // No voice is idle and none may be added: they are cut off in turn, so successive calls do not
  // keep restarting the same one.
  if (voice == nullptr) {
    voice = FVoices[static_cast<size_t>(FNextRestart)].Get();
    FNextRestart = (FNextRestart + 1) % MaxVoices;
    (void)voice->Stop();
  }
  const int32_t volume = std::clamp(Volume + FEngine->SoundAttenuation(), DSBVOLUME_MIN,
                                    DSBVOLUME_MAX);
  // A reused voice still has the position, volume and pan of its last use, so all three are set
  // before it plays.
  HRESULT hr = voice->SetCurrentPosition(0);
  if (hr == DS_OK) hr = voice->SetVolume(volume);
  if (hr == DS_OK) hr = voice->SetPan(std::clamp(Pan, DSBPAN_LEFT, DSBPAN_RIGHT));
  if (hr == DS_OK) hr = voice->Play(0, 0, Loop ? DSBPLAY_LOOPING : 0);
  if (hr != DS_OK) TVorn2dEngine::RaiseDSError(hr, "Play");
}

void TVornSound::Stop() {
  // Looping voices end here as well; they do not run out by themselves.
  for (const auto& voice : FVoices) (void)voice->Stop();
}

bool TVornSound::IsPlaying() const {
  for (const auto& voice : FVoices) {
    DWORD status = 0;
    if (voice->GetStatus(&status) == DS_OK && (status & DSBSTATUS_PLAYING) != 0) return true;
  }
  return false;
}
