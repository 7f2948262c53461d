// Screenshots in the browser: there is no file for a person to open, so the picture goes to
// the page (Module.onScreenshot(name, rgba, width, height)), which shows or sends it on.
#include <emscripten.h>

#include <filesystem>
#include <vector>

#include "platform/host/HeadlessHost.h"
#include "platform/host/web/CanvasBytes.h"

namespace host {
namespace {

EM_JS(int, korvane_page_screenshot, (const char* name, const uint8_t* rgba, int width, int height), {
  const take = Module['onScreenshot'];
  if (typeof take !== 'function') return 0;
  take(UTF8ToString(name), HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
  return 1;
});

}  // namespace

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height,
              int pitchPixels) {
  if (pixels == nullptr || width <= 0 || height <= 0 || pitchPixels < width) return false;
  std::vector<uint8_t> rgba;
  ToCanvasBytes(pixels, width, height, pitchPixels, rgba);
  const std::string name = std::filesystem::path(path).filename().string();
  return korvane_page_screenshot(name.c_str(), rgba.data(), width, height) != 0;
}

}  // namespace host
