// Vorn2dApp: a ready-made program around the engine for games of their own. It makes the
// application, a form whose client area is one engine panel, starts the engine, attaches a
// world and runs the message loop, optionally for a given number of frames (--frames N). The
// classes underneath are used as they are; this only calls them in the order they need.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/InputLog.h"
#include "engine/Vorn2dEngine.h"

// A form whose whole client area (Width x Height) shows an engine panel's frames: windowed,
// filled with BkColour every frame, mouse presses passed to the engine, the display released
// on close.
class TVorn2dForm : public TForm {
 public:
  explicit TVorn2dForm(TComponent* AOwner);
  // Client area and panel of Width x Height, the form placed at (Left, Top) of the screen.
  void Layout(int Left, int Top, int Width, int Height);
  // The same, the form centred on the screen's work area (kept inside it where it fits).
  void LayoutCentred(int Width, int Height);

  TVorn2dEngine* Engine;
};

class TVorn2dApp {
 public:
  // Keeps the caption and size and reads "--frames N" (or "--frames=N"), "--record FILE" and
  // "--replay FILE" from the arguments; other arguments are left to the program. --record
  // writes every frame's keys and mouse events (and the random seed) to FILE when the run
  // ends; --replay plays them back, frame by frame at the recorded ticks, and ends after the
  // last recorded frame (run it on the headless host: KORVANE_HOST=headless). Nothing is opened yet. DefaultFrames: the frame
  // limit without --frames (0: none, run until the window closes).
  TVorn2dApp(int argc, char** argv, std::string Caption, int Width, int Height,
             int DefaultFrames = 0);
  ~TVorn2dApp();
  TVorn2dApp(const TVorn2dApp&) = delete;
  TVorn2dApp& operator=(const TVorn2dApp&) = delete;

  // Opens the window, starts the engine, attaches a plain world of the panel's size, then calls
  // Setup (load sprites, add objects and texts, or MakeWorld a world of your own class) and
  // runs frames until the window closes, Quit is called or the frame limit is reached (in frame
  // ticks, paused ones too); OnLastFrame runs after the last frame of a limited run, while the
  // frame is still shown. Returns the exit status: 0; 1 when the set-up failed, an error was
  // raised in a frame (each error is shown in the error box and written to standard error, and
  // the frames go on) or a fatal error of the object stream ended the program; 2 for a bad
  // --frames.
  int Run(const std::function<void(TVorn2dApp&)>& Setup = {});

  TVorn2dEngine& Engine();
  TVorn2dForm& Form();
  // The attached world: the plain one, or the last one MakeWorld made.
  TVornGameWorld& World();
  // Makes a world of class T as T(Engine, Args...) and attaches it in place of the current one.
  // Made inside a frame (the next level, from the world's own UpdateFrame), the world it
  // replaces finishes that frame and goes after it.
  template <class T, class... Args>
  T& MakeWorld(Args&&... args) {
    auto world = std::make_unique<T>(&Engine(), std::forward<Args>(args)...);
    T& made = *world;
    AttachWorld(std::move(world));
    return made;
  }

  // The world's sound of that file, loaded on first use (see TVornSound):
  // app.Sound("shot.wav").Play().
  TVornSound& Sound(const std::string& FileName);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // --frames N, else DefaultFrames; 0: no limit.
  int FrameLimit() const { return FFrameLimit; }
  // The engine's frames so far; the first frame is frame 1.
  int Frames() const { return FFrames; }
  // Frame ticks so far: ticks at which a frame was drawn, and those that passed while the engine
  // was paused or stopped. The frame limit counts these, so a run that pauses still ends.
  int Ticks() const { return FTicks; }

  // Ends the game: closes the window as its close box would, from anywhere (a world's
  // UpdateFrame, a button's handler, the set-up). A frame under way ends safely, unpresented;
  // Run then returns 0 unless something failed.
  void Quit();

  // A game's save and load: the map file (with its world and tiles) when the engine has a map,
  // else the world alone. False, with "<file>: <reason>" in Error, when the file cannot be
  // written or read, or is damaged; a failed load leaves the game in play as it was.
  bool SaveGame(const std::string& FileName, std::string& Error);
  bool LoadGame(const std::string& FileName, std::string& Error);

  // --- Short forms, for inside Run ---
  // The frame's text and shapes (TVornFrameDrawing).
  TVornFrameDrawing& Draw() { return Engine().FrameDrawing(); }
  // A key (DIK code) is down (as the world's last Engine->ReadKeyboard() read it) / went down
  // since the last frame.
  bool KeyDown(int Key) { return Key >= 0 && Key < 256 && Engine().FKeys[static_cast<size_t>(Key)]; }
  bool KeyPressed(int Key) { return Engine().KeyPressedSinceLastFrame(Key); }
  int MouseX() { return Engine().MouseX(); }
  int MouseY() { return Engine().MouseY(); }
  bool MousePressed(TMouseButton Button = mbLeft) {
    return Engine().MousePressedSinceLastFrame(Button);
  }
  TVornGameObject& AddObj(const TVornObjectOptions& Options) { return World().AddObj(Options); }

  // The engine's BkColour (a TColor, 0x00BBGGRR), which the start takes: set it before Run.
  TColor Background = clBlack;
  std::function<void(TVorn2dApp&)> OnLastFrame;

 private:
  void AttachWorld(std::unique_ptr<TVornGameWorld> World);
  // Takes the world off the engine without building the map again (the display may be gone).
  void DetachWorld();
  void Open();
  void Report(const std::exception& Error);
  // Recorded input: the form's mouse handlers also note what they are given; after each frame
  // the frame's input goes to the record; a replay says when its next frame is due, having
  // handed over the mouse events due by then.
  void RecordMouse();
  void RecordFrame(uint32_t TickBefore);
  bool ReplayDue();
  void Close();

  std::string FCaption;
  int FWidth;
  int FHeight;
  int FFrameLimit;
  std::string FArgumentError;
  std::string FRecordFile, FReplayFile;
  TVornInputLog FRecord, FReplay;
  std::vector<TVornMouseRecord> FPendingMouse;
  size_t FReplayFrame = 0, FReplayMouse = 0;
  bool FReplayDone = false;
  uint32_t FStartTick = 0;
  int FFrames = 0;
  int FTicks = 0;
  uint32_t FLastCountedTick = 0;
  int FFatalErrorsBefore = 0;
  bool FFrameFailed = false;
  std::unique_ptr<TApplication> FApplication;
  TVorn2dForm* FForm = nullptr;
  std::unique_ptr<TVornGameWorld> FWorld;
  // Worlds replaced during the frame under way, which may still be running their update.
  std::vector<std::unique_ptr<TVornGameWorld>> FReplacedWorlds;
};
