// TKorvaneWorld: the convoy game. A slow transport flies from a base near the left end of a
// 15000 x 3000 field to a second base; the player's ship guards it against aliens that appear
// every ten seconds near the ship. The transport's arrival wins; losing it, or the ship more
// than three times, loses.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/GameWorld.h"

class TKorvaneHud;

class TKorvaneWorld : public TVornGameWorld {
 public:
  // Object kinds.
  static constexpr int32_t KindScenery = 0;  // stars, bases, explosions
  static constexpr int32_t KindShip = 1;
  static constexpr int32_t KindTransport = 2;
  static constexpr int32_t KindRocket = 3;
  static constexpr int32_t KindSmallAlien = 4;
  static constexpr int32_t KindLargeAlien = 5;
  static constexpr int32_t KindMissile = 6;
  static constexpr int32_t KindSpark = -1;

  // Sprite indices, in the order the constructor loads them.
  static constexpr int32_t SpriteShip = 0;
  static constexpr int32_t SpriteFirstStar = 1;  // 1..5
  static constexpr int32_t SpriteBase = 6;
  static constexpr int32_t SpriteTransport = 7;
  static constexpr int32_t SpriteRocket = 8;
  static constexpr int32_t SpriteSmallAlien = 9;
  static constexpr int32_t SpriteLargeAlien = 10;
  static constexpr int32_t SpriteMissile = 11;
  static constexpr int32_t SpriteBang1 = 12;
  static constexpr int32_t SpriteBang2 = 13;
  static constexpr int32_t SpriteBang3 = 14;
  static constexpr int32_t SpriteSparkle = 15;
  static constexpr int32_t SpriteSparkle2 = 16;

  // Sound indices, in the order the constructor loads them.
  static constexpr int32_t SoundShot = 0;
  static constexpr int32_t SoundRocketHit = 1;
  static constexpr int32_t SoundAlienExplodes = 2;
  static constexpr int32_t SoundAlienArrives = 3;
  static constexpr int32_t SoundTransportHit = 4;
  static constexpr int32_t SoundShipLost = 5;
  static constexpr int32_t SoundVictory = 6;
  static constexpr int32_t SoundDefeat = 7;
  // The transport's clang at most this often while something keeps hitting it.
  static constexpr int32_t TransportHitSoundGap = 250;

  static constexpr int32_t StarCount = 1701;
  static constexpr int32_t VictoryX = 9750;

  TKorvaneWorld(uint32_t Time, TVorn2dEngine* Engine);
  ~TKorvaneWorld() override;

  bool UpdateFrame(uint32_t Now) override;
  // A pause shifts the game's own timers (the next spawn, the next shot) as it shifts the
  // world's stored times, so the game goes on after it as it stood before it.
  void ShiftTimes(uint32_t Delta) override;

  // Shows the start help over the field until the player's first key press or click; the
  // rules, and with them the game's clock and the first alien, wait for it.
  void WaitForPlayer();
  // The player clicked the game.
  void PlayerIsHere() { FPlayerHere = true; }
  // Draws the pause line over the picture last drawn, when the game pauses.
  void DrawPaused();

  // The ship and the transport while they live, else null.
  const TVornGameObject* Ship() const;
  const TVornGameObject* Transport() const;
  // Won or lost: nothing of the rules runs any more.
  bool Decided() const;

  int32_t FLastShot = 0;
  int32_t FLastSpawn = 0;
  bool FGameOver = false;
  int32_t FLastTransportSound = 0;
  bool FWaitingForPlayer = false;
  uint32_t FWaitingSince = 0;
  // What is drawn over each frame; it never changes the world.
  std::unique_ptr<TKorvaneHud> FHud;

 private:
  void ApplyControls(uint32_t Now);
  void SpawnAlien();
  void SteerAliens(uint32_t Now);
  void ExchangeDamage();
  void CountLosses(uint32_t Now);
  // Adds a rocket or missile at (X + 75, Y + 55) of its launcher and sends it off along Heading:
  // it starts 65 pixels ahead and flies 3000 pixels more unless the bounds stop it earlier.
  void Launch(int32_t Kind, int32_t SpriteIndex, int32_t X, int32_t Y, int32_t Heading,
              uint32_t Now);
  void AddMessage(const std::string& Text);
  // The sounds and music; their volume from KORVANE_VOLUME (0 to 100).
  void LoadSounds();
  // The first key press or click since the help was shown, then the rules start.
  bool PlayerHasCome();
  bool FPlayerHere = false;
};

// The game's state belonging to the main form's unit: the spare lives left and the world.
extern int32_t Lives;
extern TKorvaneWorld* GameWorld;
