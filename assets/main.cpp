// korvane_assets: draws the game's pictures and writes them as BMP files.
//   korvane_assets <folder>          the sprite strips and PAUSEA.BMP, which the game reads from
//                                    the folder it runs in
//   korvane_assets --form <folder>   LifeIcon.bmp, PauseButton.bmp and KorvaneIcon.bmp (the
//                                    window's icon), which the build embeds
//                                    into the game
//   korvane_assets --sounds <folder> the game's sounds (WAV effects, the Ogg Vorbis music loop),
//                                    which the game reads from the folder it runs in
//   korvane_assets --icons <folder>  the program's icon for desktops, korvane-N.png for N = 16,
//                                    24, 32, 48, 64, 128 and 256
//   --sheet <file.png> [--scale N] [--only A.bmp,B.bmp]
//                                    also writes a contact sheet of what was written (or of the
//                                    files named)
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "assets/BmpFile.h"
#include "assets/Catalogue.h"
#include "assets/IconFiles.h"
#include "assets/Sheet.h"
#include "assets/Sounds.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: korvane_assets [--form] <folder> [--sheet <file.png> [--scale N] "
               "[--only A.bmp,B.bmp]]\n"
               "       korvane_assets --icons <folder>\n"
               "       korvane_assets --sounds <folder>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool form = false, icons = false, sounds = false;
  std::string folder, sheet, only;
  int scale = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--form") {
      form = true;
    } else if (arg == "--icons") {
      icons = true;
    } else if (arg == "--sounds") {
      sounds = true;
    } else if (arg == "--sheet" && i + 1 < argc) {
      sheet = argv[++i];
    } else if (arg == "--scale" && i + 1 < argc) {
      scale = std::atoi(argv[++i]);
      if (scale < 1 || scale > 16) return Usage();
    } else if (arg == "--only" && i + 1 < argc) {
      // Appended piece by piece: g++ 12 at -O3 warns falsely about "," + string + ",".
      only = ",";
      only += argv[++i];
      only += ",";
    } else if (!arg.empty() && arg[0] != '-' && folder.empty()) {
      folder = arg;
    } else {
      return Usage();
    }
  }
  if (folder.empty() || (icons && (form || !sheet.empty())) ||
      (sounds && (icons || form || !sheet.empty()))) {
    return Usage();
  }
  try {
    if (sounds) {
      std::string error;
      const auto made = assets::GameSounds();
      if (!assets::WriteSounds(made, folder, &error)) {
        std::fprintf(stderr, "korvane_assets: %s\n", error.c_str());
        return 1;
      }
      std::printf("korvane_assets: %zu sounds written to %s\n", made.size(), folder.c_str());
      return 0;
    }
    if (icons) {
      std::string error;
      if (!assets::WriteIcons(folder, &error)) {
        std::fprintf(stderr, "korvane_assets: %s\n", error.c_str());
        return 1;
      }
      std::printf("korvane_assets: %zu icons written to %s\n", std::size(assets::kIconSizes),
                  folder.c_str());
      return 0;
    }
    const auto strips = form ? assets::FormPictures() : assets::GamePictures();
    std::vector<assets::Strip> shown;
    for (const auto& strip : strips) {
      if (only.empty() || only.find("," + strip.name + ",") != std::string::npos) {
        shown.push_back(strip);
      }
    }
    std::string error;
    if (!assets::WriteStrips(strips, folder, &error) ||
        (!sheet.empty() && !assets::WriteContactSheet(shown, folder, sheet, scale, &error))) {
      std::fprintf(stderr, "korvane_assets: %s\n", error.c_str());
      return 1;
    }
    std::printf("korvane_assets: %zu pictures written to %s\n", strips.size(), folder.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvane_assets: %s\n", e.what());
    return 1;
  }
}
