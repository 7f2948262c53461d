// The process-wide FreeType library and fontconfig configuration behind every Font. Fonts hold
// a shared_ptr to it, so it is released after the last font, whatever the order of static
// destruction at exit.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <optional>
#include <string>

// Only named here: the browser build has no fontconfig and resolves names through a table
// (FontFiles.h) instead.
typedef struct _FcConfig FcConfig;

namespace gdi::text {

// A font file and the index of the face inside it.
struct FaceFile {
  std::string path;
  int index = 0;
};

class Library {
 public:
  // Null when FreeType or fontconfig cannot start (the browser build has no fontconfig: its
  // config is null).
  static std::shared_ptr<Library> Instance();

  Library(FT_Library freeType, FcConfig* config);
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  FT_Library FreeType() const { return freeType_; }

  // The best scalable face for the family, weight and slant that has the Cyrillic alphabet.
  // An unknown or empty family falls back to a sans-serif with Cyrillic.
  std::optional<FaceFile> Resolve(const std::string& family, bool bold, bool italic) const;
  // Why Resolve finds nothing for the family, weight and slant: the face asked for and the file
  // it needs, in words for an error message.
  static std::string DescribeMissing(const std::string& family, bool bold, bool italic);

 private:
  FT_Library freeType_;
  [[maybe_unused]] FcConfig* config_;  // null in the browser build, which has no fontconfig
};

}  // namespace gdi::text
