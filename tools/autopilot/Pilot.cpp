// The pilot's choices. Objects are placed by their sprite's top-left corner; the pilot aims
// between centres. Rockets leave the ship at (X + 75, Y + 55), the middle of a 150 x 110 frame.
#include "tools/autopilot/Pilot.h"

#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Sprite.h"

namespace autopilot {
namespace {

struct Centre {
  double x = 0, y = 0;
};

Centre CentreOf(const TVornGameObject& Object) {
  const TVornSprite* sprite = Object.Sprite;
  const double w = sprite != nullptr ? sprite->FFrameWidth : 0;
  const double h = sprite != nullptr ? sprite->FHeight : 0;
  return {Object.X + w / 2, Object.Y + h / 2};
}

double Distance(Centre A, Centre B) { return std::hypot(B.x - A.x, B.y - A.y); }

// How close the transport is to being rammed or shot by Alien; lower is worse. Aliens near
// the ship count too, since they ram it.
double Danger(const TVornGameObject& Alien, Centre Ship, Centre Transport) {
  const Centre at = CentreOf(Alien);
  return std::min(Distance(at, Transport), 1.3 * Distance(at, Ship));
}

// Turns toward Heading, holding Up while the goal is farther than StandOff.
KeyState Steer(const TVornGameObject& Ship, Centre From, Centre Goal, double StandOff) {
  KeyState keys = 0;
  const int32_t turn = TurnNeeded(Ship.Heading, HeadingTowards(From.x, From.y, Goal.x, Goal.y));
  if (turn > 2) keys |= KeyRight;
  if (turn < -2) keys |= KeyLeft;
  if (Distance(From, Goal) > StandOff && std::abs(turn) < 60) keys |= KeyUp;
  return keys;
}

}  // namespace

int32_t HeadingTowards(double FromX, double FromY, double ToX, double ToY) {
  // Heading 0 points up (negative Y) and 90 to the right.
  const double degrees = std::atan2(ToX - FromX, FromY - ToY) * 180.0 / M_PI;
  const auto whole = static_cast<int32_t>(std::lround(degrees));
  return ((whole % 360) + 360) % 360;
}

int32_t TurnNeeded(int32_t Current, int32_t Target) {
  int32_t turn = (Target - Current) % 360;
  if (turn < -180) turn += 360;
  if (turn >= 180) turn -= 360;
  return turn;
}

KeyState ChooseKeys(const TKorvaneWorld& World) {
  const TVornGameObject& ship = *World.Objects[0];
  const TVornGameObject& transport = *World.Objects[1];
  const Centre shipAt = CentreOf(ship);
  const Centre transportAt = CentreOf(transport);

  const TVornGameObject* target = nullptr;
  double worst = std::numeric_limits<double>::max();
  for (const auto& object : World.Objects) {
    if (object->Kind != TKorvaneWorld::KindSmallAlien &&
        object->Kind != TKorvaneWorld::KindLargeAlien) {
      continue;
    }
    const double danger = Danger(*object, shipAt, transportAt);
    if (danger < worst) {
      worst = danger;
      target = object.get();
    }
  }

  if (target == nullptr) {
    // Keep station above and a little ahead of the transport, out of its way.
    const Centre station{transportAt.x + 120, transportAt.y - 220};
    return Steer(ship, shipAt, station, 120);
  }
  const Centre aim = CentreOf(*target);
  // Close in to rocket range but not so close that the alien rams the ship.
  KeyState keys = Steer(ship, shipAt, aim, 380);
  const int32_t turn =
      TurnNeeded(ship.Heading, HeadingTowards(shipAt.x, shipAt.y, aim.x, aim.y));
  if (std::abs(turn) <= 10 && Distance(shipAt, aim) < 1400) keys |= KeySpace;
  return keys;
}

}  // namespace autopilot
