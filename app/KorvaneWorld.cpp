// The convoy game's construction and its rules, applied once per frame before the world moves,
// animates and draws everything.
#include "app/KorvaneWorld.h"

#include <cstdlib>

#include "app/KorvaneHud.h"
#include "app/KorvaneMain.h"
#include "app/KorvaneTexts.h"
#include "engine/Particles.h"
#include "engine/Random.h"
#include "engine/Vorn2dEngine.h"
#include "engine/WorldArithmetic.h"
#include "platform/dinput/DInput.h"

// Runs the convoy game one frame at a time. UpdateFrame reads the keys, then leaves early while
// the start help is up or once the game is decided. Otherwise it takes the controls, the
// transport, spawning, steering, damage and losses in that order, and finishes with the base
// class's update and the HUD. These steps reach the ship and the transport by their fixed places
// in Objects, so the constructor has to add those two first, and removing either one sets
// FGameOver, which keeps the steps from running again.
int32_t Lives = 0;
TKorvaneWorld* GameWorld = nullptr;

namespace {

// The timer wraps, and the game's own stamps start at 0.
using world_arithmetic::TickDifference;

// One AddSprite call's arguments. A row's place in the table is the index the header's Sprite
// constants use: Rocket.bmp is the ninth row, so SpriteRocket is 8. Moving a row means changing
// both.
struct TSpriteFile {
  const char* FileName;
  int32_t FrameCount;
  bool Rotatable;
  int32_t AngleStep;
};

// In sprite-index order.
constexpr TSpriteFile kSpriteFiles[] = {
    {"Ship.bmp", 2, true, 5},      {"st1.bmp", 1, false, 10},      {"st2.bmp", 1, false, 10},
    {"st3.bmp", 1, false, 10},     {"st4.bmp", 1, false, 10},      {"st5.bmp", 1, false, 10},
    {"Base.bmp", 1, false, 10},    {"Trans.bmp", 1, true, 5},      {"Rocket.bmp", 1, true, 5},
    {"Alien1.bmp", 2, true, 5},    {"Alien2.bmp", 1, false, 10},   {"Missile1.bmp", 1, true, 5},
    {"Bang1.bmp", 1, false, 10},   {"Bang2.bmp", 1, false, 10},    {"Bang3.bmp", 1, false, 10},
    {"Sparkle.bmp", 1, false, 10}, {"Sparkle2.bmp", 1, false, 10},
};

// The order has to match the header's Sound constants: Victory.wav is seventh, so SoundVictory is
// 6.
constexpr const char* kSoundFiles[] = {"Shot.wav",         "RocketHit.wav", "AlienExplodes.wav",
                                       "AlienArrives.wav", "TransportHit.wav", "ShipLost.wav",
                                       "Victory.wav",      "Defeat.wav"};
constexpr const char* kMusicFile = "Music.ogg";
constexpr int32_t kMusicVolume = -900;  // quiet, under the effects

// Places in Objects, not kinds: the ship is object 0 but KindShip is 1. They hold while both craft
// live.
constexpr int32_t kShip = 0;
constexpr int32_t kTransport = 1;
constexpr TColor kMessageColour = 255;  // red

void HideLifeIcon(TVornStatic* Icon) {
  if (Icon != nullptr) Icon->IsVisible = false;
}

}  // namespace

TKorvaneWorld::TKorvaneWorld(uint32_t Time, TVorn2dEngine* AEngine)
    : TVornGameWorld(Time, AEngine, 0, 0, 15000, 3000) {
  CameraX = 1000;
  CameraY = 1100;
  FLastShot = 0;
  FGameOver = false;
  FLastSpawn = static_cast<int32_t>(GetTickCount());
  for (const TSpriteFile& file : kSpriteFiles) {
    AddSprite(file.FileName, file.FrameCount, file.Rotatable, file.AngleStep);
  }
  AddObj(true, KindShip, 1150, 1250, 30, SpriteShip, 50, SpriteBang2, 0);
  Objects[kShip]->FollowCamera = true;
  Turn(kShip, 90, true);
  AddObj(true, KindTransport, 1590, 1350, 6, SpriteTransport, 150, SpriteBang1, 0);
  Turn(kTransport, 90, false);
  for (int32_t i = 0; i < StarCount; ++i) {
    // Separate statements keep the three draws in this order.
    const int32_t x = Random(14950);
    const int32_t y = Random(2950);
    // Random(5) gives 0 to 4, so the index is 1 to 5, the five star strips.
    const int32_t sprite = SpriteFirstStar + Random(5);
    AddObj(false, KindScenery, x, y, 0, sprite, 1, -1, 0);
  }
  AddObj(false, KindScenery, 1170, 1350, 0, SpriteBase, 1000, -1, 0);
  AddObj(false, KindScenery, 10000, 1350, 0, SpriteBase, 1000, -1, 0);
  LoadSounds();
  // ShiftTimes, DrawPaused and UpdateFrame use FHud without a null check, so it has to exist
  // before they are called.
  FHud = std::make_unique<TKorvaneHud>(*this, KorvaneTexts());
}

void TKorvaneWorld::LoadSounds() {
  if (const char* volume = std::getenv("KORVANE_VOLUME")) {
    char* end = nullptr;
    const long percent = std::strtol(volume, &end, 10);
    // Accepted only when the whole text is a number: "70" sets the volume, while "70%" or an empty
    // value leaves it as it was.
    if (end != volume && *end == '\0') Engine->SetSoundVolume(static_cast<int32_t>(percent));
  }
  for (const char* file : kSoundFiles) AddSound(file);
  Engine->PlayMusic(kMusicFile, kMusicVolume);
}

// Defined here because the header only forward-declares TKorvaneHud, and unique_ptr needs the
// complete type to delete it.
TKorvaneWorld::~TKorvaneWorld() = default;

// While both live they are objects 0 and 1; once the ship is gone the transport is object 0.
const TVornGameObject* TKorvaneWorld::Ship() const {
  return ObjectCount() > kShip && Objects[kShip]->Kind == KindShip ? Objects[kShip].get() : nullptr;
}

// Looks at places 0 and 1 alone: the transport is at 1 beside a living ship and at 0 after the
// ship's removal. Once it is gone itself, those places hold other kinds and the result is null.
const TVornGameObject* TKorvaneWorld::Transport() const {
  for (int32_t i = 0; i <= kTransport && i < ObjectCount(); ++i) {
    if (Objects[static_cast<size_t>(i)]->Kind == KindTransport) {
      return Objects[static_cast<size_t>(i)].get();
    }
  }
  return nullptr;
}

// FGameOver has to be tested first. After a loss, place 1 may hold a star instead of the
// transport, and its X would mean nothing.
bool TKorvaneWorld::Decided() const {
  return FGameOver || Objects[kTransport]->X >= VictoryX;
}

void TKorvaneWorld::WaitForPlayer() {
  FWaitingForPlayer = true;
  FWaitingSince = GetTickCount();
  FPlayerHere = false;
}

bool TKorvaneWorld::PlayerHasCome() {
  return FPlayerHere || Engine->FKeysPressed.any();
}

void TKorvaneWorld::ShiftTimes(uint32_t Delta) {
  TVornGameWorld::ShiftTimes(Delta);
  FLastSpawn = world_arithmetic::TickSum(static_cast<uint32_t>(FLastSpawn), Delta);
  FLastShot = world_arithmetic::TickSum(static_cast<uint32_t>(FLastShot), Delta);
  // FLastSpawn has already moved by Delta. If this stamp stayed behind, a pause during the help
  // would also count as waiting time and delay the first alien twice.
  FWaitingSince += Delta;
  FHud->ShiftTimes(Delta);
}

void TKorvaneWorld::DrawPaused() {
  FHud->DrawPaused();
}

bool TKorvaneWorld::UpdateFrame(uint32_t Now) {
  Engine->ReadKeyboard();
  if (Engine->KeyPressedSinceLastFrame(DIK_M)) Engine->SetSoundMuted(!Engine->SoundMuted());
  if (Engine->FKeys[DIK_ESCAPE]) {
    Engine->Stop();
    if (Form1 != nullptr) Form1->Close();
    return false;
  }
  // The game that ended before this one goes with the first frame of this one.
  ForgetFinishedGame(this);
  if (FWaitingForPlayer) {
    if (!PlayerHasCome()) {
      TVornGameWorld::UpdateFrame(Now);
      FHud->DrawOverFrame(Now);
      return true;
    }
    // The first alien comes ten seconds after the player did.
    FWaitingForPlayer = false;
    // Example: with FLastSpawn and FWaitingSince both 1000 and a key at 6000, FLastSpawn becomes
    // 6000, and the first alien is due just after 16000.
    FLastSpawn = world_arithmetic::TickSum(static_cast<uint32_t>(FLastSpawn), Now - FWaitingSince);
  }
  if (Decided() && (Engine->KeyPressedSinceLastFrame(DIK_RETURN) ||
                    Engine->KeyPressedSinceLastFrame(DIK_NUMPADENTER))) {
    // A new game takes this one's place from the next frame on; this frame still shows this one.
    StartNewGame();
  }
  // Comes before the victory test below, which reads place 1 and needs the transport to be there.
  if (FGameOver) {
    TVornGameWorld::UpdateFrame(Now);
    FHud->DrawOverFrame(Now);
    return true;
  }
  if (Objects[kTransport]->X >= VictoryX) {
    // The message doubles as the mark that victory was announced, so later frames neither add it
    // again nor replay the sound.
    if (TextCount() < 1) {
      AddMessage(KorvaneTexts().Victory);
      if (SoundCount() > SoundVictory) Sounds[SoundVictory]->Play();
    }
    TVornGameWorld::UpdateFrame(Now);
    FHud->DrawOverFrame(Now);
    return true;
  }
  ApplyControls(Now);
  MoveForward(kTransport, 20);
  if (TickDifference(Now, FLastSpawn) > 10000) {
    SpawnAlien();
    FLastSpawn = static_cast<int32_t>(Now);
  }
  SteerAliens(Now);
  const int32_t transportHealth = Objects[kTransport]->Health;
  ExchangeDamage();
  const TVornGameObject& transport = *Objects[kTransport];
  // Compares health from before and after ExchangeDamage. A fatal hit is left out because
  // CountLosses plays its own sounds for it. With the gap of 250, after a clang at 1000 a hit at
  // 1200 is silent and one at 1251 sounds.
  if (transport.Health < transportHealth && transport.Health > 0 &&
      TickDifference(Now, FLastTransportSound) > TransportHitSoundGap) {
    transport.PlaySound(SoundTransportHit);
    FLastTransportSound = static_cast<int32_t>(Now);
  }
  // Has to follow the sound check, since it may delete the object that transport refers to.
  CountLosses(Now);
  TVornGameWorld::UpdateFrame(Now);
  FHud->DrawOverFrame(Now);
  return true;
}

void TKorvaneWorld::ApplyControls(uint32_t Now) {
  const auto& keys = Engine->FKeys;
  if (keys[DIK_UP]) MoveForward(kShip, 40);
  if (keys[DIK_LEFT]) Turn(kShip, -5, false);
  if (keys[DIK_RIGHT]) Turn(kShip, 5, false);
  if (keys[DIK_SPACE] && TickDifference(Now, FLastShot) > 200) {
    // Refers to the object itself, not to its slot in Objects, so it stays valid when Launch adds
    // the rocket.
    const TVornGameObject& ship = *Objects[kShip];
    Launch(KindRocket, SpriteRocket, ship.X, ship.Y, ship.Heading, Now);
    ship.PlaySound(SoundShot);
    FLastShot = static_cast<int32_t>(Now);
  }
}

void TKorvaneWorld::Launch(int32_t Kind, int32_t SpriteIndex, int32_t X, int32_t Y,
                           int32_t Heading, uint32_t Now) {
  // 75 and 55 are half of the 150 x 110 craft frame, so a shot is placed from the middle of its
  // launcher: from (1150, 1250) that gives (1225, 1305). The last argument is the time the shot
  // expires, seven seconds on.
  AddObj(true, Kind, X + 75, Y + 55, 60, SpriteIndex, 1, SpriteBang3,
         static_cast<int32_t>(Now + 7000));
  const int32_t last = ObjectCount() - 1;
  Turn(last, Heading, false);  // a new object faces 0, so it now faces like its launcher
  // Needs the heading set just above. The jump then puts the shot at this point at once, clear of
  // its launcher, before the long flight is ordered.
  MoveForward(last, 65);
  JumpToDestination(last);
  MoveForward(last, 3000);
}

void TKorvaneWorld::SpawnAlien() {
  // The offsets are 450 to 699 across and 300 to 449 down, each flipped to the other side half the
  // time, so an alien does not appear on top of the ship.
  int32_t dx = 450 + Random(250);
  if (RandomReal() < 0.5) dx = -dx;
  int32_t dy = 300 + Random(150);
  if (RandomReal() < 0.5) dy = -dy;
  const TVornGameObject& ship = *Objects[kShip];
  if (RandomReal() < 0.7) {
    AddObj(true, KindSmallAlien, ship.X + dx, ship.Y + dy, 20, SpriteSmallAlien, 10, -1, 0);
  } else {
    AddObj(true, KindLargeAlien, ship.X + dx, ship.Y + dy, 15, SpriteLargeAlien, 25, -1, 0);
  }
  Objects.back()->PlaySound(SoundAlienArrives);
}

void TKorvaneWorld::SteerAliens(uint32_t Now) {
  // Only the objects present when the pass starts: missiles fired here are not steered.
  const int32_t count = ObjectCount();
  for (int32_t i = 0; i < count; ++i) {
    TVornGameObject& alien = *Objects[static_cast<size_t>(i)];
    if (alien.Kind != KindSmallAlien && alien.Kind != KindLargeAlien) continue;
    // Both places are read unchecked, which holds because UpdateFrame does not get here after a
    // loss.
    const int32_t toShip = alien.DistanceTo(Objects[kShip].get());
    const int32_t toTransport = alien.DistanceTo(Objects[kTransport].get());
    // Doubling the transport's distance makes aliens prefer the ship unless the transport is much
    // nearer; the random parts blur the limit and are drawn anew each frame. With the transport at
    // 200 and the ship at 600, a is 400 to 549 and b is 600 to 799, so the transport is chosen.
    // With the transport at 500, a is at least 1000 and the ship is chosen.
    const int32_t a = Random(150) + 2 * toTransport;
    const int32_t b = Random(200) + toShip;
    const int32_t target = a <= b ? kTransport : kShip;
    TurnTowards(i, target);
    alien.MoveForward(40);
    const int32_t toTarget = target == kTransport ? toTransport : toShip;
    if (TickDifference(Now, alien.FireTime) > 650 && toTarget < 600) {
      alien.FireTime = static_cast<int32_t>(Now);
      EmitParticles(this, 140, WanderParticle, ParticleCone, alien.Heading, 50, 120,
                    Sprites[SpriteSparkle2].get(), alien.X, alien.Y, 50,
                    static_cast<int32_t>(Now + 1500), 0, 50);
      Launch(KindMissile, SpriteMissile, alien.X, alien.Y, alien.Heading, Now);
    }
  }
}

// Pairs are tested from the side of the aliens and missiles, so none is handled twice. Rockets do
// not hurt the ship or transport, and missiles do not hurt aliens. Removing what reached zero
// health is left to CountLosses.
void TKorvaneWorld::ExchangeDamage() {
  const int32_t count = ObjectCount();
  for (int32_t i = 0; i < count; ++i) {
    TVornGameObject& object = *Objects[static_cast<size_t>(i)];
    if (object.Kind == KindSmallAlien || object.Kind == KindLargeAlien) {
      object.HitKind(KindRocket, 5, 5);
      object.HitKind(KindShip, 25, 25);
      object.HitKind(KindTransport, 25, 25);
    } else if (object.Kind == KindMissile) {
      object.HitKind(KindRocket, 5, 5);
      object.HitKind(KindShip, 5, 5);
      object.HitKind(KindTransport, 5, 5);
    }
  }
}

// The index advances only past an object that stays. After DeleteObj the next object has moved
// into place i, so the same index is looked at again. Sounds and sparks come before the deletion
// because they still use the object.
void TKorvaneWorld::CountLosses(uint32_t Now) {
  int32_t i = 0;
  while (i < ObjectCount()) {
    TVornGameObject& object = *Objects[static_cast<size_t>(i)];
    if (object.Health > 0) {
      ++i;
      continue;
    }
    switch (object.Kind) {
      case KindTransport:
        FGameOver = true;
        AddMessage(KorvaneTexts().TransportLost);
        object.PlaySound(SoundAlienExplodes);
        if (SoundCount() > SoundDefeat) Sounds[SoundDefeat]->Play();
        DeleteObj(true, i);
        break;
      case KindShip:
        --Lives;
        object.PlaySound(SoundShipLost);
        // Counting down from 3, the first three losses leave 2, 1 and 0 and hide icons 3, 2 and 1;
        // the fourth gives -1 and ends the game.
        if (Lives < 0) {
          FGameOver = true;
          AddMessage(KorvaneTexts().ShipLost);
          if (SoundCount() > SoundDefeat) Sounds[SoundDefeat]->Play();
          DeleteObj(true, i);
        } else {
          // The same object goes on with the health it was created with, so the ship keeps its
          // position and its place 0 in Objects.
          object.Health = 50;
          TForm1* form = Form1;
          if (form != nullptr) {
            HideLifeIcon(Lives == 2 ? form->VornStatic3
                         : Lives == 1 ? form->VornStatic2
                                      : form->VornStatic1);
          }
          ++i;
        }
        break;
      case KindSmallAlien:
      case KindLargeAlien:
        EmitParticles(this, 500, WanderParticle, ParticleRing, 0, 40, 10,
                      Sprites[SpriteSparkle].get(), object.X, object.Y, 40,
                      static_cast<int32_t>(Now + 1000), 0, 50);
        object.PlaySound(SoundAlienExplodes);
        DeleteObj(true, i);
        break;
      default:  // rockets and missiles; sparks are never damaged and leave only by expiry
        if (object.Kind == KindRocket) object.PlaySound(SoundRocketHit);
        DeleteObj(true, i);
        break;
    }
  }
}

void TKorvaneWorld::AddMessage(const std::string& Text) {
  // Starts 200 pixels left of the middle, so a picture 1000 wide has the text begin at 300.
  AddText(Text, kMessageColour, Engine->Width() / 2 - 200, 200);
}
