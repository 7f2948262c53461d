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

// Mode 0: a ring between Radius and Spread - 1 pixels; 1: a cone of Spread degrees around
// Direction; 3: a disc of radius Spread - 1. Any other mode adds nothing.
void EmitParticles(TVornGameWorld* World, int32_t Count, TVornParticleProc Callback, uint8_t Mode,
                   int32_t Direction, int32_t Spread, int32_t Radius, TVornSprite* Sprite, int32_t X,
                   int32_t Y, int32_t Speed, int32_t ExpiryTime, int32_t Tag, int32_t Period);

// Turns the particle by up to 10 degrees either way and aims it 80 pixels ahead.
void WanderParticle(TVornParticle* Particle);
