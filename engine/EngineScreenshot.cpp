// Screenshots of the running engine: the frame last presented, read where the display put it
// (the window's pixels under the panel, or the whole full-screen picture) and written as PNG.
// The same on every host, so a program on the headless host needs nothing of the platform's.
#include <algorithm>

#include "engine/Vorn2dEngine.h"
#include "platform/win/PictureFiles.h"

void TVorn2dEngine::SaveScreenshot(const std::string& FileName) {
  WindowPixels* pixels = FWindowHandle != nullptr ? GetWindowPixels(FWindowHandle) : nullptr;
  if (!FDisplay || pixels == nullptr || pixels->Data() == nullptr) {
    RaiseUsageError("SaveScreenshot",
                    "the engine has no display to take the frame from; call "
                    "Start(Form) first, and not after ReleaseDisplay");
  }
  RECT area{0, 0, pixels->width, pixels->height};
  if (FDisplay->FIsWindowed) {
    // The back buffer is presented at the display's screen rectangle.
    POINT topLeft{FDisplay->FScreenRect.left, FDisplay->FScreenRect.top};
    POINT bottomRight{FDisplay->FScreenRect.right, FDisplay->FScreenRect.bottom};
    ScreenToClient(FWindowHandle, &topLeft);
    ScreenToClient(FWindowHandle, &bottomRight);
    area = RECT{std::max(topLeft.x, 0), std::max(topLeft.y, 0),
                std::min(bottomRight.x, pixels->width), std::min(bottomRight.y, pixels->height)};
  }
  const int width = area.right - area.left, height = area.bottom - area.top;
  if (width <= 0 || height <= 0) {
    RaiseUsageError("SaveScreenshot", "the panel lies outside its window; nothing to write");
  }
  // Written straight from the window's pixels: nothing on the way asks the host to move them.
  if (!SavePixelsAsPng(FileName, pixels->Row(area.top) + area.left, width, height,
                       pixels->Pitch())) {
    RaiseUsageError("SaveScreenshot", "cannot write " + FileName);
  }
}
