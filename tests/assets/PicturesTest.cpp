// The game's pictures as written to their files: the names and frame counts the game loads,
// the stored layouts, backgrounds that vanish exactly in every display format, turning frames
// that keep inside the circle their turns leave in the frame, the form's two pictures and the
// program's icon.
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assets/BmpFile.h"
#include "assets/Catalogue.h"
#include "platform/gdi/BmpCodec.h"
#include "platform/gdi/Convert.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/PngRead.h"

namespace {

// "(x, y)" for failure messages, formatted without string concatenation, which g++ 12 at -O3
// misreads as an overlapping copy (-Wrestrict).
std::string CellName(int x, int y) {
  char text[32];
  std::snprintf(text, sizeof text, "(%d, %d)", x, y);
  return text;
}


namespace fs = std::filesystem;

std::unique_ptr<gdi::BitmapObject> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  std::string error;
  auto bitmap = gdi::ReadBmp(bytes.data(), bytes.size(), &error);
  EXPECT_NE(bitmap, nullptr) << path << ": " << error;
  return bitmap;
}

COLORREF TopLeft(gdi::BitmapObject& bitmap) {
  return gdi::GetColor(bitmap.View(), 0, 0);
}

// How a file is stored.
enum class Stored { Palette8, Rgb565, Rgb24, Rgb32 };

Stored LayoutOf(const gdi::BitmapObject& b) {
  if (b.bitCount == 8) return Stored::Palette8;
  if (b.bitCount == 16 && b.compression == BI_BITFIELDS && b.redMask == gdi::kRed565 &&
      b.greenMask == gdi::kGreen565 && b.blueMask == gdi::kBlue565) {
    return Stored::Rgb565;
  }
  if (b.bitCount == 24) return Stored::Rgb24;
  if (b.bitCount == 32 && b.compression == BI_RGB) return Stored::Rgb32;
  ADD_FAILURE() << "unexpected layout: " << b.bitCount << " bits, compression " << b.compression;
  return Stored::Rgb32;
}

// The files the game reads from its folder: the sprite table in load order, and the pause
// button's held-down picture.
struct Expected {
  const char* name;
  int frames;
  bool turns;
};
const Expected kGameFiles[] = {
    {"Ship.bmp", 2, true},     {"st1.bmp", 1, false},      {"st2.bmp", 1, false},
    {"st3.bmp", 1, false},     {"st4.bmp", 1, false},      {"st5.bmp", 1, false},
    {"Base.bmp", 1, false},    {"Trans.bmp", 1, true},     {"Rocket.bmp", 1, true},
    {"Alien1.bmp", 2, true},   {"Alien2.bmp", 1, false},   {"Missile1.bmp", 1, true},
    {"Bang1.bmp", 1, false},   {"Bang2.bmp", 1, false},    {"Bang3.bmp", 1, false},
    {"Sparkle.bmp", 1, false}, {"Sparkle2.bmp", 1, false}, {"PAUSEA.BMP", 1, false},
};

// The display formats a picture may be converted to on its way to the screen.
struct DisplayFormat {
  const char* name;
  int bitCount;
  uint32_t red, green, blue;
};
const DisplayFormat kDisplayFormats[] = {
    {"32 bits", 32, 0, 0, 0},
    {"24 bits", 24, 0, 0, 0},
    {"16 bits 5-6-5", 16, gdi::kRed565, gdi::kGreen565, gdi::kBlue565},
    {"15 bits 5-5-5", 16, gdi::kRed555, gdi::kGreen555, gdi::kBlue555},
};

// Converts the file's picture to every display format and checks that the pixels of the key
// colour (taken from the top-left pixel, as the game takes it) and only those come out as the
// converted key. Returns the number of drawn pixels.
int ExpectKeyedExactly(const fs::path& path, COLORREF key) {
  const auto original = ReadFile(path);
  if (!original) return 0;
  const gdi::PixelBuffer source = original->View();
  int drawn = 0;
  for (int y = 0; y < source.height; ++y) {
    for (int x = 0; x < source.width; ++x) drawn += gdi::GetColor(source, x, y) != key;
  }
  for (const DisplayFormat& format : kDisplayFormats) {
    const auto converted = ReadFile(path);
    if (!converted ||
        !gdi::ConvertBitmap(*converted, format.bitCount, format.red, format.green, format.blue)) {
      ADD_FAILURE() << path.filename() << ": cannot convert to " << format.name;
      continue;
    }
    const gdi::PixelBuffer view = converted->View();
    const uint32_t keyRaw = gdi::ColorToRaw(view, key);
    int wrong = 0;
    std::string first;
    for (int y = 0; y < view.height; ++y) {
      for (int x = 0; x < view.width; ++x) {
        const bool isKey = gdi::GetColor(source, x, y) == key;
        if ((gdi::ReadRaw(view, x, y) == keyRaw) != isKey) {
          if (wrong++ == 0) first = CellName(x, y);
        }
      }
    }
    EXPECT_EQ(wrong, 0) << path.filename() << " in " << format.name << ": first at " << first;
  }
  return drawn;
}

// Writes the pictures once for all the tests of a suite.
class WrittenPictures : public ::testing::Test {
 protected:
  static void Write(bool form) {
    folder_ = std::make_unique<test_support::ScratchFolder>();
    std::string error;
    ASSERT_TRUE(assets::WriteStrips(form ? assets::FormPictures() : assets::GamePictures(),
                                    folder_->path(), &error))
        << error;
  }
  static void TearDownTestSuite() { folder_.reset(); }
  static fs::path File(const std::string& name) { return folder_->path() / name; }

  static std::unique_ptr<test_support::ScratchFolder> folder_;
};
std::unique_ptr<test_support::ScratchFolder> WrittenPictures::folder_;

class GamePictures : public WrittenPictures {
 protected:
  static void SetUpTestSuite() { Write(false); }
};

TEST_F(GamePictures, FolderHoldsExactlyTheFilesTheGameReads) {
  std::set<std::string> written, expected;
  for (const auto& entry : fs::directory_iterator(folder_->path())) {
    written.insert(entry.path().filename().string());
  }
  for (const Expected& e : kGameFiles) expected.insert(e.name);
  EXPECT_EQ(written, expected);
}

TEST_F(GamePictures, StripsSplitIntoTheirFramesInTheirLayouts) {
  std::set<Stored> turningLayouts;
  for (const Expected& e : kGameFiles) {
    SCOPED_TRACE(e.name);
    const auto bitmap = ReadFile(File(e.name));
    if (!bitmap) continue;
    EXPECT_EQ(bitmap->width % e.frames, 0) << "width " << bitmap->width;
    const Stored layout = LayoutOf(*bitmap);
    if (e.turns) {
      EXPECT_NE(layout, Stored::Palette8);
      turningLayouts.insert(layout);
    } else if (std::string(e.name) != "PAUSEA.BMP") {
      EXPECT_EQ(layout, Stored::Palette8);
    }
  }
  // Each of the game's 16-, 24- and 32-bit rotators has a picture to turn.
  EXPECT_EQ(turningLayouts, (std::set<Stored>{Stored::Rgb565, Stored::Rgb24, Stored::Rgb32}));
}

TEST_F(GamePictures, ShipAndAlienFramesAreSizedForShotsLeavingAtTheirCentre) {
  // Rockets and missiles start at +75, +55 from the frame's corner: the frame's centre.
  for (const char* name : {"Ship.bmp", "Alien1.bmp", "Alien2.bmp"}) {
    SCOPED_TRACE(name);
    const auto bitmap = ReadFile(File(name));
    if (!bitmap) continue;
    const int frames = std::string(name) == "Alien2.bmp" ? 1 : 2;
    EXPECT_EQ(bitmap->width / frames, 150);
    EXPECT_EQ(bitmap->height, 110);
  }
}

TEST_F(GamePictures, BackgroundVanishesExactlyInEveryDisplayFormat) {
  for (const Expected& e : kGameFiles) {
    SCOPED_TRACE(e.name);
    const auto bitmap = ReadFile(File(e.name));
    if (!bitmap) continue;
    EXPECT_GT(ExpectKeyedExactly(File(e.name), TopLeft(*bitmap)), 0) << "nothing drawn";
  }
}

TEST_F(GamePictures, EveryFrameShowsSomethingAndAnimatedFramesDiffer) {
  for (const Expected& e : kGameFiles) {
    SCOPED_TRACE(e.name);
    const auto bitmap = ReadFile(File(e.name));
    if (!bitmap) continue;
    const gdi::PixelBuffer view = bitmap->View();
    const COLORREF key = TopLeft(*bitmap);
    const int width = bitmap->width / e.frames;
    std::vector<std::vector<COLORREF>> frames(static_cast<size_t>(e.frames));
    for (int n = 0; n < e.frames; ++n) {
      int drawn = 0;
      for (int y = 0; y < view.height; ++y) {
        for (int x = n * width; x < (n + 1) * width; ++x) {
          const COLORREF c = gdi::GetColor(view, x, y);
          frames[static_cast<size_t>(n)].push_back(c);
          drawn += c != key;
        }
      }
      EXPECT_GT(drawn, 0) << "frame " << n + 1;
    }
    if (e.frames == 2) {
      EXPECT_NE(frames[0], frames[1]);
    }
  }
}

TEST_F(GamePictures, TurningFramesKeepInsideTheirInscribedCircle) {
  for (const Expected& e : kGameFiles) {
    if (!e.turns) continue;
    SCOPED_TRACE(e.name);
    const auto bitmap = ReadFile(File(e.name));
    if (!bitmap) continue;
    const gdi::PixelBuffer view = bitmap->View();
    const COLORREF key = TopLeft(*bitmap);
    const int width = bitmap->width / e.frames;
    // Every turn about the centre pixel keeps a pixel within this distance inside the frame.
    const int cx = width / 2, cy = bitmap->height / 2;
    const int r = std::min({cx, cy, width - 1 - cx, bitmap->height - 1 - cy});
    for (int n = 0; n < e.frames; ++n) {
      int outside = 0, reach = 0;
      for (int y = 0; y < view.height; ++y) {
        for (int x = 0; x < width; ++x) {
          if (gdi::GetColor(view, n * width + x, y) == key) continue;
          const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
          outside += d2 > r * r;
          reach = std::max(reach, d2);
        }
      }
      EXPECT_EQ(outside, 0) << "frame " << n + 1 << ": drawn pixels outside radius " << r;
      // And the picture uses the room it has: it reaches beyond half the radius.
      EXPECT_GT(reach, r * r / 4) << "frame " << n + 1;
    }
  }
}

TEST_F(GamePictures, HeldDownPauseButtonIsKeyedByTheButtonsBlack) {
  // The held-down picture is keyed with the button picture's top-left colour, which is black.
  const auto pressed = ReadFile(File("PAUSEA.BMP"));
  ASSERT_NE(pressed, nullptr);
  EXPECT_EQ(pressed->width, 80);
  EXPECT_EQ(pressed->height, 40);
  EXPECT_EQ(TopLeft(*pressed), RGB(0, 0, 0));
}

class FormPictures : public WrittenPictures {
 protected:
  static void SetUpTestSuite() { Write(true); }
};

TEST_F(FormPictures, SizesTwentyFourBitsAndBlackBackgrounds) {
  struct Case {
    const char* name;
    int width, height;
  };
  for (const Case& c : {Case{"LifeIcon.bmp", 21, 34}, Case{"PauseButton.bmp", 80, 40}}) {
    SCOPED_TRACE(c.name);
    const auto bitmap = ReadFile(File(c.name));
    if (!bitmap) continue;
    EXPECT_EQ(bitmap->width, c.width);
    EXPECT_EQ(bitmap->height, c.height);
    EXPECT_EQ(bitmap->bitCount, 24);
    EXPECT_EQ(TopLeft(*bitmap), RGB(0, 0, 0));
    EXPECT_GT(ExpectKeyedExactly(File(c.name), RGB(0, 0, 0)), 0) << "nothing drawn";
  }
}

// Finishing a picture: small pictures in code that show what the finish must get right.
TEST(StripFinish, ColoursAKeyWouldSwallowAreMovedOffIt) {
  // Magenta's near neighbours become magenta itself in 5-6-5 and 5-5-5, black's in all three.
  struct Case {
    uint32_t key, colour;
    assets::Layout layout;
  };
  for (const Case& c : {Case{0xFF00FF, 0xFA02FC, assets::Layout::Rgb24},
                        Case{0xFF00FF, 0xFF00FF, assets::Layout::Rgb32},
                        Case{0x000000, 0x030105, assets::Layout::Rgb565},
                        Case{0x000000, 0x000000, assets::Layout::Palette8}}) {
    assets::Picture picture(2, 1);
    const assets::Rgba colour{static_cast<float>(c.colour >> 16 & 0xFF) / 255,
                              static_cast<float>(c.colour >> 8 & 0xFF) / 255,
                              static_cast<float>(c.colour & 0xFF) / 255, 1};
    picture.Fill(assets::Box({1.5f, 0.5f}, {0.5f, 0.5f}), assets::Solid(colour));
    assets::Finish finish;
    finish.key = c.key;
    finish.layout = c.layout;
    const assets::Strip strip = assets::MakeStrip("t.bmp", 1, false, picture, finish);
    ASSERT_TRUE(strip.Opaque(1, 0));
    EXPECT_FALSE(strip.Opaque(0, 0));
    EXPECT_EQ(strip.Pixel(0, 0), c.key);
    EXPECT_TRUE(assets::Distinct(strip.Pixel(1, 0), c.key)) << std::hex << strip.Pixel(1, 0);
  }
}

TEST(StripFinish, PaletteOfManyColoursFitsWithTheKey) {
  // 32 x 16 pixels, every one a different colour: more than a palette holds.
  assets::Picture picture(32, 16);
  picture.Fill(assets::Box({16.5f, 8}, {15.5f, 8}),
               assets::Linear({1, 0}, {32, 16},
                              {{0, assets::Rgb(0, 0, 0)}, {1, assets::Rgb(255, 200, 255)}}));
  picture.Fill(assets::Box({16.5f, 8}, {15.5f, 8}), [](assets::Vec p) {
    return assets::Rgba{p.x / 32, 0.5f, p.y / 16, 0.5f};
  });
  assets::Finish finish;
  finish.key = 0x000000;
  finish.layout = assets::Layout::Palette8;
  const assets::Strip strip = assets::MakeStrip("t.bmp", 1, false, picture, finish);
  const auto bitmap = assets::ToBitmap(strip);
  ASSERT_EQ(bitmap->bitCount, 8);
  EXPECT_LE(bitmap->palette.size(), 256u);
  EXPECT_EQ(bitmap->palette[0], (RGBQUAD{0, 0, 0, 0}));
  const gdi::PixelBuffer view = bitmap->View();
  for (int y = 0; y < 16; ++y) {
    for (int x = 1; x < 32; ++x) {
      ASSERT_NE(gdi::ReadRaw(view, x, y), 0u) << x << ", " << y;
    }
  }
}

// The program itself, as the build and the play script run it.
int RunProgram(const std::string& arguments) {
  const int status = std::system(
      (std::string(KORVANE_ASSETS_PROGRAM) + " " + arguments + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AssetsProgram, WritesEachSetIntoTheFolderItIsGiven) {
  test_support::ScratchFolder scratch;
  EXPECT_EQ(RunProgram("run/here"), 0);
  EXPECT_TRUE(fs::exists(scratch.path() / "run/here/Ship.bmp"));
  EXPECT_TRUE(fs::exists(scratch.path() / "run/here/PAUSEA.BMP"));
  EXPECT_FALSE(fs::exists(scratch.path() / "run/here/LifeIcon.bmp"));
  EXPECT_EQ(RunProgram("--form form"), 0);
  EXPECT_TRUE(fs::exists(scratch.path() / "form/LifeIcon.bmp"));
  EXPECT_TRUE(fs::exists(scratch.path() / "form/PauseButton.bmp"));
  EXPECT_FALSE(fs::exists(scratch.path() / "form/Ship.bmp"));
  EXPECT_EQ(RunProgram("--icons icons"), 0);
  EXPECT_TRUE(fs::exists(scratch.path() / "icons/korvane-48.png"));
  EXPECT_FALSE(fs::exists(scratch.path() / "icons/Ship.bmp"));
}

// Every size an icon theme asks for: a square PNG whose corners are transparent (the tile is
// rounded), whose middle is opaque, and which shows the light hull of the ship there.
TEST(AssetsProgram, IconsAreRoundedTilesOnTransparencyInEverySize) {
  test_support::ScratchFolder scratch;
  ASSERT_EQ(RunProgram("--icons icons"), 0);
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    test_support::PngPicture icon;
    ASSERT_TRUE(test_support::ReadPngWithAlpha("icons/korvane-" + std::to_string(size) + ".png",
                                               icon));
    EXPECT_TRUE(icon.storedAlpha);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    // Channels 0, 1, 2 are red, green and blue, 3 is alpha.
    auto at = [&](int x, int y, int channel) {
      const uint32_t pixel = icon.pixels[static_cast<size_t>(y * size + x)];
      return static_cast<int>(channel == 3 ? pixel >> 24 : (pixel >> (16 - 8 * channel)) & 0xFF);
    };
    for (const auto& [x, y] :
         {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
      EXPECT_EQ(at(x, y, 3), 0) << "corner " << x << ", " << y;
    }
    int light = 0;
    for (int y = size * 3 / 8; y < size * 5 / 8; ++y) {
      for (int x = size * 3 / 8; x < size * 5 / 8; ++x) {
        EXPECT_EQ(at(x, y, 3), 255) << x << ", " << y;
        light += at(x, y, 0) > 180 && at(x, y, 1) > 180 && at(x, y, 2) > 180;
      }
    }
    EXPECT_GE(light, size * size / 64) << "the ship's hull";
  }
}

TEST(AssetsProgram, RefusesBadArgumentsAndFoldersItCannotWrite) {
  test_support::ScratchFolder scratch;
  EXPECT_EQ(RunProgram(""), 2);
  EXPECT_EQ(RunProgram("--bogus out"), 2);
  EXPECT_EQ(RunProgram("one two"), 2);
  EXPECT_EQ(RunProgram("--icons --form out"), 2);
  std::ofstream("plain-file") << "x";
  EXPECT_EQ(RunProgram("plain-file"), 1);
  EXPECT_EQ(RunProgram("plain-file/below"), 1);
}

}  // namespace
