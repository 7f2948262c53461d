// TKorvaneHud: what the player is shown about the game beside the world itself, drawn over each
// frame after the world has drawn it: a flash on the ship or transport when hit, the transport's
// health and its way to the far base in the top row, a life icon blinking as it goes, markers at
// the field's edge toward the transport and the aliens off screen, the start help, the line
// under an outcome, and the pause line. It only reads the world: the world's objects, texts and
// random numbers are never touched, so the rules and a recorded game stay exactly as they were.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/KorvaneTexts.h"
#include "display/VornDisplay.h"
#include "engine/TextSurface.h"
#include "platform/gdi/Gdi.h"

class TKorvaneWorld;
class TVorn2dEngine;
class TVornStatic;

class TKorvaneHud {
 public:
  TKorvaneHud(TKorvaneWorld& World, const TKorvaneTexts& Texts);
  ~TKorvaneHud();
  TKorvaneHud(const TKorvaneHud&) = delete;
  TKorvaneHud& operator=(const TKorvaneHud&) = delete;

  // After the world's update of a frame at tick Now: notes hits and lost lives, and draws.
  void DrawOverFrame(uint32_t Now);
  // Over the picture last drawn, when the game pauses.
  void DrawPaused();
  // A pause moves the flashes and blinks on with the world's times.
  void ShiftTimes(uint32_t Delta);

  // How long a hit flashes and a lost life's icon blinks, in milliseconds.
  static constexpr uint32_t kFlashTime = 240;
  static constexpr uint32_t kBlinkTime = 1200;

  // What was seen, for the tests: the last tick a hit on the ship or transport was noted, the
  // markers of the last frame (kind, screen x, y of the marker's tip).
  struct TMarker {
    int32_t Kind = 0;
    int32_t X = 0;
    int32_t Y = 0;
  };
  uint32_t FShipHitAt = 0;
  uint32_t FTransportHitAt = 0;
  bool FShipHit = false;
  bool FTransportHit = false;
  std::vector<TMarker> FMarkers;
  TVornStatic* FBlinkingIcon = nullptr;
  uint32_t FBlinkStart = 0;

 private:
  using TOwnedFont = gdi::Owned<std::remove_pointer_t<HFONT>>;

  void Prepare();
  void NoteHits(uint32_t Now);
  void DrawFlashes(uint32_t Now);
  void DrawTransportRow();
  void DrawMarkers();
  void DrawBlinkingIcon(uint32_t Now);
  void DrawGoOn();
  void DrawHelp();
  void DrawOutlinedBox(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
  // A text kept for as long as it says the same, drawn at (X, Y).
  void DrawText(std::unique_ptr<TVornTextSurface>& Slot, const std::string& Text, HFONT Font,
                TColor Colour, int32_t X, int32_t Y);
  // A solid rectangle of the back buffer, clipped to the panel.
  void Fill(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, TColor Colour);
  // An arrow head with its tip at (X, Y), pointing along (Dx, Dy).
  void FillArrow(int32_t X, int32_t Y, double Dx, double Dy, TColor Colour);
  int32_t Width() const;
  int32_t Height() const;

  TKorvaneWorld& FWorld;
  TVorn2dEngine* FEngine;
  const TKorvaneTexts& FTexts;
  bool FPrepared = false;
  // Raw pixel values come from a surface in the display's format, once per colour.
  std::unique_ptr<TSurface> FPixelProbe;
  std::map<TColor, uint32_t> FPixelValues;
  std::unique_ptr<TSurface> FTransportIcon;
  TOwnedFont FLargeFont;
  TOwnedFont FMediumFont;
  TOwnedFont FSmallFont;
  int32_t FShipHealth = 0;
  int32_t FTransportHealth = 0;
  int32_t FLives = 0;
  std::unique_ptr<TVornTextSurface> FGoOnText;
  std::vector<std::unique_ptr<TVornTextSurface>> FHelpTexts;
  std::unique_ptr<TVornTextSurface> FHelpStartText;
  std::unique_ptr<TVornTextSurface> FPausedText;
  std::unique_ptr<TVornTextSurface> FPausedHowText;
  std::unique_ptr<TVornTextSurface> FDistanceText;
  // Texts that could not be rendered (a missing font): their error was raised once, and they
  // are not tried again every frame.
  std::set<std::string> FFailedTexts;
};
