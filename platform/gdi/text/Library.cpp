// FreeType and fontconfig set up once per process. Our own fontconfig rules (the Windows face
// names the system asks for, mapped to metric-compatible free faces) are loaded on top of the
// system configuration, so resolution does not depend on what the machine's rules happen to be.
#include "platform/gdi/text/Library.h"

#include <fontconfig/fontconfig.h>

#include "FontRules.h"
#include "platform/gdi/text/FontFiles.h"

namespace gdi::text {
namespace {

// Every letter of the Russian alphabet, the test for "has Cyrillic".
bool HasCyrillic(FcPattern* font) {
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) return false;
  for (FcChar32 c = 0x0410; c <= 0x044F; ++c) {
    if (!FcCharSetHasChar(charset, c)) return false;
  }
  return FcCharSetHasChar(charset, 0x0401) && FcCharSetHasChar(charset, 0x0451);
}

bool IsOutline(FcPattern* font) {
  FcBool outline = FcFalse;
  return FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && outline;
}

FcConfig* LoadConfig() {
  FcConfig* config = FcInitLoadConfig();
  if (config == nullptr) return nullptr;
  // A missing rules file is not fatal: the system's own metric aliases still cover most names,
  // and Resolve falls back to a Cyrillic sans-serif for the rest.
  FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kKorvaneFontRules),
                                 FcTrue);
  if (!FcConfigBuildFonts(config)) {
    FcConfigDestroy(config);
    return nullptr;
  }
  return config;
}

}  // namespace

std::shared_ptr<Library> Library::Instance() {
  static const std::shared_ptr<Library> instance = []() -> std::shared_ptr<Library> {
    FT_Library freeType = nullptr;
    if (FT_Init_FreeType(&freeType) != 0) return nullptr;
    FcConfig* config = LoadConfig();
    if (config == nullptr) {
      FT_Done_FreeType(freeType);
      return nullptr;
    }
    return std::make_shared<Library>(freeType, config);
  }();
  return instance;
}

Library::Library(FT_Library freeType, FcConfig* config) : freeType_(freeType), config_(config) {}

Library::~Library() {
  FcConfigDestroy(config_);
  FT_Done_FreeType(freeType_);
}

std::string Library::DescribeMissing(const std::string& family, bool bold, bool italic) {
  return "\"" + family + "\"" + (bold ? " bold" : "") + (italic ? " italic" : "") +
         ": fontconfig finds no scalable face with Cyrillic letters for it (the rules map it to " +
         LiberationFile(family, bold, italic) + " of fonts-liberation)";
}

std::optional<FaceFile> Library::Resolve(const std::string& family, bool bold, bool italic) const {
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return std::nullopt;
  if (!family.empty()) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  }
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ru"));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config_, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);

  // The whole sorted list rather than the single best match, so that a family without
  // Cyrillic gives way to the next candidate instead of producing boxes.
  FcResult result = FcResultNoMatch;
  FcFontSet* fonts = FcFontSort(config_, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);
  if (fonts == nullptr) return std::nullopt;

  std::optional<FaceFile> found;
  for (int i = 0; i < fonts->nfont && !found; ++i) {
    FcPattern* font = fonts->fonts[i];
    FcChar8* file = nullptr;
    if (!IsOutline(font) || !HasCyrillic(font)) continue;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    found = FaceFile{reinterpret_cast<const char*>(file), index};
  }
  FcFontSetDestroy(fonts);
  return found;
}

}  // namespace gdi::text
