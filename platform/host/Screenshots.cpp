// Screenshot names from the program's name and the local time, made unique in the folder.
#include "platform/host/Screenshots.h"

#include <cstdlib>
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
  std::error_code error;
  // The installed game's launcher names the player's pictures folder; otherwise the current one.
  const char* folder = std::getenv("KORVANE_SCREENSHOTS");
  std::filesystem::path where;
  if (folder != nullptr && *folder != '\0') {
    where = folder;
    std::filesystem::create_directories(where, error);
    if (error) return {};
  }
  const std::string base = (where / (ProgramName() + "-" + stamp)).string();
  std::string name = base + ".png";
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
