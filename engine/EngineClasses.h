// The classes the engine panel works with besides the world: the tile map it draws under the
// world, and the overlay controls on it that are drawn each frame and take mouse presses and
// keys.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/GameWorld.h"
#include "platform/forms/Controls.h"

class TVorn2dEngine;
class TVornMap;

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
  // Draws the control onto the back buffer; the world calls it each frame while IsVisible.
  virtual void Draw() = 0;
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
