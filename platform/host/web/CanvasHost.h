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

class CanvasHeadlessHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;

  void PresentNativeWindow(int window) override;

 private:
  std::vector<uint8_t> rgba_;  // the picture in the canvas's byte order
  bool paced_ = false;         // the real and virtual times of the first present are set
  double realStartMs_ = 0;
  uint64_t virtualStartMicros_ = 0;
};

// The picture shown on the page's canvas (Module.canvas, sized to it): rgba keeps the bytes put
// last (the caller holds it between frames), and only the rows that changed since are put
// again, none when nothing did. A canvas that was cleared meanwhile (resized, by anyone, or its
// context lost and restored) gets the whole picture.
void PutOnCanvas(const uint32_t* pixels, int width, int height, int pitchPixels,
                 std::vector<uint8_t>& rgba);

}  // namespace host
