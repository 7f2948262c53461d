// The table of allowed includes and the reading of every #include against it.
#include "tests/layers/LayerRules.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace layers {
namespace {

// A folder of the tree, what project folders its files may include besides their own, and which
// third-party libraries they may use. The deepest folder that holds a file is the file's part.
struct Part {
  std::string folder;
  std::vector<std::string> below;
  std::vector<std::string> libraries;
};

const std::vector<std::string> kPlatformBelowForms = {"platform/gdi", "platform/win"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The allowed arrows. Keep in step with docs/ARCHITECTURE.md.
const std::vector<Part>& Parts() {
  static const std::vector<Part> parts = [] {
    const std::vector<std::string> forms = Join({"platform/forms"}, kPlatformBelowForms);
    const std::vector<std::string> engine =
        Join({"display", "sound", "rotation", "base", "platform/dinput", "platform/ddraw",
              "platform/dsound"},
             forms);
    const std::vector<std::string> map = Join({"engine"}, engine);
    const std::vector<std::string> app = Join({"map"}, map);
    const std::vector<std::string> all =
        Join({"app", "platform/host", "assets", "tools", "tests/support"}, app);
    std::vector<Part> list = {
        {"platform/host", {}, {"SDL", "libpng", "X11", "stb"}},
        {"platform/win", {"platform/host"}, {}},
        {"platform/gdi", {"platform/win"}, {"FreeType", "fontconfig"}},
        {"platform/dinput", {"platform/win", "platform/host"}, {}},
        {"platform/dsound", {"platform/win", "platform/host"}, {}},
        {"platform/ddraw", kPlatformBelowForms, {}},
        {"platform/forms", kPlatformBelowForms, {}},
        {"display", Join({"platform/ddraw"}, forms), {}},
        {"sound", {"platform/dsound", "platform/win"}, {}},
        {"rotation", forms, {}},
        {"base", forms, {}},
        {"engine", engine, {}},
        {"map", map, {}},
        {"app", app, {}},
        // The program that draws the game's pictures writes BMP and PNG files.
        {"assets", {"platform/gdi", "platform/win", "platform/host"}, {"libvorbis"}},
        // The tools share the started engine and the strip files of the test support.
        {"tools", Join({"app", "assets", "platform/host", "tests/support"}, app), {}},
        // Programs of other games: the engine's public layers and the host's public headers
        // (the headless host), as the installed package gives them.
        {"examples", Join({"map", "platform/host"}, map), {}},
        // Benchmarks measure the layers beside peer libraries; fuzz targets compile a part's
        // sources, internals included, with the fuzzer's instrumentation.
        {"bench", all, {"SDL", "Google Benchmark"}},
        // The fuzz targets share the record builders of the stream tests, and those tests
        // replay the fuzz targets' corpora with the fuzz targets' own builders.
        {"fuzz", Join({"tests/base", "tests/support"}, all), {}},
        {"tests/support", all, {"GoogleTest", "libpng", "SDL", "libvorbis"}},
        {"tests/smoke", {}, {"X11", "libpng"}},
        {"tests/layers", {}, {"GoogleTest"}},
        // The installed package's tests: programs outside the tree, checked from outside.
        {"tests/package", {"tests/support"}, {}},
    };
    // Each layer's tests: what the layer may include, the layer itself and the shared support.
    // The platform parts' own tests may drive SDL itself (its dummy driver, virtual pads).
    const size_t layerCount = list.size();
    for (size_t i = 0; i < layerCount; ++i) {
      const Part& layer = list[i];
      if (layer.folder == "bench" || layer.folder == "fuzz" || layer.folder.rfind("tests/", 0) == 0) {
        continue;
      }
      // Every test may drive the headless host.
      Part tests{"tests/" + layer.folder,
                 Join({layer.folder, "tests/support", "platform/host"}, layer.below),
                 {"GoogleTest"}};
      if (layer.folder.rfind("platform/", 0) == 0) tests.libraries.push_back("SDL");
      if (layer.folder == "tools") tests.below.push_back("app");
      if (layer.folder == "assets") tests.below = Join(Join(tests.below, {"engine"}), engine);
      if (layer.folder == "base" || layer.folder == "engine") tests.below.push_back("fuzz");
      // The SDL host's fixture serves the other platform parts' tests on the real host.
      if (layer.folder == "platform/win" || layer.folder == "platform/dinput") {
        tests.below.push_back("tests/platform/host");
      }
      list.push_back(tests);
    }
    return list;
  }();
  return parts;
}

// Headers that belong to one part's inside: others go through the part's public headers. A few
// named friends may use them: the form framework's bitmap class is built on GDI's bitmap
// objects, DirectDraw's surfaces share GDI's pixel buffers and conversions, and the program that
// draws the game's pictures writes BMP files in each stored layout through GDI's codec. The
// platform parts' own tests run the window system and the keyboard on the real SDL host.
struct Internal {
  std::string owner;
  std::vector<std::string> friends;
};

Internal InternalOf(const std::string& header) {
  const std::vector<std::string> gdiFriends = {"platform/forms", "platform/ddraw", "assets",
                                               "tests/assets", "fuzz"};
  const std::vector<std::string> hostFriends = {"tests/platform/win", "tests/platform/dinput",
                                                "tests/support"};
  static const std::vector<std::pair<std::string, Internal>> named = {
      {"platform/gdi/GdiObjects.h", {"platform/gdi", gdiFriends}},
      {"platform/gdi/PixelBuffer.h", {"platform/gdi", gdiFriends}},
      {"platform/ddraw/BltKernels.h", {"platform/ddraw", {}}},
      {"platform/host/SdlHost.h", {"platform/host", hostFriends}},
      {"platform/host/SdlGamepad.h", {"platform/host", hostFriends}},
      {"platform/host/Scaling.h", {"platform/host", {}}},
  };
  for (const auto& [name, internal] : named) {
    if (header == name) return internal;
  }
  const size_t slash = header.rfind('/');
  const std::string file = slash == std::string::npos ? header : header.substr(slash + 1);
  if (file.size() > 10 && file.compare(file.size() - 10, 10, "Internal.h") == 0) {
    return {header.substr(0, slash), {"fuzz"}};
  }
  return {};
}

// The library an angle-bracket include belongs to; empty for the standard library and the
// system's own headers.
std::string LibraryOf(const std::string& header) {
  const auto starts = [&](const char* prefix) { return header.rfind(prefix, 0) == 0; };
  if (starts("SDL")) return "SDL";
  if (header == "png.h" || header == "pngconf.h") return "libpng";
  if (header == "ft2build.h" || starts("freetype/") || starts("FT_")) return "FreeType";
  if (starts("fontconfig/")) return "fontconfig";
  if (starts("X11/")) return "X11";
  if (starts("gtest/") || starts("gmock/")) return "GoogleTest";
  if (starts("benchmark/")) return "Google Benchmark";
  if (starts("stb/")) return "stb";
  if (starts("vorbis/") || starts("ogg/")) return "libvorbis";
  return "";
}

const Part* PartOf(const std::string& file) {
  const Part* best = nullptr;
  for (const Part& part : Parts()) {
    const std::string prefix = part.folder + "/";
    if (file.rfind(prefix, 0) == 0 && (best == nullptr || part.folder.size() > best->folder.size())) {
      best = &part;
    }
  }
  return best;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The part a project header lives in: the deepest known folder that holds it.
std::string FolderOf(const std::string& header) {
  const Part* part = PartOf(header);
  return part != nullptr ? part->folder : "";
}

void CheckFile(const std::filesystem::path& root, const std::string& file,
               std::vector<Violation>& out) {
  const Part* part = PartOf(file);
  if (part == nullptr) return;  // outside every known folder (build trees, scripts)
  std::ifstream in(root / file);
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  static const std::regex macroInclude(R"(^\s*#\s*include\s+(FT_\w+))");
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::smatch m;
    std::string header;
    bool angle = false;
    if (std::regex_search(text, m, include)) {
      angle = m[1] == "<";
      header = m[2];
    } else if (std::regex_search(text, m, macroInclude)) {
      angle = true;
      header = m[1];
    } else {
      continue;
    }
    const auto report = [&](const std::string& reason) {
      out.push_back({file, line, header, reason});
    };
    if (angle) {
      const std::string library = LibraryOf(header);
      if (!library.empty() && !Contains(part->libraries, library)) {
        report(library + " belongs to another layer than " + part->folder);
      }
      continue;
    }
    const Internal internal = InternalOf(header);
    if (!internal.owner.empty() && internal.owner != part->folder &&
        part->folder != "tests/" + internal.owner && !Contains(internal.friends, part->folder)) {
      report("an internal header of " + internal.owner);
      continue;
    }
    const std::string target = FolderOf(header);
    if (target.empty() || target == part->folder) continue;
    if (!Contains(part->below, target)) {
      report(part->folder + " may not include " + target);
    }
  }
}

}  // namespace

std::vector<Violation> CheckTree(const std::filesystem::path& root) {
  std::vector<std::string> files;
  for (auto it = std::filesystem::recursive_directory_iterator(root);
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    // Build trees, the version control's own folder and hidden folders are no sources.
    if (it->is_directory() && (name.rfind("build", 0) == 0 || name.rfind('.', 0) == 0)) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string ext = it->path().extension().string();
    if (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".cc") continue;
    files.push_back(std::filesystem::relative(it->path(), root).generic_string());
  }
  std::sort(files.begin(), files.end());
  std::vector<Violation> out;
  for (const std::string& file : files) CheckFile(root, file, out);
  return out;
}

}  // namespace layers
