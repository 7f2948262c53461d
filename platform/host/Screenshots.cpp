// Screenshot names from the local time, made unique in the folder.
#include "platform/host/Screenshots.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/host/Png.h"
#include "platform/host/ProgramName.h"

namespace host {

std::string SaveScreenshotHere(const HostPixels& picture) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = ProgramName() + "-" + stamp;
  std::string name = base + ".png";
  std::error_code error;
  for (int n = 2; std::filesystem::exists(name, error) || error; ++n) {
    if (error || n > 1000) return {};
    name = base + "-" + std::to_string(n) + ".png";
  }
  if (!WritePng(name, picture.pixels, picture.width, picture.height, picture.pitchPixels)) {
    return {};
  }
  const std::filesystem::path absolute = std::filesystem::absolute(name, error);
  return error ? name : absolute.string();
}

}  // namespace host
