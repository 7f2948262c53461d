// Particle bursts and the wandering procedure.
#include "engine/Particles.h"

#include "engine/GameWorld.h"
#include "engine/Random.h"
#include "engine/Tables.h"
#include "engine/Vorn2dEngine.h"
#include "engine/WorldArithmetic.h"

namespace {

using world_arithmetic::Round;
using world_arithmetic::Saturated;

// Creates bursts of particles around a point and gives particles a wandering motion. For each
// particle EmitParticles picks a random angle and distance by the mode, turns them into a position
// through Table, appends the particle to the world's moving layer and sends it off. WanderParticle
// has the signature of a particle callback, so it can be passed as one. Angles are whole degrees
// and must lie in 0 .. 360 when they reach Table, which does not check them.
double Table(const std::array<float, kTrigTableSize>& table, int32_t angle) {
  return static_cast<double>(table[static_cast<size_t>(angle)]);
}

}  // namespace

TVornParticle::TVornParticle(TVornParticleProc ACallback, int32_t ATag, int32_t APeriod,
                             int32_t AKind, int32_t AX, int32_t AY, int32_t ASpeed,
                             TVornSprite* ASprite, int32_t AExplosionSprite, int32_t AExpiryTime)
    : TVornGameObject(AKind, AX, AY, ASpeed, ASprite, AExplosionSprite, AExpiryTime),
      Tag(ATag),
      Period(APeriod),
      LastCall(GetTickCount()),
      Callback(ACallback) {
  FIsParticle = true;
  Health = 10;
}

void EmitParticles(TVornGameWorld* World, int32_t Count, TVornParticleProc Callback, uint8_t Mode,
                   int32_t Direction, int32_t Spread, int32_t Radius, TVornSprite* Sprite, int32_t X,
                   int32_t Y, int32_t Speed, int32_t ExpiryTime, int32_t Tag, int32_t Period) {
  if (Count <= 0 || (Mode != ParticleRing && Mode != ParticleCone && Mode != ParticleDisc)) return;
  // In 64 bits, held at the ends of the range: extreme arguments must not wrap round, and
  // in-range ones give the same numbers (and draw the same random values) as before.
  const auto at = [](int32_t centre, int64_t r, double along) {
    return Saturated(int64_t{centre} + Round(static_cast<double>(r) * along));
  };
  for (int32_t i = 0; i < Count; ++i) {
    int32_t a = 0, px = X, py = Y;
    if (Mode == ParticleRing) {
      a = Random(360);
      // Radius 10 and Spread 30 give 10 + 0 .. 19, so distances 10 .. 29. With Spread not above
      // Radius, Random returns 0 and the particles lie exactly at Radius.
      const int64_t r = int64_t{Radius} + Random(Saturated(int64_t{Spread} - Radius));
      px = at(X, r, Table(CosTable, a));
      py = at(Y, r, Table(SinTable, a));
    } else if (Mode == ParticleCone) {
      // Direction 350 and Spread 40 give 330 .. 369, and 369 becomes 9 below. An angle of exactly
      // 360 is kept.
      int64_t angle = int64_t{Direction} + Random(Spread) - Spread / 2;
      if (angle < 0) angle += 360;
      if (angle > 360) angle -= 360;
      // Outside 0 .. 360 only when the caller broke the direction and spread limits: no table
      // entry exists for such an angle.
      if (angle < 0 || angle > 360) continue;
      a = static_cast<int32_t>(angle);
      // From half of Radius outward: Radius 20 gives distances 10 .. 29.
      const int64_t r = int64_t{Random(Radius)} + Radius / 2;
      px = at(X, r, Table(SinTable, a));
      py = at(Y, r, Table(CosTable, a));
    } else {  // ParticleDisc
      a = Random(360);
      const int32_t r = Random(Spread);
      px = at(X, r, Table(CosTable, a));
      py = at(Y, r, Table(SinTable, a));
    }
    auto particle =
        std::make_unique<TVornParticle>(Callback, Tag, Period, -1, px, py, Speed, Sprite, -1,
                                        ExpiryTime);
    particle->Heading = a;
    particle->World = World;
    World->Objects.push_back(std::move(particle));
    // MoveForward takes a layer index, so the particle must already be in the layer; the last
    // index is the one just pushed.
    World->MoveForward(World->ObjectCount() - 1, 40);
  }
}

void WanderParticle(TVornParticle* Particle) {
  // A turn of -10 .. 10 degrees. One correction is enough while the heading starts within 0 ..
  // 360: 355 + 10 becomes 5.
  int32_t heading = Particle->Heading + Random(21) - 10;
  if (heading < 0) heading += 360;
  if (heading > 360) heading -= 360;
  Particle->Heading = heading;
  Particle->MoveForward(80);
}
