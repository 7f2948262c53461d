// headless_screenshot: a world run on the headless host (no window, a virtual clock, so 60
// frames take no time), then its last frame written as headless_screenshot.png through the
// engine's own screenshot call.
#include <cstdio>
#include <memory>

#include "Pictures.h"
#include "engine/Vorn2dApp.h"
#include "platform/host/HeadlessHost.h"

namespace {

class TProbeWorld : public TVornGameWorld {
 public:
  explicit TProbeWorld(TVorn2dEngine* AEngine)
      : TVornGameWorld(GetTickCount(), AEngine, 0, 0, 640, 360) {
    AddSprite("planet.bmp", 1, false, 10);
    AddSprite("probe.bmp", 1, true, 5);
    AddObj(false, 0, 480, 120, 0, 0, 1, -1, 0);  // the planet, in the background layer
    AddObj(true, 1, 80, 200, 50, 1, 1, -1, 0);   // the probe, 50 pixels per 100 ms
    SetHeading(0, 90, true);                     // heading 90: to the right
    MoveForward(0, 320);                         // from X 80 to 400 at Y 200
    AddText("Vorn2d on the headless host", clWhite, 16, 16);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Installed before anything opens a window, the headless host is the program's host.
  host::InstallHost(std::make_unique<host::HeadlessHost>());
  examples::WriteDisc("planet.bmp", 96, clGreen);
  examples::WritePicture("probe.bmp", 32, 32,
                         [](int x, int y) { return x == 0 && y == 0 ? clBlack : clYellow; });
  TVorn2dApp app(argc, argv, "Headless screenshot", 640, 360, 60);
  app.OnLastFrame = [](TVorn2dApp& a) {
    a.Engine().SaveScreenshot("headless_screenshot.png");
    std::printf("frame %d written to headless_screenshot.png\n", a.Frames());
  };
  app.Background = 0x402000;  // dark blue as a TColor (0x00BBGGRR)
  return app.Run([](TVorn2dApp& a) { a.MakeWorld<TProbeWorld>(); });
}
