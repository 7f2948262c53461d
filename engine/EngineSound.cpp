// The engine's volume, mute and music.
#include <algorithm>

#include "engine/Sound.h"
#include "engine/Vorn2dEngine.h"

int32_t TVorn2dEngine::SoundAttenuation() const {
  return PercentToHundredthsOfDb(FSoundVolume);
}

void TVorn2dEngine::SetSoundVolume(int32_t Percent) {
  FSoundVolume = std::clamp<int32_t>(Percent, 0, 100);
  if (FMusic) FMusic->ApplyVolume();
}

void TVorn2dEngine::SetSoundMuted(bool Muted) {
  FSoundMuted = Muted;
  // Sounds already playing stop at once; the music goes quiet and comes back where it is.
  if (Muted && FWorld != nullptr) {
    for (const auto& sound : FWorld->Sounds) sound->Stop();
  }
  if (FMusic) FMusic->ApplyVolume();
}

void TVorn2dEngine::PlayMusic(const std::string& FileName, int32_t Volume) {
  FMusic.reset();
  FMusic = std::make_unique<TVornMusic>(this, FileName, Volume);
}

void TVorn2dEngine::StopMusic() { FMusic.reset(); }
