// The browser build's Library: FreeType as on the desktop, but face names resolved through the
// table of FontFiles.h to the Liberation files the page preloads into /fonts, since there is no
// fontconfig. A style the page did not preload falls back to its family's regular face (bold
// and italic are then made from its outlines, as for any face without them), then to
// Liberation Sans, and says so on standard error (the browser's console).
#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/gdi/text/FontFiles.h"
#include "platform/gdi/text/Library.h"

namespace gdi::text {
namespace {

constexpr const char* kPreloadedFolder = "/fonts";

bool Preloaded(const std::string& file) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(std::string(kPreloadedFolder) + "/" + file, ignored);
}

}  // namespace

std::shared_ptr<Library> Library::Instance() {
  static const std::shared_ptr<Library> instance = []() -> std::shared_ptr<Library> {
    FT_Library freeType = nullptr;
    if (FT_Init_FreeType(&freeType) != 0) return nullptr;
    return std::make_shared<Library>(freeType, nullptr);
  }();
  return instance;
}

Library::Library(FT_Library freeType, FcConfig* config) : freeType_(freeType), config_(config) {}

Library::~Library() { FT_Done_FreeType(freeType_); }

std::string Library::DescribeMissing(const std::string& family, bool bold, bool italic) {
  return "\"" + family + "\"" + (bold ? " bold" : "") + (italic ? " italic" : "") + ": " +
         LiberationFile(family, bold, italic) + " is not among the page's files (" +
         kPreloadedFolder + ")";
}

std::optional<FaceFile> Library::Resolve(const std::string& family, bool bold, bool italic) const {
  const std::string wanted = LiberationFile(family, bold, italic);
  for (const std::string& file :
       {wanted, LiberationFile(family, false, false), LiberationFile("Liberation Sans", false, false)}) {
    if (!Preloaded(file)) continue;
    if (file != wanted) {
      static std::set<std::string> told;
      if (told.insert(wanted).second) {
        std::fprintf(stderr, "fonts: %s is not among the page's files; drawing with %s\n",
                     wanted.c_str(), file.c_str());
      }
    }
    return FaceFile{std::string(kPreloadedFolder) + "/" + file, 0};
  }
  std::fprintf(stderr, "fonts: neither %s nor a fallback is among the page's files\n",
               wanted.c_str());
  return std::nullopt;
}

}  // namespace gdi::text
