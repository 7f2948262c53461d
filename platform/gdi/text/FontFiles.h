// The face names our fontconfig rules map (korvane-fonts.conf), as the Liberation files they
// resolve to: the browser build, which has no fontconfig, finds its fonts through this table.
// The native build uses it only in the test that holds it to fontconfig's own answers.
#pragma once

#include <string>
#include <vector>

namespace gdi::text {

// Debian's fonts-liberation keeps the files here; the browser build preloads them from here.
inline constexpr const char* kLiberationFolder = "/usr/share/fonts/truetype/liberation";

// The Liberation file ("LiberationSerif-BoldItalic.ttf") for a face name in the weight and slant
// asked for. Names match as fontconfig matches families, ignoring case and blanks; names the
// rules do not map get Liberation Sans (fontconfig's own fallback may be another sans-serif).
std::string LiberationFile(const std::string& family, bool bold, bool italic);

// Every face name the table maps, the Liberation families' own names included.
std::vector<std::string> MappedFaceNames();

}  // namespace gdi::text
