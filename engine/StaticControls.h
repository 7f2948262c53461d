// Overlay pictures and buttons: image controls on the engine panel that, once the engine has
// started, copy their picture into a surface and are blitted by the world every frame instead of
// being painted by the form framework. A button adds a press event and a held-down picture.
#pragma once

#include <memory>
#include <string>

#include "display/VornDisplay.h"
#include "platform/forms/Controls.h"

class TVorn2dEngine;

// The base of the overlay controls. Design time: an ordinary image control (Picture, AutoSize,
// the image control's own Transparent flag). At engine start it hides itself from the framework,
// sizes itself to its picture and builds its surface.
class TVornStatic : public TImage {
 public:
  explicit TVornStatic(TComponent* AOwner) : TImage(AOwner) {}

  // Builds the control's surfaces on the engine's display; called once by the engine's start.
  virtual void CreateSurfaces(TVorn2dEngine* Engine);
  // Draws the control onto the back buffer; the world calls it each frame while IsVisible.
  virtual void Draw();

  // --- Published properties (Transparent is the image control's) ---
  // None declares a default: a control made in code starts with all of them 0 or False, and the
  // form sets what it needs.
  // Drawn by the world and hit by the mouse only while True.
  bool IsVisible = false;
  // The colour key; when Transparent, replaced at surface creation by the picture's top-left
  // colour.
  TColor TransColor = 0;

  // Control-relative (0, 0, Width - 1, Height - 1): the source rectangle when drawing (right and
  // bottom exclusive, so the last column and row stay undrawn) and the mouse's hit rectangle
  // (edges included).
  TRect FBounds{};
  TVorn2dEngine* FEngine = nullptr;
  // The picture's surface; for a text label, its background block.
  std::unique_ptr<TSurface> FSurface;

 protected:
  // "the button Name at (Left, Top)" (or "picture", without a name when it has none): how a
  // misuse names the control.
  std::string DescribeControl() const;
  // Blits Source of Surface at (X, Y) of the back buffer; a failing blit, or a control that
  // never built its surfaces, is the engine error "Blt".
  // X and Y in 64 bits, so that a place beyond the 32-bit range (a control near its end plus a
  // pen position) is off the panel rather than wrapped round onto it.
  void BltAt(int64_t X, int64_t Y, TSurface* Surface, const TRect& Source);
};

class TVornButton : public TVornStatic {
 public:
  explicit TVornButton(TComponent* AOwner) : TVornStatic(AOwner) {}

  void CreateSurfaces(TVorn2dEngine* Engine) override;
  void Draw() override;

  // --- Published properties ---
  // Bitmap of the held-down picture, stretched to the button's size.
  std::string Alternate;
  bool HasAlternate = false;
  // Called with the engine as sender when a left press lands on the button.
  TNotifyEvent OnPressed;

  std::unique_ptr<TSurface> FAltSurface;
  // The left button went down on this button and has not been released.
  bool FPressed = false;
};
