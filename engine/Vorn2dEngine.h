// Vorn2dEngine: the engine panel. Placed on a form, it creates the display over its rectangle,
// runs one frame per tick change from the application's idle event, reads the keyboard, passes
// mouse presses to the overlay controls, and turns failing display results into the logged
// engine error.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "display/VornDisplay.h"
#include "engine/EngineClasses.h"
#include "engine/Fonts.h"
#include "engine/FrameDrawing.h"
#include "platform/dinput/DInput.h"
#include "platform/forms/Forms.h"
#include "sound/VornSound.h"

class TVornMusic;

class TVorn2dEngine : public TPanel {
 public:
  explicit TVorn2dEngine(TComponent* AOwner);
  ~TVorn2dEngine() override;

  // --- Published properties (design-time values) ---
  bool ColouredBack = false;
  TColor BkColour = 0;
  std::string FName;  // background bitmap, used only when ColouredBack is False
  bool ShowFPS = false;
  bool Windowed = false;
  TVornMap* Map() const { return FMap; }
  void SetMap(TVornMap* Value);

  // --- Class-level routines ---
  // Appends "Operation: description" to Debug.txt and raises it as an exception.
  [[noreturn]] static void RaiseDDError(HRESULT Error, const std::string& Operation);
  // The same path for a call made out of order or with what it cannot use: appends
  // "Call: Rule" to Debug.txt and raises it.
  [[noreturn]] static void RaiseUsageError(const std::string& Call, const std::string& Rule);
  // The DirectSound failure of Operation on the same path: "Operation: description".
  [[noreturn]] static void RaiseDSError(HRESULT Error, const std::string& Operation);
  // Creates Debug.txt anew with its two opening lines.
  static void StartLog();
  static uint32_t SwapRedBlue(uint32_t Colour);

  // --- Operations ---
  void Start(TForm* Form);
  void SetWorld(TVornGameWorld* World);
  void ReleaseDisplay();
  void Pause();
  void Resume();
  void Stop();
  void AppIdle(TObject* Sender, bool& Done);
  HRESULT ProcessNextFrame();
  HRESULT DrawFrame();
  HRESULT RestoreSurfaces();
  void UpdateBounds();

  // --- Input ---
  HRESULT InitKeyboard();
  HRESULT ReadKeyboard();
  // True when Key (a DIK code) went down since the previous frame's world update, however
  // briefly: read from the keyboard's buffered data before each world update. False while an
  // edit box has the focus, as for FKeys.
  bool KeyPressedSinceLastFrame(int Key) const;
  // --- The mouse at any time (beside the press handling of overlay controls) ---
  // Where the mouse is over the panel, in panel coordinates, as of the last move, press or
  // release the form passed on; (0, 0) until the first.
  int MouseX() const { return FMousePosX; }
  int MouseY() const { return FMousePosY; }
  // True when the mouse is over the panel.
  bool MouseOverPanel() const { return FMouseOverPanel; }
  bool MouseButtonDown(TMouseButton Button) const;
  // True when Button went down (or came up) over the panel since the previous frame's world
  // update, however briefly.
  bool MousePressedSinceLastFrame(TMouseButton Button) const;
  bool MouseReleasedSinceLastFrame(TMouseButton Button) const;
  // The form passes its mouse moves here (TVorn2dForm does).
  void MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);

  // --- Typed text (beside the edit box's sampling of the key states) ---
  // The characters typed since the previous frame's world update, in order, in the Latin layout
  // or (Russian) the Russian one, as Windows-1251 bytes: every press counts, however short.
  // Empty while an edit box has the focus: the typing is the edit box's.
  std::string TypedText(bool Russian = false) const;
  // Every key press since the previous frame's world update, in order: its DIK code and whether
  // Shift was held. Empty while nothing was pressed.
  struct TKeyPress {
    uint8_t Key = 0;
    bool Shift = false;
  };
  const std::vector<TKeyPress>& KeyPressesSinceLastFrame() const { return FKeyPressQueue; }
  // --- Recorded input ---
  // A key going down or up, by DIK code.
  struct TKeyTransition {
    uint8_t Key = 0;
    bool Down = false;
  };
  // The transitions the last frame took from the keyboard's buffer, in order; a recorder reads
  // them once after each frame (they are cleared on reading).
  std::vector<TKeyTransition> TakeFrameKeyTransitions();
  // Replaying: from now on the keyboard is the recording. Transitions given here are what the
  // next frame takes in place of the keyboard's buffer, and the key states ReadKeyboard reads
  // follow them.
  void ReplayKeyTransitions(const std::vector<TKeyTransition>& Transitions);
  bool Replaying() const { return FReplaying; }

  // The character a key press types in a layout (0 for none): the edit box's layout tables.
  static uint8_t CharOfKey(uint8_t Key, bool Shift, bool Russian);

  // The form passes its presses here; the panel's own control handlers stay visible beside them.
  using TPanel::MouseDown;
  using TPanel::MouseUp;
  void MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

  // --- Glyph fonts ---
  // One strip per registered font, in slot order; called once by Start.
  void BuildFonts();
  // Renders glyphs 32..255 of Font into a new colour-keyed strip and records their places.
  void BuildFontStrip(TFont* Font, std::unique_ptr<TSurface>& Surface, TFontPos& Widths,
                      TFontPos& Positions, int32_t& Height);

  // --- Sound ---
  // Writes "FileName: sound file not found, playing nothing" to Debug.txt, once per name.
  void ReportMissingSound(const std::string& FileName);
  // Every sound and the music at SoundVolume per cent (0 to 100), or silenced while muted.
  void SetSoundVolume(int32_t Percent);
  int32_t SoundVolume() const { return FSoundVolume; }
  void SetSoundMuted(bool Muted);
  bool SoundMuted() const { return FSoundMuted; }
  // The attenuation SoundVolume adds to every play, in hundredths of a decibel.
  int32_t SoundAttenuation() const;
  // One Ogg Vorbis file round and round at Volume (hundredths of a decibel), in place of the
  // music playing; the engine keeps it going every frame.
  void PlayMusic(const std::string& FileName, int32_t Volume = 0);
  void StopMusic();
  TVornMusic* Music() const { return FMusic.get(); }

  // --- Text and shapes of one frame ---
  // Drawn over the world and its controls just before the frame is presented, then forgotten.
  TVornFrameDrawing& FrameDrawing();

  // --- Pictures of the running engine ---
  // Writes the frame last presented, at the panel's size, as a PNG file; on any host.
  void SaveScreenshot(const std::string& FileName);

  // Colour depth of the full-screen display: one the bitmap rotators handle.
  static constexpr int kFullScreenBitsPerPixel = 32;

  // --- Fields, read directly by the other classes of the engine ---
  TForm* FForm = nullptr;
  HWND FWindowHandle = nullptr;
  uint32_t FLastTick = 0;
  std::unique_ptr<TSurface> FBackSurface;
  int FScreenX = 0;
  int FScreenY = 0;
  int FFrameCount = 0;
  uint32_t FFpsStart = 0;
  std::string FCaption;
  uint32_t FPauseTick = 0;
  ComPtr<IDirectInput8A> FDirectInput;
  ComPtr<IDirectInputDevice8A> FKeyboard;
  TVornMap* FMap = nullptr;
  TVornGameWorld* FWorld = nullptr;
  bool FRunning = false;
  uint32_t FFillColour = 0;
  std::unique_ptr<TDisplay> FDisplay;
  // Opened by Start; without an audio device it stays closed and every sound is silent.
  std::unique_ptr<TSoundDevice> FSound;
  std::unique_ptr<TVornMusic> FMusic;
  int32_t FSoundVolume = 100;
  bool FSoundMuted = false;
  std::set<std::string> FMissingSounds;
  std::array<bool, 256> FKeys{};
  int FMouseX = 0;
  int FMouseY = 0;
  bool FLeftDown = false;
  bool FRightDown = false;
  bool FMiddleDown = false;
  TVornEdit* FFocusedEdit = nullptr;
  // Glyph strips by font slot, as many as there were slots when the engine started.
  std::vector<std::unique_ptr<TSurface>> FFontSurfaces;
  std::vector<TFontPos> FFontWidths;
  std::vector<TFontPos> FFontPositions;
  TFontPos FFontHeights;
  // Keys that went down since the previous world update, by DIK code.
  std::bitset<256> FKeysPressed;
  std::vector<TKeyPress> FKeyPressQueue;
  bool FShiftHeld = false;  // as the buffered presses and releases left it
  std::vector<TKeyTransition> FFrameTransitions;
  bool FReplaying = false;
  std::vector<TKeyTransition> FReplayPending;
  std::bitset<256> FReplayKeys;
  // The mouse at any time: position, buttons held, and the presses and releases taken into
  // this frame (by button: left, right, middle) and those pending for the next.
  int FMousePosX = 0, FMousePosY = 0;
  bool FMouseOverPanel = false;
  std::bitset<3> FMouseHeld, FMousePressed, FMouseReleased, FMousePressPending,
      FMouseReleasePending;
  // Start went through to its end: overlay controls placed on the panel later get their
  // surfaces before the next frame draws them.
  bool FStartDone = false;
  // A frame is being drawn: a release asked for meanwhile (the form closed from the world's
  // update, say) waits until the frame has ended, so nothing in it draws on a freed display.
  bool FInFrame = false;
  std::unique_ptr<TVornFrameDrawing> FFrameDrawing;
  bool FReleasePending = false;

 private:
  // DrawFrame's steps on a display that stays for the whole frame.
  HRESULT DrawFrameOnDisplay();
  // Ends the frame; true when a release asked for during it has now been done.
  bool EndFrame();
  // The mouse's place in panel coordinates, from the form's client coordinates.
  void TrackMouse(int X, int Y);
  // The panel's child now at Control's address, or null. A control made since may stand where
  // a freed one was, so a caller asks what it finds for its class again before trusting it.
  TControl* OnPanel(const TControl* Control) const;
  // The focused edit box is forgotten once no edit box stands at its address on the panel (a
  // game took it off, or freed it, perhaps making another control there).
  void ForgetFocusOffThePanel();
  // Before each world update: the mouse's pending presses and releases become this frame's.
  void TakeMousePresses();
  // At resume: the presses buffered during the pause are dropped.
  void DropInputTakenWhilePaused();
  // One transition taken into the frame: presses, the typed-key queue, Shift, the record.
  void TakeTransition(uint8_t Key, bool Down);
  // Before each world update: the keyboard's buffered presses into FKeysPressed.
  void TakeKeyPresses();
  // Before each world update: surfaces for overlay controls placed after Start.
  void BuildLateControls();
};

bool PointInRect(int X, int Y, const TRect& Rect);
