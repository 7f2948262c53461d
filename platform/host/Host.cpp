// The process's host and the one place that picks a backend.
#include "platform/host/Host.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/host/HeadlessHost.h"
#include "platform/host/ProgramName.h"
#include "platform/host/SdlHost.h"

namespace host {
namespace {

std::string NoDisplayAdviceHere() { return NoDisplayAdvice(ProgramName()); }

// Destroyed at process exit, so an SDL host shuts SDL down cleanly.
std::unique_ptr<Host>& InstalledHost() {
  static std::unique_ptr<Host> installed;
  return installed;
}

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

std::unique_ptr<Host> CreateSdlHost() {
  std::unique_ptr<SdlHost> sdl;
  try {
    sdl = std::make_unique<SdlHost>();
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(std::string("Cannot open a window (") + e.what() +
                             "): " + NoDisplayAdviceHere());
  }
  // When no real video device answers, SDL quietly falls back to drawing nowhere; that is only
  // wanted when asked for by name.
  const std::string driver = sdl->VideoDriver();
  if (!EnvSet("SDL_VIDEODRIVER") && (driver == "offscreen" || driver == "dummy")) {
    throw std::runtime_error(std::string("No display found: ") + NoDisplayAdviceHere());
  }
  return sdl;
}

}  // namespace

Host& CurrentHost() {
  std::unique_ptr<Host>& installed = InstalledHost();
  if (!installed) installed = CreateDefaultHost();
  return *installed;
}

std::unique_ptr<Host> InstallHost(std::unique_ptr<Host> newHost) {
  std::unique_ptr<Host> previous = std::move(InstalledHost());
  InstalledHost() = std::move(newHost);
  return previous;
}

std::unique_ptr<Host> CreateDefaultHost() {
  const char* chosen = std::getenv("KORVANE_HOST");
  const std::string name = chosen != nullptr ? chosen : "";
  if (name == "headless") return std::make_unique<HeadlessHost>();
  if (name == "sdl") return CreateSdlHost();
  if (!name.empty()) {
    throw std::runtime_error("KORVANE_HOST=" + name +
                             " names no host: use KORVANE_HOST=sdl or KORVANE_HOST=headless.");
  }
#ifdef __EMSCRIPTEN__
  // In the browser the page's canvas is the display (SDL's emscripten driver).
  return CreateSdlHost();
#endif
  // SDL_VIDEODRIVER counts as a display: whoever set it (dummy, offscreen, kmsdrm) knows better.
  if (EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("SDL_VIDEODRIVER")) {
    return CreateSdlHost();
  }
  throw std::runtime_error(std::string("No display found: ") + NoDisplayAdviceHere());
}

bool CopyPicture(const HostPixels& picture, std::vector<uint32_t>& out) {
  if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0 ||
      picture.pitchPixels < picture.width) {
    return false;
  }
  const size_t width = static_cast<size_t>(picture.width);
  out.resize(width * static_cast<size_t>(picture.height));
  for (int row = 0; row < picture.height; ++row) {
    const uint32_t* src = picture.pixels + static_cast<ptrdiff_t>(row) * picture.pitchPixels;
    std::copy(src, src + width, out.begin() + static_cast<ptrdiff_t>(width * static_cast<size_t>(row)));
  }
  return true;
}

bool CopyPicture(const HostPixels& picture, const HostPicture& out) {
  if (picture.pixels == nullptr || out.pixels == nullptr || picture.width <= 0 ||
      picture.height <= 0 || picture.pitchPixels < picture.width || out.pitchPixels < out.width ||
      picture.width != out.width || picture.height != out.height) {
    return false;
  }
  const size_t width = static_cast<size_t>(picture.width);
  for (int row = 0; row < picture.height; ++row) {
    const uint32_t* src = picture.pixels + static_cast<ptrdiff_t>(row) * picture.pitchPixels;
    std::copy(src, src + width, out.pixels + static_cast<ptrdiff_t>(row) * out.pitchPixels);
  }
  return true;
}

}  // namespace host
