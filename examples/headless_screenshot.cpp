// headless_screenshot: a world run on the headless host (no window, a virtual clock, so 60
// frames take no time), with a scripted key tap and mouse click it reports, then its last frame
// written as headless_screenshot.png through the engine's own screenshot call. The host's key
// codes are SDL scancodes (platform/host/HostKeys.h); the engine reads them as DIK codes.
#include <cstdio>
#include <memory>

#include "Pictures.h"
#include "engine/Vorn2dApp.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostKeys.h"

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
  bool UpdateFrame(uint32_t Now) override {
    ++Frame;
    if (Engine->KeyPressedSinceLastFrame(DIK_SPACE)) std::printf("Space in frame %d\n", Frame);
    if (Engine->MousePressedSinceLastFrame(mbLeft)) {
      std::printf("click at %d,%d in frame %d\n", Engine->MouseX(), Engine->MouseY(), Frame);
    }
    return TVornGameWorld::UpdateFrame(Now);
  }
  int Frame = 0;
};

}  // namespace

int main(int argc, char** argv) {
  // Installed before anything opens a window, the headless host is the program's host.
  auto headless = std::make_unique<host::HeadlessHost>();
  host::HeadlessHost& scripted = *headless;
  host::InstallHost(std::move(headless));
  // Input on the virtual clock: a Space tap 0.2 s in, a click 0.4 s in at (100, 50).
  scripted.ScheduleAt(200'000, [&] {
    scripted.PressKey(host::kKeySpace);
    scripted.ReleaseKey(host::kKeySpace);
  });
  scripted.ScheduleAt(400'000, [&] {
    const int window = scripted.WindowIds().back();
    scripted.MouseDownAt(window, host::MouseButton::Left, 100, 50);
    scripted.MouseUpAt(window, host::MouseButton::Left, 100, 50);
  });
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
