// The classes the engine panel works with: the world it runs each frame, the tile map it draws
// under the world, and the overlay controls on it that take mouse presses and keys. The panel
// needs only what is declared here; the world's contents, the maps and the controls' drawing
// live with their own classes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "platform/forms/Controls.h"

class TVorn2dEngine;
class TVornMap;

// The game world attached to the engine. The engine calls UpdateFrame once per frame with the
// frame's tick and shifts the world's stored times after a pause; objects read its bounds,
// camera, sprite list and moving layer.
class TVornGameWorld : public TBasaltObject {
 public:
  TVornGameWorld() = default;
  ~TVornGameWorld() override;
  // Moves, animates and draws the world; False when the frame must not be presented.
  virtual bool UpdateFrame(uint32_t Tick) = 0;
  // Moves every stored time on by Delta milliseconds (the time spent paused).
  virtual void ShiftTimes(uint32_t Delta) = 0;
  int CameraX = 0;
  int CameraY = 0;
  TVornMap* Map = nullptr;

  int32_t MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  // The shared sprites, owned; an object holds its own copy of a rotatable one.
  std::vector<std::unique_ptr<TVornSprite>> Sprites;
  // The moving layer, owned; index 0 is drawn last, on top.
  std::vector<std::unique_ptr<TVornGameObject>> Objects;
  int32_t ObjectCount() const { return static_cast<int32_t>(Objects.size()); }
  // The position of Sprite in the sprite list, -1 when it is not there.
  int32_t IndexOfSprite(const TVornSprite* Sprite) const;
};

// A tile map drawn under the world; placed on a form like any component.
class TVornMap : public TComponent {
 public:
  explicit TVornMap(TComponent* AOwner) : TComponent(AOwner) {}
  virtual void BuildMap() = 0;
  // Draws the map with its origin at (X, Y) of the back buffer.
  virtual void Draw(int X, int Y) = 0;
  TVorn2dEngine* Engine = nullptr;
  TVornGameWorld* World = nullptr;
};

// The base of the overlay controls: a picture control on the engine panel that the engine
// draws itself once it has started.
class TVornStatic : public TImage {
 public:
  explicit TVornStatic(TComponent* AOwner) : TImage(AOwner) {}
  // Builds the control's surfaces on the engine's display; called once by the engine's start.
  virtual void CreateSurfaces(TVorn2dEngine* Engine) = 0;
  bool IsVisible = true;
  TRect FBounds{};  // hit rectangle in the control's own coordinates, edges included
  TVorn2dEngine* FEngine = nullptr;
};

class TVornButton : public TVornStatic {
 public:
  explicit TVornButton(TComponent* AOwner) : TVornStatic(AOwner) {}
  TNotifyEvent OnPressed;
  bool FPressed = false;
};

// An edit box: receives the key states while it has the engine's focus.
class TVornEdit : public TVornStatic {
 public:
  explicit TVornEdit(TComponent* AOwner) : TVornStatic(AOwner) {}
  // Turns the engine's key states of this frame into typed text.
  virtual void HandleKeys() = 0;
};
