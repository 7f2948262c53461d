// Particles: short-lived objects for sparks and bursts. EmitParticles puts a burst straight into
// the world's moving layer; the world calls each particle's procedure every Period ms, and
// WanderParticle makes it drift in jittering curves until it expires.
#pragma once

#include <cstdint>

#include "engine/GameObject.h"

class TVornParticle;
class TVornGameWorld;

using TVornParticleProc = void (*)(TVornParticle* Particle);

class TVornParticle : public TVornGameObject {
 public:
  TVornParticle(TVornParticleProc Callback, int32_t Tag, int32_t Period, int32_t Kind, int32_t X,
                int32_t Y, int32_t Speed, TVornSprite* Sprite, int32_t ExplosionSprite,
                int32_t ExpiryTime);

  int32_t Tag = 0;
  int32_t Period = 0;
  uint32_t LastCall = 0;
  TVornParticleProc Callback = nullptr;
};

// The patterns of a burst, given to EmitParticles as its Mode byte. Any other mode adds nothing.
inline constexpr uint8_t ParticleRing = 0;  // between Radius and Spread - 1 pixels from the centre
inline constexpr uint8_t ParticleCone = 1;  // Spread degrees around Direction
inline constexpr uint8_t ParticleDisc = 3;  // within Spread - 1 pixels of the centre

void EmitParticles(TVornGameWorld* World, int32_t Count, TVornParticleProc Callback, uint8_t Mode,
                   int32_t Direction, int32_t Spread, int32_t Radius, TVornSprite* Sprite, int32_t X,
                   int32_t Y, int32_t Speed, int32_t ExpiryTime, int32_t Tag, int32_t Period);

// Turns the particle by up to 10 degrees either way and aims it 80 pixels ahead.
void WanderParticle(TVornParticle* Particle);
