// The browser build's font table (FontFiles.h) names the very files that fontconfig, with our
// rules, resolves the same face names to on the desktop, so text there is drawn from the same
// outlines; and it maps every name the rules map.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "platform/gdi/text/FontFiles.h"
#include "platform/gdi/text/Library.h"

namespace {

using gdi::text::LiberationFile;

TEST(FontFilesTest, EveryMappedNameIsTheFileFontconfigPicks) {
  const auto library = gdi::text::Library::Instance();
  ASSERT_NE(library, nullptr);
  for (const std::string& name : gdi::text::MappedFaceNames()) {
    for (const bool bold : {false, true}) {
      for (const bool italic : {false, true}) {
        SCOPED_TRACE(name + (bold ? " bold" : "") + (italic ? " italic" : ""));
        const auto resolved = library->Resolve(name, bold, italic);
        ASSERT_TRUE(resolved.has_value());
        EXPECT_EQ(resolved->path,
                  std::string(gdi::text::kLiberationFolder) + "/" + LiberationFile(name, bold, italic));
        EXPECT_EQ(resolved->index, 0);
      }
    }
  }
}

TEST(FontFilesTest, NamesMatchAsFontconfigFamiliesDo) {
  EXPECT_EQ(LiberationFile("times new roman", true, true), "LiberationSerif-BoldItalic.ttf");
  EXPECT_EQ(LiberationFile("TimesNewRoman", false, false), "LiberationSerif-Regular.ttf");
  EXPECT_EQ(LiberationFile("MS SANS SERIF", false, false), "LiberationSans-Regular.ttf");
  EXPECT_EQ(LiberationFile("Courier New", false, true), "LiberationMono-Italic.ttf");
  EXPECT_EQ(LiberationFile("No Such Face", true, false), "LiberationSans-Bold.ttf");
  EXPECT_EQ(LiberationFile("", false, false), "LiberationSans-Regular.ttf");
}

// The names korvane-fonts.conf tests for, read from the rules file itself.
TEST(FontFilesTest, TheTableMapsEveryNameOfTheRules) {
  const char* data = std::getenv("KORVANE_TEST_DATA");
  ASSERT_NE(data, nullptr);
  std::ifstream file(std::string(data) + "/../../platform/gdi/text/korvane-fonts.conf");
  ASSERT_TRUE(file.is_open());
  const std::string rules((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::vector<std::string> mapped = gdi::text::MappedFaceNames();
  const std::set<std::string> table(mapped.begin(), mapped.end());
  const std::regex test(R"(<test name="family"><string>([^<]+)</string>)");
  int names = 0;
  for (auto it = std::sregex_iterator(rules.begin(), rules.end(), test); it != std::sregex_iterator();
       ++it) {
    ++names;
    EXPECT_EQ(table.count((*it)[1].str()), 1u) << (*it)[1].str();
  }
  EXPECT_GE(names, 10);
}

}  // namespace
