// LoadImage: embedded resources before files, files on request (names matched without regard
// to case), and loading scaled to a requested size in the bitmap's own layout.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <list>

#include "platform/gdi/BmpCodec.h"
#include "platform/gdi/Resources.h"
#include "tests/platform/gdi/GdiTestUtil.h"

namespace {

namespace fs = std::filesystem;

// Runs each test in an empty folder of its own, as the game reads bitmaps from its folder.
class LoadImageTest : public ::testing::Test {
 protected:
  // The current folder belongs to the whole process, so the old one is saved before the switch and
  // TearDown can put it back.
  void SetUp() override {
    previous_ = fs::current_path();
    // The process id and the test name together keep test processes running side by side out of
    // each other's files.
    folder_ = fs::temp_directory_path() /
              ("korvane-loadimage-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    fs::current_path(folder_);
  }
  // Registered names live outside the fixture, so they are withdrawn here or a later test would
  // still find them. The process steps out of the folder before the folder is removed.
  void TearDown() override {
    for (const std::string& name : resources_) gdi::UnregisterResource(name);
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

  // A 2 x 1 24-bit bitmap whose left pixel is `color`.
  static std::vector<uint8_t> TinyFile(COLORREF color) {
    auto bitmap = gdi_test::MakeDib(gdi_test::k24, 2, 1);
    gdi::SetColor(bitmap->View(), 0, 0, color);
    return gdi::WriteBmp(*bitmap);
  }
  static void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // The bytes are copied into stored_ first, because RegisterResource is given a bare pointer and
  // size, and the caller's vector is often a temporary.
  void AddResource(const std::string& name, const std::vector<uint8_t>& bytes) {
    stored_.push_back(bytes);
    gdi::RegisterResource(name, stored_.back().data(), stored_.back().size());
    resources_.push_back(name);
  }
  // The image must not be null: the handle is dereferenced at once, so tests assert on it first.
  static COLORREF LeftPixel(HANDLE image) {
    return gdi::GetColor(static_cast<HBITMAP>(image)->View(), 0, 0);
  }

 private:
  fs::path previous_, folder_;
  std::vector<std::string> resources_;
  // A list does not move its elements as it grows, so pointers handed out by AddResource stay good
  // until the fixture ends.
  std::list<std::vector<uint8_t>> stored_;
};

using Owned = gdi::OwnedBitmap;
// Wraps the raw handle so that a loaded bitmap is deleted when the test drops it. A failed load
// gives an empty owner, which compares equal to nullptr. Leaving cx and cy at 0 asks for the
// picture's own size.
Owned Load(const char* name, UINT flags, int cx = 0, int cy = 0) {
  return Owned(static_cast<HBITMAP>(LoadImage(nullptr, name, IMAGE_BITMAP, cx, cy, flags)));
}

// Ship.bmp exists both as a blue resource and as a red file, so the colour of the left pixel tells
// which source was read.
TEST_F(LoadImageTest, ResourceFirstFileOnRequest) {
  AddResource("Ship.bmp", TinyFile(RGB(0, 0, 255)));
  WriteFile("Ship.bmp", TinyFile(RGB(255, 0, 0)));
  WriteFile("Rock.bmp", TinyFile(RGB(0, 255, 0)));

  auto fromResource = Load("Ship.bmp", LR_DEFAULTCOLOR);
  ASSERT_NE(fromResource, nullptr);
  EXPECT_EQ(LeftPixel(fromResource.get()), RGB(0, 0, 255));
  auto caseless = Load("SHIP.BMP", LR_CREATEDIBSECTION);
  ASSERT_NE(caseless, nullptr);
  EXPECT_EQ(LeftPixel(caseless.get()), RGB(0, 0, 255));

  auto fromFile = Load("Ship.bmp", LR_LOADFROMFILE);
  ASSERT_NE(fromFile, nullptr);
  EXPECT_EQ(LeftPixel(fromFile.get()), RGB(255, 0, 0));

  // A file alone is not found without LR_LOADFROMFILE; the caller retries with it.
  EXPECT_EQ(Load("Rock.bmp", LR_DEFAULTCOLOR), nullptr);
  // The file on disk is Rock.bmp. Where file names are case-sensitive, opening the given name as
  // it stands would miss it.
  auto rock = Load("rock.BMP", LR_LOADFROMFILE);
  ASSERT_NE(rock, nullptr);
  EXPECT_EQ(LeftPixel(rock.get()), RGB(0, 255, 0));
}

TEST_F(LoadImageTest, FailuresGiveNull) {
  // Five bytes carry the right signature but end inside the 14-byte file header.
  WriteFile("Broken.bmp", {'B', 'M', 1, 2, 3});
  AddResource("Broken.bmp", {'B', 'M', 0});
  // This file is valid, so the last two checks can fail only through their arguments: a negative
  // width and an image type other than IMAGE_BITMAP.
  WriteFile("Good.bmp", TinyFile(RGB(1, 2, 3)));
  EXPECT_EQ(Load("Broken.bmp", LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(Load("Broken.bmp", 0), nullptr);
  EXPECT_EQ(Load("Missing.bmp", LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(Load(nullptr, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(Load("Good.bmp", LR_LOADFROMFILE, -1, 0), nullptr);
  EXPECT_EQ(LoadImage(nullptr, "Good.bmp", IMAGE_BITMAP + 1, 0, 0, LR_LOADFROMFILE), nullptr);
}

TEST_F(LoadImageTest, ScaledToTheRequestedSizeInTheSameLayout) {
  // 640 x 480, 8 bits: columns in 10 bands of palette entries, rows in 8 bands.
  auto picture = gdi_test::MakeDib(gdi_test::kPal8, 640, 480);
  const gdi::PixelBuffer view = picture->View();
  // Raw values run from 0 to 79: pixel (639, 479) gets 9 + 10 * 7 = 79, well inside the 256
  // palette entries.
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x)
      gdi::WriteRaw(view, x, y, static_cast<uint32_t>(x / 64 + 10 * (y / 60)));
  }
  WriteFile("Back.bmp", gdi::WriteBmp(*picture));

  struct Case {
    int cx, cy, width, height;
  };
  // A zero side keeps the picture's own length, so 800 x 0 stretches the width and leaves 480
  // rows.
  for (const Case c :
       {Case{800, 600, 800, 600}, Case{0, 0, 640, 480}, Case{800, 0, 800, 480}, Case{3, 2, 3, 2}}) {
    SCOPED_TRACE(std::to_string(c.cx) + " x " + std::to_string(c.cy));
    auto scaled = Load("Back.bmp", LR_LOADFROMFILE, c.cx, c.cy);
    ASSERT_NE(scaled, nullptr);
    BITMAP bm;
    ASSERT_NE(GetObject(scaled.get(), sizeof(bm), &bm), 0);
    EXPECT_EQ(bm.bmWidth, c.width);
    EXPECT_EQ(bm.bmHeight, c.height);
    EXPECT_EQ(bm.bmBitsPixel, 8);
    EXPECT_EQ(scaled->palette, picture->palette);
    EXPECT_FALSE(scaled->topDown);
    // Band corners land where the scale puts them: nearest neighbour, no new colours.
    const gdi::PixelBuffer s = scaled->View();
    for (int y = 0; y < c.height; ++y) {
      // The step samples about seven columns a row: 115 for a width of 800, and 1 for a width of
      // 3, so it cannot be zero.
      for (int x = 0; x < c.width; x += 1 + c.width / 7) {
        // The centre of each target pixel is mapped back to the source. With 3 columns, x = 1
        // reads column 3 * 640 / 6 = 320; with 2 rows, y = 1 reads row 3 * 480 / 4 = 360.
        const int sx = (2 * x + 1) * 640 / (2 * c.width), sy = (2 * y + 1) * 480 / (2 * c.height);
        ASSERT_EQ(gdi::ReadRaw(s, x, y), gdi::ReadRaw(view, sx, sy)) << x << "," << y;
      }
    }
  }
}

}  // namespace
