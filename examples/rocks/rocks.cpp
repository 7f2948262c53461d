// rocks: a ship that turns, thrusts and fires among drifting rocks. Shots break rocks through
// their pixel masks; a rock that hits the ship costs a life; three lives, a score line, "game
// over" with R to start again, a pause button, Escape to end. Every picture is drawn in code.
// Keys: Left/Right turn, Up thrusts, Space fires. Takes --frames N, --record/--replay FILE and
// --shot FILE (the last frame as a PNG).
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../Pictures.h"
#include "engine/Random.h"
#include "engine/Vorn2dApp.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
enum Kind { kShip = 1, kRock = 2, kShot = 3 };
enum Sprite { kShipSprite, kRockSprite, kShotSprite, kBangSprite };
constexpr double kPi = 3.14159265358979323846;

// A unit vector along a heading (0 up, 90 right), exactly, not through the engine's tables.
double AlongX(int Heading) { return std::sin(Heading * kPi / 180.0); }
double AlongY(int Heading) { return -std::cos(Heading * kPi / 180.0); }

void DrawPictures() {
  // The ship points up and fits the circle inscribed in its frame, so it turns without losing
  // its tips.
  examples::WritePicture("ship.bmp", 32, 32, [](int x, int y) {
    const double dx = std::abs(x + 0.5 - 16.0), top = 4.0, bottom = 27.0;
    const bool hull = y >= top && y <= bottom && dx <= (y - top) * 10.0 / (bottom - top);
    return hull ? (y > 23 ? clRed : clWhite) : clBlack;
  });
  examples::WritePicture("rock.bmp", 40, 40, [](int x, int y) {
    const double dx = x + 0.5 - 20.0, dy = y + 0.5 - 20.0;
    const double r = 17.0 + 2.0 * std::sin(std::atan2(dy, dx) * 5.0);
    return dx * dx + dy * dy <= r * r ? ((x / 6 + y / 6) % 2 ? clGray : clSilver) : clBlack;
  });
  examples::WriteDisc("shot.bmp", 6, clYellow);
  examples::WritePicture("bang.bmp", 96, 32, [](int x, int y) {  // three frames of a burst
    const double dx = x % 32 + 0.5 - 16.0, dy = y + 0.5 - 16.0, r = 5.0 + 5.0 * (x / 32);
    return dx * dx + dy * dy <= r * r ? (x / 32 == 2 ? clMaroon : clYellow) : clBlack;
  });
  examples::WritePicture("pause.bmp", 60, 24, [](int x, int y) {
    const bool bars = y >= 6 && y < 18 && ((x >= 24 && x < 28) || (x >= 32 && x < 36));
    return x == 0 && y == 0 ? clBlack : (bars ? clWhite : clNavy);
  });
}

class TRocksWorld : public TVornGameWorld {
 public:
  TRocksWorld(TVorn2dEngine* AEngine, TVorn2dApp& AApp)
      : TVornGameWorld(GetTickCount(), AEngine, 0, 0, kWidth, kHeight), App(AApp) {
    ExactMotion = true;  // slow rocks drift, the ship glides: positions keep their fractions
    AddSprite("ship.bmp", 1, true, 5);
    AddSprite("rock.bmp", 1, false, 10);
    AddSprite("shot.bmp", 1, false, 10);
    AddSprite("bang.bmp", 3, false, 10);
    NewGame();
  }

  bool UpdateFrame(uint32_t Now) override {
    Engine->ReadKeyboard();
    if (App.KeyDown(DIK_ESCAPE)) App.Quit();
    if (Lives == 0) {
      if (App.KeyPressed(DIK_R)) NewGame();
    } else {
      Steer(Now);
      Collide(Now);
      if (ObjectsOfKind(kRock).empty()) AddRocks(++Wave + 3);
    }
    Wrap();
    DrawScoreLine();
    return TVornGameWorld::UpdateFrame(Now);
  }

 private:
  void NewGame() {
    while (ObjectCount() > 0) DeleteObj(true, 0);
    Score = 0, Lives = 3, Wave = 1;
    PlaceShip();
    AddRocks(4);
  }

  void PlaceShip() {
    Ship = AddObj({.Kind = kShip, .X = kWidth / 2 - 16, .Y = kHeight / 2 - 16, .Sprite = kShipSprite,
                   .ExplosionSprite = kBangSprite})
               .Handle();
    SafeUntil = GetTickCount() + 2000;  // a new ship is not hit at once
  }

  // Rocks come in from the edges, drifting slowly in any direction.
  void AddRocks(int Count) {
    for (int i = 0; i < Count; ++i) {
      const int heading = Random(360);
      const double speed = 15.0 + Random(40);
      const bool side = Random(2) == 0;
      AddObj({.Kind = kRock, .X = side ? 0 : Random(kWidth), .Y = side ? Random(kHeight) : 0,
              .Sprite = kRockSprite, .ExplosionSprite = kBangSprite,
              .VelocityX = AlongX(heading) * speed, .VelocityY = AlongY(heading) * speed});
    }
  }

  void Steer(uint32_t Now) {
    TVornGameObject* ship = Find(Ship);
    if (ship == nullptr) return;
    const int index = IndexOf(ship);
    if (App.KeyDown(DIK_LEFT)) Turn(index, -5, true);
    if (App.KeyDown(DIK_RIGHT)) Turn(index, 5, true);
    const double seconds = (Now - LastTime) / 1000.0;
    if (App.KeyDown(DIK_UP)) {
      ship->VelocityX += AlongX(ship->Heading) * 300.0 * seconds;
      ship->VelocityY += AlongY(ship->Heading) * 300.0 * seconds;
    }
    // A little drag, so the ship comes to rest.
    ship->VelocityX *= 1.0 - 0.5 * seconds;
    ship->VelocityY *= 1.0 - 0.5 * seconds;
    ship->Hidden = Now < SafeUntil && (Now / 125) % 2 == 0;  // blinks while it is safe
    if (App.KeyPressed(DIK_SPACE)) {
      const double cx = ship->ExactX + 16 - 3, cy = ship->ExactY + 16 - 3;
      TVornGameObject& shot =
          AddObj({.Kind = kShot, .Sprite = kShotSprite, .ExpiryTime = static_cast<int32_t>(Now + 900),
                  .VelocityX = ship->VelocityX + AlongX(ship->Heading) * 400.0,
                  .VelocityY = ship->VelocityY + AlongY(ship->Heading) * 400.0});
      shot.SetExactPosition(cx + AlongX(ship->Heading) * 14, cy + AlongY(ship->Heading) * 14);
    }
  }

  // Shots break rocks (a big rock in two smaller drifting ones would need another picture: one
  // hit breaks it); a rock that touches the ship, when it is not safe, costs a life.
  void Collide(uint32_t Now) {
    std::vector<TVornGameObject*> gone;
    const std::vector<TVornGameObject*> rocks = ObjectsOfKind(kRock);
    for (TVornGameObject* shot : ObjectsOfKind(kShot)) {
      for (TVornGameObject* rock : rocks) {
        if (rock->Health >= 0 && shot->Collides(rock)) {
          rock->Health = -1;  // broken by this shot: no other shot takes it
          gone.push_back(rock);
          gone.push_back(shot);
          Score += 10;
          break;
        }
      }
    }
    TVornGameObject* ship = Find(Ship);
    if (ship != nullptr && Now >= SafeUntil) {
      for (TVornGameObject* rock : rocks) {
        if (rock->Health >= 0 && ship->Collides(rock)) {
          gone.push_back(ship);
          if (--Lives > 0) Respawn = true;
          break;
        }
      }
    }
    for (TVornGameObject* object : gone) {
      if (object->Kind == kShot) object->ExplosionSprite = -1;
      DeleteObj(object);
    }
    if (Respawn) {
      Respawn = false;
      PlaceShip();
    }
  }

  // The field wraps round: what leaves one edge comes back at the other.
  void Wrap() {
    for (const auto& object : Objects) {
      if (!object->ExactMotion) continue;
      double x = object->ExactX, y = object->ExactY;
      if (x < -40) x += kWidth + 40;
      if (x > kWidth) x -= kWidth + 40;
      if (y < -40) y += kHeight + 40;
      if (y > kHeight) y -= kHeight + 40;
      if (x != object->ExactX || y != object->ExactY) object->SetExactPosition(x, y);
    }
  }

  void DrawScoreLine() {
    App.Draw().DrawText(8, 8, "Score " + std::to_string(Score) + "   Lives " + std::to_string(Lives),
                        clWhite);
    if (Lives > 0) return;
    const std::string over = "GAME OVER - press R to play again";
    App.Draw().DrawText((kWidth - App.Draw().TextWidth(over)) / 2, kHeight / 2 - 8, over, clRed);
  }

  TVorn2dApp& App;
  uint64_t Ship = 0;
  uint32_t SafeUntil = 0;
  int Score = 0, Lives = 3, Wave = 1;
  bool Respawn = false;
};

// --shot FILE: where the last frame goes.
std::string ShotArgument(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--shot") return argv[i + 1];
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  DrawPictures();
  TVorn2dApp app(argc, argv, "Rocks", kWidth, kHeight);
  const std::string shot = ShotArgument(argc, argv);
  app.OnLastFrame = [shot](TVorn2dApp& a) {
    if (!shot.empty()) a.Engine().SaveScreenshot(shot);
  };
  return app.Run([](TVorn2dApp& a) {
    // The pause button stays drawn while the engine is paused; a click on it resumes.
    auto* pause = CreateComponent<TVornButton>(&a.Form());
    pause->Picture()->LoadFromFile("pause.bmp");
    pause->SetBounds(kWidth - 70, 6, 60, 24);
    pause->Transparent = true;
    pause->IsVisible = true;
    pause->OnPressed = [&a](TObject*) {
      if (a.Engine().FRunning) {
        a.Engine().Pause();
      } else {
        a.Engine().Resume();
      }
    };
    pause->SetParent(&a.Engine());
    a.MakeWorld<TRocksWorld>(a);
  });
}
