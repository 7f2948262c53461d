// The headless host in a browser page: the virtual clock, scripted input and pictures in memory
// of HeadlessHost, and every present also drawn into the page's canvas. After each present the
// page gets the browser back (Asyncify) until real time has caught up with the virtual clock,
// so a run is watched at the game's own pace and still plays exactly as it does off the page.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/HeadlessHost.h"
#include "platform/host/web/CanvasBytes.h"

namespace host {

// The page's canvas (Module.canvas, sized to the picture) showing a program's picture, through
// the picture's bytes in the canvas's order, kept here between presents: only the rows that
// changed since the last present are put again, none when nothing did. The page keeps a canvas
// that was cleared meanwhile (its width or height set, by anyone, or its context restored)
// showing these bytes on its own, since a picture that stands still is not presented again.
class PageCanvas {
 public:
  PageCanvas() = default;
  PageCanvas(const PageCanvas&) = delete;
  PageCanvas& operator=(const PageCanvas&) = delete;
  ~PageCanvas();  // the page lets go of the bytes

  void Show(const uint32_t* pixels, int width, int height, int pitchPixels);

 private:
  std::vector<uint8_t> rgba_;
};

class CanvasHeadlessHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;

  void PresentNativeWindow(int window) override;

 private:
  PageCanvas canvas_;
  bool paced_ = false;         // the real and virtual times of the first present are set
  double realStartMs_ = 0;
  uint64_t virtualStartMicros_ = 0;
};

}  // namespace host
