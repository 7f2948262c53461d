// Case-insensitive file names and Windows-1251 decoding.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/win/Cp1251.h"
#include "platform/win/FileNames.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Looks names up against files the tests write under relative paths, and checks Windows-1251
// conversion in both directions, including what becomes of codes and bytes without a counterpart.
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
  // 0xC0 to 0xFF run parallel to U+0410 to U+044F, 63 steps each, so the two ends pin that range;
  // the other codes above 0x7F lie outside it.
  const Case cases[] = {{'A', U'A'},      {0xC0, U'\u0410'}, {0xFF, U'\u044F'},
                        {0xA8, U'\u0401'}, {0xB8, U'\u0451'}, {0x88, U'\u20AC'},
                        {0xB9, U'\u2116'}, {0x98, 0}};
  for (const Case& c : cases) EXPECT_EQ(win::Cp1251ToUnicode(c.code), c.unicode) << int(c.code);
  EXPECT_EQ(win::Cp1251ToUtf8("\xCA\xEE\xF0\xE2\xE0\xED"), "Корван");
  // In text the unassigned 0x98 becomes U+FFFD, the bytes EF BF BD.
  EXPECT_EQ(win::Cp1251ToUtf8("a\x98"), "a\xEF\xBF\xBD");
}

TEST(Cp1251Test, EncodesUtf8BackToTheCodePage) {
  EXPECT_EQ(win::Utf8ToCp1251("Корван"), "\xCA\xEE\xF0\xE2\xE0\xED");
  EXPECT_EQ(win::Utf8ToCp1251("Победа! ёЁ№"), "\xCF\xEE\xE1\xE5\xE4\xE0! \xB8\xA8\xB9");
  // Every byte but the unassigned one survives the round trip.
  std::string all;
  // 0x98 is left out because it decodes to U+FFFD, which the code page cannot express on the way
  // back.
  for (int code = 1; code <= 0xFF; ++code) {
    if (code != 0x98) all.push_back(static_cast<char>(code));
  }
  EXPECT_EQ(win::Utf8ToCp1251(win::Cp1251ToUtf8(all)), all);
  // Outside the code page, or not UTF-8 at all.
  EXPECT_EQ(win::Utf8ToCp1251("a\xE2\x82\xAC" "b"), "a\x88" "b") << "the euro sign is 0x88";
  // One valid three-byte character gives one question mark, not three.
  EXPECT_EQ(win::Utf8ToCp1251("\xE4\xB8\xAD"), "?");
  EXPECT_EQ(win::Utf8ToCp1251("\xD0"), "?") << "a cut sequence";
  EXPECT_EQ(win::Utf8ToCp1251("\xFFx"), "?x");
}

}  // namespace
