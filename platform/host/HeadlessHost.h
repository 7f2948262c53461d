// The headless host: windows are pictures in memory, the clock is virtual and moves only when
// the caller steps it or the program waits, input is scripted and message boxes are recorded.
// Tests, benchmarks and the autopilot demo run on it; with a fixed script a run is repeatable.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/host/Host.h"
#include "platform/host/HostAudio.h"
#include "platform/host/Png.h"

namespace host {

class HeadlessHost : public Host {
 public:
  struct WindowState {
    std::string caption;  // UTF-8
    int x = 0, y = 0;     // client area's screen position
    int width = 0, height = 0;
    bool visible = false;
    bool fullScreen = false;
    int fullWidth = 0, fullHeight = 0;
    // The window's picture, 0x00RRGGBB, top-down, rows pictureWidth apart. It is the memory
    // NativePicture hands out, so it holds what was drawn without a copy per frame; the screen
    // and screenshots show it once it has been presented.
    std::vector<uint32_t> picture;
    int pictureWidth = 0, pictureHeight = 0;
    int presentCount = 0;
    // The icon last given, packed, with its transparent colour.
    std::vector<uint32_t> icon;
    int iconWidth = 0, iconHeight = 0;
    uint32_t iconTransparent = 0;
  };
  struct MessageBoxRecord {
    int window = 0;
    std::string caption;
    std::string text;
    unsigned type = 0;
  };

  explicit HeadlessHost(int screenWidth = 1024, int screenHeight = 768);
  ~HeadlessHost() override;

  // --- Host -----------------------------------------------------------------------------------
  uint64_t NowMicros() override;
  // Runs the scheduled actions that fall due up to untilMicros, in time order, moving the clock
  // to each; returns as soon as an event is pending, else leaves the clock at untilMicros.
  // A wait with nothing pending and nothing scheduled that would never end (untilMicros ==
  // UINT64_MAX) queues a Quit event instead of hanging.
  void WaitUntil(uint64_t untilMicros) override;
  bool PollEvent(HostEvent& event) override;
  bool KeyDown(int hostKey) const override;
  HostRect ScreenRect() const override;
  HostRect WorkArea() const override;
  int CreateNativeWindow(const std::string& caption, int x, int y, int width, int height) override;
  void DestroyNativeWindow(int window) override;
  void SetNativeCaption(int window, const std::string& caption) override;
  void MoveNativeWindow(int window, int x, int y) override;
  void ResizeNativeWindow(int window, int width, int height) override;
  void ShowNativeWindow(int window, bool visible) override;
  void SetNativeFullScreen(int window, bool fullScreen, int fullWidth, int fullHeight) override;
  // The window's own picture vector: it never moves while its size stays.
  HostPicture NativePicture(int window, int width, int height) override;
  void PresentNativeWindow(int window) override;
  void SetNativeIcon(int window, const HostPixels& icon, uint32_t transparent) override;
  // Records the box and answers messageBoxAnswer (IDOK unless changed).
  int ShowMessageBox(int window, const std::string& caption, const std::string& text,
                     unsigned type) override;
  // One device at a time, mixed on the virtual clock: whenever the clock moves, exactly the
  // frames of the time passed (48 per millisecond) are rendered, in periods of at most
  // kAudioPeriodFrames, so a run mixes the same samples every time. Null while one is open.
  std::unique_ptr<AudioDevice> OpenAudio(AudioSource& source) override;

  // --- Audio ----------------------------------------------------------------------------------
  // From now on keeps every frame mixed, from time 0 (silence before a device opened or after
  // it closed), so frame f of the capture is the sound of time f / 48000 s.
  void CaptureAudio(bool on);
  // Interleaved stereo, 16-bit, kAudioRate.
  const std::vector<int16_t>& CapturedAudio() const { return capturedAudio_; }
  bool SaveAudio(const std::string& wavPath) const;
  // The audio frame of a virtual time: the first frame mixed after the clock reached it.
  static uint64_t AudioFrameAt(uint64_t micros);

  // --- Clock ----------------------------------------------------------------------------------
  // Moves the virtual clock on, running scheduled actions that fall due on the way.
  void AdvanceMicros(uint64_t micros);
  void AdvanceTicks(int ticks);  // ticks of the system timer, 1000/64 ms each
  // Runs action when the clock reaches atMicros (at once if it already has, on the next wait or
  // advance). Actions may push events, press keys, take screenshots or schedule more actions.
  void ScheduleAt(uint64_t atMicros, std::function<void()> action);
  // Total virtual time spent inside WaitUntil.
  uint64_t WaitedMicros() const { return waitedMicros_; }

  // --- Scripted input -------------------------------------------------------------------------
  void PushEvent(const HostEvent& event);
  // Sets a key's state and queues the matching key event.
  void PressKey(int hostKey);
  void ReleaseKey(int hostKey);
  // Queues press and release of a mouse button at client point (x, y) of a window.
  void MouseDownAt(int window, MouseButton button, int x, int y);
  void MouseUpAt(int window, MouseButton button, int x, int y);
  // The user drags the window's client area to screen position (x, y).
  void DragWindowTo(int window, int x, int y);
  void ClickCloseBox(int window);

  // --- Inspection -----------------------------------------------------------------------------
  void SetWorkArea(const HostRect& area);
  const WindowState* Window(int window) const;
  std::vector<int> WindowIds() const;
  const std::vector<MessageBoxRecord>& MessageBoxes() const { return messageBoxes_; }
  int messageBoxAnswer = 1;
  // Writes the window's picture as a PNG file; false on failure or before its first present.
  bool SaveScreenshot(int window, const std::string& pngPath) const;
  // The screen: every visible window's picture at its position on a black screen (a
  // full-screen window's picture scaled to fill it).
  std::vector<uint32_t> ComposeScreen() const;
  bool SaveScreen(const std::string& pngPath) const;

 private:
  // Runs the earliest action due by upTo (or already due); false when there is none.
  bool RunNextDueAction(uint64_t upTo);
  void RunDueActions(uint64_t upTo);
  WindowState* Find(int window);
  // Moves the clock to micros (never back), mixing the audio up to it first.
  void SetNow(uint64_t micros);
  void MixAudioUpTo(uint64_t micros);

  class Audio;
  friend class Audio;

  struct Scheduled {
    uint64_t at;
    uint64_t order;
    std::function<void()> action;
  };
  uint64_t now_ = 0;
  uint64_t waitedMicros_ = 0;
  uint64_t scheduleOrder_ = 0;
  int nextWindow_ = 1;
  int screenWidth_;
  int screenHeight_;
  HostRect workArea_;
  std::vector<Scheduled> scheduled_;
  std::deque<HostEvent> events_;  // pending, oldest first
  std::vector<bool> keys_;
  std::map<int, WindowState> windows_;
  std::vector<MessageBoxRecord> messageBoxes_;
  AudioSource* audioSource_ = nullptr;  // the open device's, else null
  uint64_t audioFrames_ = 0;            // frames of time mixed (or passed in silence)
  uint64_t audioRendered_ = 0;          // frames the open device's source rendered
  bool capturing_ = false;
  std::vector<int16_t> capturedAudio_;
  std::vector<int16_t> audioPeriod_;
};

}  // namespace host
