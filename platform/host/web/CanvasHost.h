// The headless host in a browser page: the virtual clock, scripted input and pictures in memory
// of HeadlessHost, and every present also drawn into the page's canvas. After each present the
// page gets the browser back (Asyncify) until real time has caught up with the virtual clock,
// so a run is watched at the game's own pace and still plays exactly as it does off the page.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/HeadlessHost.h"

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

// 0x00RRGGBB rows as a canvas's RGBA bytes (alpha 255), tightly packed.
void ToCanvasBytes(const uint32_t* pixels, int width, int height, int pitchPixels,
                   std::vector<uint8_t>& rgba);
// The picture put on the page's canvas (Module.canvas, sized to it) with putImageData, through
// rgba (the bytes, kept by the caller between frames).
void PutOnCanvas(const uint32_t* pixels, int width, int height, int pitchPixels,
                 std::vector<uint8_t>& rgba);

}  // namespace host
