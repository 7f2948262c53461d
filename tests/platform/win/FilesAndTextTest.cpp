// Case-insensitive file names and Windows-1251 decoding.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/win/Cp1251.h"
#include "platform/win/FileNames.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class FileNamesTest : public test_support::HeadlessTest {};

TEST_F(FileNamesTest, ExactNameWinsElseAnyCaseMatches) {
  std::ofstream("Ship.bmp") << "x";
  EXPECT_EQ(win::ResolveFileName("Ship.bmp"), "Ship.bmp");
  EXPECT_EQ(win::ResolveFileName("SHIP.BMP"), "Ship.bmp");
  EXPECT_EQ(win::ResolveFileName("ship.bmp"), "Ship.bmp");
  EXPECT_EQ(win::ResolveFileName("Missing.bmp"), "Missing.bmp");
  std::filesystem::create_directory("Data");
  std::ofstream("Data/PauseA.bmp") << "y";
  EXPECT_EQ(win::ResolveFileName("Data/PAUSEA.BMP"), "Data/PauseA.bmp");
}

TEST(Cp1251Test, DecodesLatinCyrillicAndTheUnassignedCode) {
  struct Case {
    unsigned char code;
    char32_t unicode;
  };
  const Case cases[] = {{'A', U'A'},      {0xC0, U'\u0410'}, {0xFF, U'\u044F'},
                        {0xA8, U'\u0401'}, {0xB8, U'\u0451'}, {0x88, U'\u20AC'},
                        {0xB9, U'\u2116'}, {0x98, 0}};
  for (const Case& c : cases) EXPECT_EQ(win::Cp1251ToUnicode(c.code), c.unicode) << int(c.code);
  EXPECT_EQ(win::Cp1251ToUtf8("\xCA\xEE\xF0\xE2\xE0\xED"), "Корван");
  EXPECT_EQ(win::Cp1251ToUtf8("a\x98"), "a\xEF\xBF\xBD");
}

}  // namespace
