// Bitmaps with their canvas: sizes, pixel formats with conversion, scan lines from the top,
// pixels, fills and copies, loading and saving, and text measuring.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/forms/Graphics.h"
#include "platform/gdi/Resources.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Adds nothing to its base; the empty class only gives these tests their own suite name on top of
// the shared headless set-up.
class GraphicsTest : public test_support::HeadlessTest {};

TEST_F(GraphicsTest, NewBitmapTakesTheBrushColourAndKeepsItsPictureWhenResized) {
  TBitmap bitmap;
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(bitmap.PixelFormat(), pfDevice);
  // The brush colour has to be set before SetSize, because the resize itself fills the area it
  // adds; setting it afterwards would leave the existing pixels as they are.
  bitmap.Canvas()->Brush()->Color = clFuchsia;
  bitmap.SetSize(3, 2);
  EXPECT_EQ(bitmap.Canvas()->Pixels(2, 1), clFuchsia);
  bitmap.Canvas()->SetPixels(1, 1, clLime);
  // A second colour between the two resizes tells old area from new: (0, 0) must stay fuchsia from
  // the first fill, while (3, 2), outside the old 3 x 2 picture, must come out navy.
  bitmap.Canvas()->Brush()->Color = clNavy;
  bitmap.SetSize(4, 3);
  EXPECT_EQ(bitmap.Canvas()->Pixels(1, 1), clLime) << "old picture kept";
  EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), clFuchsia);
  EXPECT_EQ(bitmap.Canvas()->Pixels(3, 2), clNavy) << "new area in the brush colour";
  // A read outside the 4 x 3 picture is answered with a marker value, not an exception.
  EXPECT_EQ(bitmap.Canvas()->Pixels(9, 9), gdi::CLR_INVALID);
}

TEST_F(GraphicsTest, PixelFormatsConvertAndKeepColoursTheyCanHold) {
  struct Case {
    TPixelFormat format;
    int bytesPerPixel;
  };
  const Case cases[] = {{pf8bit, 1}, {pf15bit, 2}, {pf16bit, 2}, {pf24bit, 3}, {pf32bit, 4}};
  for (const Case& c : cases) {
    TBitmap bitmap;
    bitmap.SetSize(5, 4);
    // Drawn before the format is set, so SetPixelFormat has to convert an existing picture. The
    // colours have channels of 0 or 255 alone, which 5 and 6 bit channels hold exactly; a middle
    // tone could come back rounded.
    bitmap.Canvas()->SetPixels(0, 0, clRed);
    bitmap.Canvas()->SetPixels(4, 3, clBlue);
    bitmap.Canvas()->SetPixels(2, 1, clWhite);
    bitmap.SetPixelFormat(c.format);
    EXPECT_EQ(bitmap.PixelFormat(), c.format);
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(bitmap.Canvas()->Pixels(4, 3), clBlue);
    EXPECT_EQ(bitmap.Canvas()->Pixels(2, 1), clWhite);
    auto* row0 = static_cast<uint8_t*>(bitmap.ScanLine(0));
    auto* row1 = static_cast<uint8_t*>(bitmap.ScanLine(1));
    ASSERT_NE(row0, nullptr);
    // The distance is taken as an absolute value because rows may lie in memory in either
    // direction, and as a lower bound because rows are padded: 5 pixels of 3 bytes make 15, stored
    // as 16.
    EXPECT_GE(std::abs(row1 - row0), 5 * c.bytesPerPixel) << "rows hold the format's pixels";
    // With four rows the valid indices are 0 to 3, so 4 is the first one past the end; both bad
    // indices give null.
    EXPECT_EQ(bitmap.ScanLine(4), nullptr);
    EXPECT_EQ(bitmap.ScanLine(-1), nullptr);
  }
}

TEST_F(GraphicsTest, ScanLineZeroIsTheTopRow) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(2, 3);
  bitmap.Canvas()->SetPixels(0, 0, RGB(1, 2, 3));
  // Second pixel of the last row: at 3 bytes a pixel it starts at byte 3, so its blue 9 is found
  // at bottom[3] and its red 7 at bottom[5].
  bitmap.Canvas()->SetPixels(1, 2, RGB(7, 8, 9));
  auto* top = static_cast<uint8_t*>(bitmap.ScanLine(0));
  auto* bottom = static_cast<uint8_t*>(bitmap.ScanLine(2));
  EXPECT_EQ(top[0], 3);  // blue, green, red
  EXPECT_EQ(top[2], 1);
  EXPECT_EQ(bottom[3], 9);
  EXPECT_EQ(bottom[5], 7);
}

TEST_F(GraphicsTest, FillCopyAndDraw) {
  TBitmap source;
  source.SetSize(4, 4);
  // The brush changes after SetSize, so the picture is still white and the fill below turns just
  // columns 0 and 1 red. The edge between the halves is what the stretched copy is checked by.
  source.Canvas()->Brush()->Color = clRed;
  source.Canvas()->FillRect(Rect(0, 0, 2, 4));
  TBitmap target;
  target.SetPixelFormat(pf16bit);
  target.SetSize(8, 8);
  // Doubling gives each source column two target columns: 3 comes from source column 1, the last
  // red one, and 4 from column 2, the first white one. The copy also converts to 16 bits on the
  // way.
  target.Canvas()->CopyRect(Rect(0, 0, 8, 8), source.Canvas(), Rect(0, 0, 4, 4));
  EXPECT_EQ(target.Canvas()->Pixels(3, 7), clRed) << "stretched twice";
  EXPECT_EQ(target.Canvas()->Pixels(4, 0), clWhite);
  TBitmap small;
  small.SetSize(2, 2);
  small.Canvas()->Brush()->Color = clLime;
  small.Canvas()->FillRect(Rect(0, 0, 2, 2));
  // The 2 x 2 picture covers 6 to 7 in both directions, so (7, 7) is its far corner and (5, 5)
  // lies just outside it.
  target.Canvas()->Draw(6, 6, &small);
  EXPECT_EQ(target.Canvas()->Pixels(7, 7), clLime);
  EXPECT_EQ(target.Canvas()->Pixels(5, 5), clWhite);
}

TEST_F(GraphicsTest, SavedBitmapLoadsBackWithItsLayout) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf16bit);
  bitmap.SetSize(3, 2);
  // 248 is 31 * 8 and 252 is 63 * 4, the top values of a 5 bit and a 6 bit channel. Widening maps
  // a full channel to 255, so the colour read back is brighter than the one set.
  bitmap.Canvas()->SetPixels(2, 1, RGB(248, 252, 0));
  bitmap.SaveToFile("saved.bmp");
  // Starts without any format or size of its own, so the 16 bit layout checked below can come from
  // the file alone.
  TBitmap loaded;
  loaded.LoadFromFile("SAVED.BMP");  // found without regard to case
  EXPECT_EQ(loaded.PixelFormat(), pf16bit);
  EXPECT_EQ(loaded.Width(), 3);
  EXPECT_EQ(loaded.Canvas()->Pixels(2, 1), RGB(255, 255, 0)) << "5-6-5 widened";
}

TEST_F(GraphicsTest, LoadingFailuresRaiseAndKeepTheBitmap) {
  TBitmap bitmap;
  bitmap.SetSize(2, 2);
  EXPECT_THROW(bitmap.LoadFromFile("missing.bmp"), EFOpenError);
  // The text begins with the right two signature bytes, so the refusal must come from what follows
  // them. The stream is a temporary, closed at the end of this statement, so the bytes are on disk
  // before the load.
  std::ofstream("bad.bmp") << "BM this is no bitmap";
  try {
    bitmap.LoadFromFile("bad.bmp");
    FAIL() << "a corrupt file must not load";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find("Bitmap image is not valid"), std::string::npos);
  }
  // Checked after both failures: neither the missing nor the corrupt file may have replaced the 2
  // x 2 picture.
  EXPECT_EQ(bitmap.Width(), 2);
}

// Names that are not regular files, as a world read from a file may give: refused at once with
// the usual error naming the file, never read without end, the bitmap kept.
TEST_F(GraphicsTest, FoldersAndDevicesAreNoBitmaps) {
  // The folder carries a bitmap's extension, so the name gives no hint and the kind of file has to
  // be looked up.
  std::filesystem::create_directory("Ship.bmp");
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {{"Ship.bmp", "Bitmap image is not valid: Ship.bmp: a folder, not a file"},
               {"/dev/zero", "Bitmap image is not valid: /dev/zero: not a regular file"},
               {"/dev/null", "Bitmap image is not valid: /dev/null: not a regular file"}};
  for (const auto& c : cases) {
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    try {
      bitmap.LoadFromFile(c.name);
      // Records the failure without leaving the test, so the remaining names are still tried.
      ADD_FAILURE() << c.name << " loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(std::string(e.what()), c.reason);
    }
    EXPECT_EQ(bitmap.Width(), 2) << c.name;
    // The GDI call has no exceptions to raise; it must refuse the same names with a null handle.
    EXPECT_EQ(LoadImage(nullptr, c.name, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr) << c.name;
  }
}

// A form's stored pictures are compiled into the program: loaded by resource name, never from a
// file of that name, and a missing or broken one raises without touching the bitmap.
TEST_F(GraphicsTest, BitmapsLoadFromTheProgramsResources) {
  TBitmap stored;
  stored.SetPixelFormat(pf24bit);
  stored.SetSize(3, 2);
  stored.Canvas()->SetPixels(2, 1, clLime);
  stored.SaveToFile("stored.bmp");
  std::ifstream file("stored.bmp", std::ios::binary);
  static std::vector<uint8_t> bytes;  // resources must outlive the program's use of them
  // Filled before it is registered, because the registration takes the vector's data pointer and a
  // later change of size could move the bytes. Assigning, not initialising, also refreshes the
  // static vector if the test runs again in one process.
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  gdi::RegisterResource("Stored.bmp", bytes.data(), bytes.size());
  static const uint8_t broken[] = {'B', 'M', 1, 2, 3};
  gdi::RegisterResource("Broken.bmp", broken, sizeof broken);
  // With the file gone, the load below can be served only by the registered bytes. It asks for the
  // name in capitals, so the lookup must ignore case.
  std::remove("stored.bmp");

  TBitmap bitmap;
  bitmap.LoadFromResourceName(GetModuleHandle(nullptr), "STORED.BMP");
  EXPECT_EQ(bitmap.Width(), 3);
  EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
  EXPECT_EQ(bitmap.Canvas()->Pixels(2, 1), clLime);

  // Puts a readable bitmap of exactly that name on disk, so the expected exception proves there is
  // no fallback to files.
  stored.SaveToFile("OnDisk.bmp");  // a file is no resource
  try {
    bitmap.LoadFromResourceName(GetModuleHandle(nullptr), "OnDisk.bmp");
    FAIL() << "loaded a file as a resource";
  } catch (const EResNotFound& e) {
    EXPECT_STREQ(e.what(), "Resource OnDisk.bmp not found");
  }
  EXPECT_THROW(bitmap.LoadFromResourceName(GetModuleHandle(nullptr), "Broken.bmp"),
               EInvalidGraphic);
  EXPECT_EQ(bitmap.Canvas()->Pixels(2, 1), clLime) << "the bitmap is unchanged";
  // The registrations are not tied to any object here, so they are taken back by hand before later
  // tests look up resources.
  gdi::UnregisterResource("Stored.bmp");
  gdi::UnregisterResource("Broken.bmp");
}

TEST_F(GraphicsTest, CanvasTextMeasuresLikeGdi) {
  TBitmap bitmap;
  bitmap.SetSize(200, 40);
  TFont& font = *bitmap.Canvas()->Font();
  font.Name = "Times New Roman";
  // In GDI a negative height asks for the character height, without the internal leading a
  // positive cell height includes.
  font.Height = -24;
  font.Style = fsBold | fsItalic;
  const std::string text = "\xCA\xEE\xF0\xE2\xE0\xED";
  HDC dc = GetDC(nullptr);
  // The reference measurement: the same font handle in a screen context, so the canvas must agree
  // with GDI itself and not with fixed numbers that would depend on the installed fonts.
  SelectObject(dc, font.Handle());
  SIZE size;
  GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &size);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(bitmap.Canvas()->TextWidth(text), size.cx);
  EXPECT_EQ(bitmap.Canvas()->TextHeight(text), size.cy);

  // The bitmap starts white, so white letters can be told from their surroundings only on a
  // background of another colour.
  bitmap.Canvas()->Brush()->Color = clBlack;
  font.Color = clWhite;
  bitmap.Canvas()->TextOut(0, 0, text);
  int lit = 0;
  for (int y = 0; y < size.cy; ++y) {
    // Counts pure white pixels alone; other shades add nothing, and the bound of 30 just shows
    // that letters were drawn.
    for (int x = 0; x < size.cx; ++x) lit += bitmap.Canvas()->Pixels(x, y) == clWhite;
  }
  EXPECT_GT(lit, 30);
  EXPECT_EQ(bitmap.Canvas()->Pixels(size.cx + 5, 5), clWhite) << "outside the text: untouched";
}

TEST_F(GraphicsTest, ChangingTheCanvasFontReleasesTheOldOne) {
  TBitmap bitmap;
  bitmap.SetSize(100, 30);
  TCanvas& canvas = *bitmap.Canvas();
  // Drawing first puts the font to use in the canvas, so the change of name below replaces a font
  // that is selected at that moment.
  canvas.TextOut(0, 0, "a");
  HFONT first = canvas.Font()->Handle();
  canvas.Font()->Name = "Times New Roman";
  // Draws again so the canvas takes up the changed font before the old handle is examined. GDI
  // fonts must not be deleted while selected, so the release depends on the order of these steps.
  canvas.TextOut(0, 0, "b");
  HFONT second = canvas.Font()->Handle();
  EXPECT_NE(first, second);
  EXPECT_FALSE(gdi::IsLive(first)) << "replaced while selected, yet deleted";
  EXPECT_TRUE(gdi::IsLive(second));
}

TEST(FontTest, SizeAndHeightAgreeAtNinetySixDots) {
  TFont font;
  // At 96 dots an inch, 12 points are 12 * 96 / 72 = 16 pixels, held as a negative height.
  // Assigning -24 directly must show up in Size as 24 * 72 / 96 = 18, so the two cannot drift
  // apart.
  font.SetSize(12);
  EXPECT_EQ(font.Height, -16);
  EXPECT_EQ(font.Size(), 12);
  font.Height = -24;
  EXPECT_EQ(font.Size(), 18);
}

}  // namespace
