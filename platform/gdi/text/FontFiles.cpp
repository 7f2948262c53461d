// The table of face names and Liberation families behind LiberationFile.
#include "platform/gdi/text/FontFiles.h"

#include <cctype>

namespace gdi::text {
namespace {

struct Mapping {
  const char* face;
  const char* family;  // the file name's stem: "Liberation" + family + "-" + style
};

// As korvane-fonts.conf maps them, plus the families themselves.
constexpr Mapping kMappings[] = {
    {"MS Sans Serif", "Sans"},   {"Microsoft Sans Serif", "Sans"}, {"MS Shell Dlg", "Sans"},
    {"MS Shell Dlg 2", "Sans"},  {"Arial", "Sans"},                {"Tahoma", "Sans"},
    {"Verdana", "Sans"},         {"System", "Sans"},               {"Times New Roman", "Serif"},
    {"MS Serif", "Serif"},       {"Courier New", "Mono"},          {"Liberation Sans", "Sans"},
    {"Liberation Serif", "Serif"}, {"Liberation Mono", "Mono"},
};

// Drops spaces and tabs and lower-cases the rest, so "MS Shell Dlg 2" becomes "msshelldlg2".
// Reading each byte as unsigned char keeps codes above 127 non-negative, which std::tolower
// requires.
std::string Folded(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    if (c != ' ' && c != '\t') out.push_back(static_cast<char>(std::tolower(c)));
  }
  return out;
}

}  // namespace

std::string LiberationFile(const std::string& family, bool bold, bool italic) {
  // Stays in force when no entry matches, an empty name included.
  const char* stem = "Sans";
  const std::string wanted = Folded(family);
  for (const Mapping& m : kMappings) {
    // Both sides are folded and compared whole: "Courier" does not match "Courier New" and so gets
    // Sans.
    if (Folded(m.face) == wanted) {
      stem = m.family;
      break;
    }
  }
  // "times new roman" in bold without italic gives "LiberationSerif-Bold.ttf".
  const char* style = bold ? (italic ? "BoldItalic" : "Bold") : (italic ? "Italic" : "Regular");
  return std::string("Liberation") + stem + "-" + style + ".ttf";
}

// Names come back in table order with their original case and blanks, not folded.
std::vector<std::string> MappedFaceNames() {
  std::vector<std::string> names;
  for (const Mapping& m : kMappings) names.emplace_back(m.face);
  return names;
}

}  // namespace gdi::text
