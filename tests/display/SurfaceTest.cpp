// Surfaces: colour conversion and keys, bitmaps and text drawn in through GDI, and the
// display's three surface makers.
#include "tests/display/DisplayFixture.h"
#include "tests/support/SurfaceDescs.h"

namespace {

using display_test::DisplayTest;
using display_test::MakeDib;
using display_test::MakePicture;
using display_test::Picture;
using display_test::WriteBmpFile;

// Adds a window and a display that each test creates itself, because the pixel format must be
// chosen first. CreateDisplay may be called repeatedly in one test: the same display is then
// created anew on a new window, and the base fixture destroys the windows at the end.
class DisplaySurfaceTest : public DisplayTest {
 protected:
  // A windowed display in the given default format.
  void CreateDisplay(int bits = 32, uint32_t red = 0, uint32_t green = 0, uint32_t blue = 0) {
    // ASSERT macros leave the enclosing function with a plain return, so a helper that uses them
    // has to return void.
    ASSERT_TRUE(ddraw::SetDefaultDisplayFormat(bits, red, green, blue));
    hwnd_ = MakeWindow(20, 20, 160, 120);
    ASSERT_EQ(display_.CreateWindowedDisplay(hwnd_, 16, 16, 40, 60), S_OK);
  }

  HWND hwnd_ = nullptr;
  TDisplay display_;
};

// --- Colours and keys ---------------------------------------------------------------------

TEST_F(DisplaySurfaceTest, ColorToPixelGivesTheStoredValueAndPutsPixelZeroBack) {
  struct Case {
    const char* name;
    int bits;
    uint32_t red, green, blue;
    // TColor holds red in its lowest byte and blue in its third, the reverse of the 32-bit pixels:
    // 0x00FF0000 is blue here and gives 0x001F in 5-6-5, and 0x000000FF is red and gives
    // 0x00FF0000 at 32 bits.
    TColor color;
    uint32_t expected;
    // The top-left pixel has to survive a trip through GDI, and the comparison afterwards is
    // exact, so a value that GDI would round could not be used here.
    std::vector<uint32_t> before;  // 3 x 2 raw pixels, all exact in GDI colours
  };
  // White shows the width of the format: all 16 bits set in 5-6-5 give 0xFFFF, while 5-5-5 leaves
  // the top bit clear and gives 0x7FFF.
  const Case cases[] = {
      {"5-6-5 white",
       16,
       0xF800,
       0x07E0,
       0x001F,
       0x00FFFFFF,
       0xFFFF,
       {0x07E0, 0xF800, 0x001F, 0x0000, 0xFFFF, 0x07E0}},
      {"5-6-5 blue",
       16,
       0xF800,
       0x07E0,
       0x001F,
       0x00FF0000,
       0x001F,
       {0xF800, 0x07E0, 0xFFFF, 0x001F, 0x0000, 0xF800}},
      {"5-5-5 white",
       16,
       0x7C00,
       0x03E0,
       0x001F,
       0x00FFFFFF,
       0x7FFF,
       {0x03E0, 0x7C00, 0x001F, 0x0000, 0x7FFF, 0x03E0}},
      {"24 green",
       24,
       0,
       0,
       0,
       0x0000FF00,
       0x0000FF00,
       {0x00123456, 0x00FFFFFF, 0x00ABCDEF, 0, 1, 2}},
      {"32 red",
       32,
       0,
       0,
       0,
       0x000000FF,
       0x00FF0000,
       {0x00123456, 0x00FFFFFF, 0x00ABCDEF, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreateDisplay(c.bits, c.red, c.green, c.blue);
    std::unique_ptr<TSurface> surface;
    ASSERT_EQ(display_.CreateSurface(&surface, 3, 2), S_OK);
    WriteAll(surface->FDDSurface.Get(), c.before);
    EXPECT_EQ(surface->ColorToPixel(c.color), c.expected);
    EXPECT_EQ(ReadAll(surface->FDDSurface.Get()), c.before);
    // No colour: the raw top-left pixel as it is.
    EXPECT_EQ(surface->ColorToPixel(0xFFFFFFFF), c.before[0]);
    // With no colour to convert nothing may be written, so the content must again be unchanged.
    EXPECT_EQ(ReadAll(surface->FDDSurface.Get()), c.before);
  }
}

TEST_F(DisplaySurfaceTest, ColorToPixelWhenTheSurfaceCannotBeRead) {
  CreateDisplay();
  TSurface empty;
  // Without a surface the result is 0, which is also the raw value of black; the caller cannot
  // tell the two apart by the value.
  EXPECT_EQ(empty.ColorToPixel(clRed), 0u);
  std::unique_ptr<TSurface> surface;
  ASSERT_EQ(display_.CreateSurface(&surface, 2, 1), S_OK);
  ddraw::FailNext("Lock", DDERR_SURFACEBUSY);
  // A surface that exists but cannot be locked gives all bits set instead of 0.
  EXPECT_EQ(surface->ColorToPixel(clRed), 0xFFFFFFFFu);
}

TEST_F(DisplaySurfaceTest, SetColorKeyKeysOnTheConvertedColour) {
  CreateDisplay(16, 0xF800, 0x07E0, 0x001F);
  std::unique_ptr<TSurface> surface;
  ASSERT_EQ(display_.CreateSurface(&surface, 2, 1), S_OK);
  ASSERT_EQ(surface->SetColorKey(clBlue), DD_OK);
  EXPECT_TRUE(surface->IsColorKeyed());
  DDCOLORKEY key;
  ASSERT_EQ(surface->FDDSurface->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  // Low and high are the same value, so the key matches exactly one pixel value and not a range.
  // clBlue is 0x00FF0000 as a TColor and becomes the five low bits, 0x001F, in this format.
  EXPECT_EQ(key.dwColorSpaceLowValue, 0x001Fu);
  EXPECT_EQ(key.dwColorSpaceHighValue, 0x001Fu);
}

TEST_F(DisplaySurfaceTest, SetColorKeyMarksTheSurfaceKeyedOnlyWhenThereIsOne) {
  CreateDisplay();
  TSurface empty;
  // With no DirectDraw surface to key, the call fails and leaves the wrapper's flag unset, unlike
  // the refused key below.
  EXPECT_EQ(empty.SetColorKey(clRed), E_POINTER);
  EXPECT_FALSE(empty.IsColorKeyed());

  // Keyed even though DirectDraw refused the key, so blits then ask for a key that is not there.
  std::unique_ptr<TSurface> surface;
  ASSERT_EQ(display_.CreateSurface(&surface, 2, 1), S_OK);
  ddraw::FailNext("SetColorKey", DDERR_GENERIC);
  EXPECT_EQ(surface->SetColorKey(clRed), DDERR_GENERIC);
  EXPECT_TRUE(surface->IsColorKeyed());
  // The blit goes by the wrapper's flag and asks for source keying; DirectDraw finds no key on the
  // surface and refuses.
  EXPECT_EQ(display_.Blt(0, 0, surface.get(), nullptr), DDERR_NOCOLORKEY);
}

TEST_F(DisplaySurfaceTest, GetDDrawSurfaceAndDestroySurface) {
  CreateDisplay();
  std::unique_ptr<TSurface> surface;
  ASSERT_EQ(display_.CreateSurface(&surface, 2, 1), S_OK);
  ComPtr<IDirectDrawSurface7> dd;
  surface->GetDDrawSurface(dd);
  EXPECT_EQ(dd.Get(), surface->FDDSurface.Get());
  // At this point the wrapper and dd each hold a reference. DestroySurface drops only the
  // wrapper's, so the count stays; resetting dd drops the last one and the surface goes.
  const int live = ddraw::LiveSurfaces();
  EXPECT_EQ(surface->DestroySurface(), S_OK);
  EXPECT_FALSE(surface->FDDSurface);
  EXPECT_EQ(ddraw::LiveSurfaces(), live) << "our reference keeps it";
  dd.Reset();
  EXPECT_EQ(ddraw::LiveSurfaces(), live - 1);
  // From an emptied wrapper the caller gets an empty pointer and no error code, so the pointer
  // itself has to be checked.
  surface->GetDDrawSurface(dd);
  EXPECT_FALSE(dd);

  // The wrapper can be given a new surface.
  DDSURFACEDESC2 desc = test_support::OffscreenDesc(5, 4);
  // The size fields must be those of the new surface, 5 x 4, and not the 2 x 1 of the one
  // destroyed above.
  ASSERT_EQ(surface->CreateDDSurface(display_.FDirectDraw.Get(), desc), S_OK);
  EXPECT_EQ(surface->FWidth, 5);
  EXPECT_EQ(surface->FHeight, 4);
}

// --- Bitmaps ------------------------------------------------------------------------------

// 64 x 32: four vertical bands of 16 columns, each with its own top and bottom colour.
uint32_t BandColour(int x, int y) {
  static const uint32_t colours[2][4] = {{0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFF00},
                                         {0x00FF00FF, 0x0000FFFF, 0x00808080, 0x00FFFFFF}};
  // Valid for x from 0 to 63 only, as x / 16 picks one of four columns. For example (20, 17) takes
  // row 1, column 1: 0x0000FFFF.
  return colours[y < 16 ? 0 : 1][x / 16];
}

// The destination is the entire surface whatever its size, and the four numbers choose the part of
// the bitmap that is stretched over it. A width and height of 0 stand for the full bitmap.
TEST_F(DisplaySurfaceTest, DrawBitmapStretchesTheSourceRectangleOverTheWholeSurface) {
  struct Case {
    const char* name;
    int x, y, width, height;
    int shownX, shownY, shownWidth, shownHeight;  // the part of the bitmap that fills the surface
  };
  const Case cases[] = {
      {"whole bitmap, sizes 0", 0, 0, 0, 0, 0, 0, 64, 32},
      {"16 x 32 part", 16, 0, 16, 32, 16, 0, 16, 32},
  };
  CreateDisplay();
  const Picture picture = MakePicture(64, 32, BandColour);
  auto bitmap = MakeDib(picture);
  ASSERT_NE(bitmap, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TSurface> surface;
    ASSERT_EQ(display_.CreateSurface(&surface, 128, 64), S_OK);
    ASSERT_EQ(surface->DrawBitmap(bitmap.get(), c.x, c.y, c.width, c.height), S_OK);
    std::vector<uint32_t> expected;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 128; ++x) {
        // Maps a surface pixel back to the bitmap pixel shown there, rounding down. With the whole
        // bitmap, x = 40 gives 40 * 64 / 128 = 20, in the second band. With the 16 x 32 part, x =
        // 64 gives 16 + 64 * 16 / 128 = 24, and every column falls in 16 to 31, so that band alone
        // fills the surface.
        expected.push_back(
            BandColour(c.shownX + x * c.shownWidth / 128, c.shownY + y * c.shownHeight / 64));
      }
    }
    EXPECT_EQ(ReadAll(surface->FDDSurface.Get()), expected);
  }
  // The bitmap is still the caller's and free to be deleted.
  EXPECT_TRUE(DeleteObject(bitmap.release()));
}

TEST_F(DisplaySurfaceTest, DrawBitmapFailures) {
  CreateDisplay();
  auto bitmap = MakeDib(MakePicture(2, 2, [](int, int) { return 0x00FF0000u; }));
  TSurface empty;
  // A missing surface and a missing bitmap are both reported as E_INVALIDARG, before DirectDraw is
  // called.
  EXPECT_EQ(empty.DrawBitmap(bitmap.get(), 0, 0, 0, 0), E_INVALIDARG);
  std::unique_ptr<TSurface> surface;
  ASSERT_EQ(display_.CreateSurface(&surface, 2, 2), S_OK);
  EXPECT_EQ(surface->DrawBitmap(nullptr, 0, 0, 0, 0), E_INVALIDARG);

  // The surface is not lost here, yet the injected failure is hit: DrawBitmap calls Restore every
  // time and gives up with that error if it fails.
  ddraw::FailNext("Restore", DDERR_GENERIC);
  EXPECT_EQ(surface->DrawBitmap(bitmap.get(), 0, 0, 0, 0), DDERR_GENERIC);
  // Restore succeeds this time and the next step, getting a device context, fails. DirectDraw's
  // code is passed on unchanged in both cases.
  ddraw::FailNext("GetDC", DDERR_CANTCREATEDC);
  EXPECT_EQ(surface->DrawBitmap(bitmap.get(), 0, 0, 0, 0), DDERR_CANTCREATEDC);
  // Nothing was drawn, and the bitmap is not left selected anywhere.
  EXPECT_EQ(ReadAll(surface->FDDSurface.Get()), std::vector<uint32_t>(4, 0));
  // Windows refuses to delete a bitmap that is selected into a device context, so success shows
  // that the failed calls cleaned up. release() gives up the ownership first, which keeps the
  // bitmap from being deleted twice.
  EXPECT_TRUE(DeleteObject(bitmap.release()));
}

TEST_F(DisplaySurfaceTest, DrawBitmapRestoresALostSurfaceFirst) {
  CreateDisplay();
  auto bitmap = MakeDib(MakePicture(2, 2, [](int, int) { return 0x00FF0000u; }));
  std::unique_ptr<TSurface> surface;
  ASSERT_EQ(display_.CreateSurface(&surface, 2, 2), S_OK);
  ddraw::LoseAllSurfaces();
  // Locking or drawing on a lost surface fails, so S_OK is only possible if the restore came
  // first. The caller does not have to restore the surface before drawing.
  ASSERT_EQ(surface->DrawBitmap(bitmap.get(), 0, 0, 0, 0), S_OK);
  EXPECT_EQ(surface->FDDSurface->IsLost(), DD_OK);
  EXPECT_EQ(ReadAll(surface->FDDSurface.Get()), std::vector<uint32_t>(4, 0x00FF0000));
}

// --- Surfaces from bitmaps ------------------------------------------------------------------

uint32_t Quadrant(int x, int y, int width, int height) {
  static const uint32_t colours[2][2] = {{0x00FF0000, 0x0000FF00}, {0x000000FF, 0x00FFFF00}};
  // Splits at half the given size, so the same picture can be described at any scale: at 640 x
  // 480, (317, 243) is in the left and lower half and gives 0x000000FF.
  return colours[y < height / 2 ? 0 : 1][x < width / 2 ? 0 : 1];
}

// The resource and the file of the same name differ in both size and colour, 4 x 2 red against 6 x
// 3 blue, so the surface shows plainly which of them was loaded.
TEST_F(DisplaySurfaceTest, BitmapResourceIsUsedBeforeAFileOfTheSameName) {
  CreateDisplay();
  RegisterBmpResource("Ship.bmp", MakePicture(4, 2, [](int, int) { return 0x00FF0000u; }));
  WriteBmpFile("Ship.bmp", MakePicture(6, 3, [](int, int) { return 0x000000FFu; }));
  WriteBmpFile("Other.bmp", MakePicture(6, 3, [](int, int) { return 0x000000FFu; }));

  std::unique_ptr<TSurface> surface;
  ASSERT_EQ(display_.CreateSurfaceFromBitmap(&surface, "Ship.bmp", 0, 0), S_OK);
  EXPECT_EQ(surface->FWidth, 4);
  EXPECT_EQ(surface->FHeight, 2);
  EXPECT_EQ(ReadAll(surface->FDDSurface.Get()), std::vector<uint32_t>(8, 0x00FF0000));

  // Without a resource of that name the file is read.
  ASSERT_EQ(display_.CreateSurfaceFromBitmap(&surface, "Other.bmp", 0, 0), S_OK);
  // The same out pointer is used again, so the 6 x 3 surface has replaced the one made from the
  // resource.
  EXPECT_EQ(surface->FWidth, 6);
  EXPECT_EQ(ReadAll(surface->FDDSurface.Get()), std::vector<uint32_t>(18, 0x000000FF));
}

TEST_F(DisplaySurfaceTest, BitmapIsLoadedAtItsOwnOrTheDesiredSize) {
  CreateDisplay();
  WriteBmpFile("Back.bmp",
               MakePicture(640, 480, [](int x, int y) { return Quadrant(x, y, 640, 480); }));
  struct Case {
    const char* name;
    // A 0 keeps the bitmap's own size in that direction only; the two are handled separately, so
    // 320 and 0 give 320 x 480 and the proportions are not kept.
    int desiredWidth, desiredHeight;
    int width, height;
  };
  const Case cases[] = {
      {"own size", 0, 0, 640, 480},
      {"scaled up", 800, 600, 800, 600},
      {"width only", 320, 0, 320, 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TSurface> surface;
    ASSERT_EQ(
        display_.CreateSurfaceFromBitmap(&surface, "Back.bmp", c.desiredWidth, c.desiredHeight),
        S_OK);
    EXPECT_EQ(surface->FWidth, c.width);
    EXPECT_EQ(surface->FHeight, c.height);
    EXPECT_EQ(surface->FDesc.dwWidth, static_cast<DWORD>(c.width));
    EXPECT_EQ(surface->FDesc.dwHeight, static_cast<DWORD>(c.height));
    const std::vector<uint32_t> pixels = ReadAll(surface->FDDSurface.Get());
    // Away from the quadrant borders, where rounding of the scaling has no say.
    for (int y : {0, c.height / 2 - 3, c.height / 2 + 3, c.height - 1}) {
      // Samples both edges and three pixels either side of the middle: for a width of 800 the
      // columns are 0, 397, 403 and 799.
      for (int x : {0, c.width / 2 - 3, c.width / 2 + 3, c.width - 1}) {
        EXPECT_EQ(pixels[static_cast<size_t>(y * c.width + x)], Quadrant(x, y, c.width, c.height))
            << x << "," << y;
      }
    }
  }
}

// The failures fall into two groups. If no surface could be made, the out pointer is emptied; if
// the surface was made but the bitmap could not be drawn, the caller gets both the surface and an
// error, so a non-null pointer alone does not mean success.
TEST_F(DisplaySurfaceTest, SurfaceFromBitmapFailures) {
  CreateDisplay();
  WriteBmpFile("Small.bmp", MakePicture(2, 2, [](int, int) { return 0x00FF0000u; }));
  std::unique_ptr<TSurface> surface;
  // Puts a surface into the out pointer before a call that must empty it; otherwise it would
  // already be null from the step before.
  auto refill = [&] { ASSERT_EQ(display_.CreateSurface(&surface, 1, 1), S_OK); };

  refill();
  EXPECT_EQ(display_.CreateSurfaceFromBitmap(&surface, "", 0, 0), E_INVALIDARG);
  EXPECT_EQ(surface, nullptr);
  // A null out pointer is refused even though the file exists and could be loaded.
  EXPECT_EQ(display_.CreateSurfaceFromBitmap(nullptr, "Small.bmp", 0, 0), E_INVALIDARG);
  refill();
  EXPECT_EQ(display_.CreateSurfaceFromBitmap(&surface, "Missing.bmp", 0, 0), E_FAIL);
  EXPECT_EQ(surface, nullptr);

  // Refused surface: the result is DirectDraw's and nothing is handed out.
  refill();
  ddraw::FailNext("CreateSurface", DDERR_OUTOFMEMORY);
  EXPECT_EQ(display_.CreateSurfaceFromBitmap(&surface, "Small.bmp", 0, 0), DDERR_OUTOFMEMORY);
  EXPECT_EQ(surface, nullptr);

  // Drawing failed: the new surface is handed out with the error.
  ddraw::FailNext("GetDC", DDERR_CANTCREATEDC);
  EXPECT_EQ(display_.CreateSurfaceFromBitmap(&surface, "Small.bmp", 0, 0), DDERR_CANTCREATEDC);
  // The pointer was null after the step before, so this surface was made by the failing call; its
  // width of 2 shows that it already has the bitmap's size.
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->FWidth, 2);
}

// --- Empty surfaces --------------------------------------------------------------------------

TEST_F(DisplaySurfaceTest, CreateSurfaceHandsOutAnOffscreenSurfaceOrNothing) {
  CreateDisplay();
  EXPECT_EQ(display_.CreateSurface(nullptr, 4, 4), E_INVALIDARG);
  std::unique_ptr<TSurface> surface;
  ASSERT_EQ(display_.CreateSurface(&surface, 9, 5), S_OK);
  ASSERT_NE(surface, nullptr);
  EXPECT_NE(surface->FDesc.ddsCaps.dwCaps & DDSCAPS_OFFSCREENPLAIN, 0u);
  EXPECT_EQ(surface->FWidth, 9);
  EXPECT_EQ(surface->FHeight, 5);

  // The pointer still holds the 9 x 5 surface made above, so the null check below shows that a
  // refused creation drops the old surface instead of keeping it.
  ddraw::FailNext("CreateSurface", DDERR_OUTOFMEMORY);
  EXPECT_EQ(display_.CreateSurface(&surface, 9, 5), DDERR_OUTOFMEMORY);
  EXPECT_EQ(surface, nullptr);
}

// --- Text ----------------------------------------------------------------------------------

// Opaque text of lime on red in 32-bit raw values: the rasteriser blends the two, so every
// pixel is a mix of red and lime (nothing of what was there before), and both show.
void ExpectLimeOnRed(const std::vector<uint32_t>& pixels) {
  size_t background = 0;
  size_t text = 0;
  for (uint32_t p : pixels) {
    const int red = static_cast<int>((p >> 16) & 0xFF);
    const int green = static_cast<int>((p >> 8) & 0xFF);
    // Neither red nor lime has any blue, so a blue part would come from something else, such as
    // the 0x00112233 that the DrawText test puts there first.
    EXPECT_EQ(p & 0xFF, 0u) << std::hex << p;
    // Blending moves red and green in opposite directions: a half-covered pixel is about 0x7F red
    // and 0x80 green, which add up to 255. The 2 allows for rounding of each channel.
    EXPECT_NEAR(red + green, 255, 2) << std::hex << p;
    if (p == 0x00FF0000) ++background;
    // Only pixels that are at least half lime count as text, so a faint edge alone does not pass
    // for a drawn letter.
    if (green >= 0x80) ++text;
  }
  EXPECT_GT(background, 0u);
  EXPECT_GT(text, 0u);
}

// Measures text with the screen's device context. A null font leaves that context's default font
// in place, which matches what a null font means to the display's text functions.
SIZE ScreenExtent(HFONT font, const std::string& text) {
  HDC screen = GetDC(nullptr);
  if (font != nullptr) SelectObject(screen, font);
  SIZE size{};
  GetTextExtentPoint32(screen, text.data(), static_cast<int>(text.size()), &size);
  ReleaseDC(nullptr, screen);
  return size;
}

TEST_F(DisplaySurfaceTest, SurfaceFromTextIsTheMeasuredSizeAndOpaque) {
  CreateDisplay();
  HFONT font =
      CreateFont(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Times New Roman");
  ASSERT_NE(font, nullptr);
  struct Case {
    const char* name;
    HFONT font;
  };
  const Case cases[] = {{"default font", nullptr}, {"selected font", font}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TSurface> surface;
    ASSERT_EQ(display_.CreateSurfaceFromText(&surface, c.font, "Wm!", clRed, clLime), S_OK);
    // Text size depends on the fonts at hand, so the expected size is measured here in the same
    // font instead of being written down as numbers.
    const SIZE extent = ScreenExtent(c.font, "Wm!");
    // Guards the comparison below: if measuring failed, both sizes could be 0 and still agree.
    ASSERT_GT(extent.cx, 0);
    EXPECT_EQ(surface->FWidth, extent.cx);
    EXPECT_EQ(surface->FHeight, extent.cy);
    EXPECT_EQ(surface->FDesc.dwWidth, static_cast<DWORD>(extent.cx));
    // The surface is exactly as large as the text's cell, so the opaque background has to cover
    // all of it and no pixel may be left as it was created.
    ExpectLimeOnRed(ReadAll(surface->FDDSurface.Get()));
  }
  EXPECT_TRUE(DeleteObject(font)) << "the font is not left selected anywhere";
}

// Follows the same rule as surfaces from bitmaps: the out pointer is emptied when the text is
// empty or the surface is refused, but a surface whose drawing failed is handed out together with
// the error.
TEST_F(DisplaySurfaceTest, SurfaceFromTextFailures) {
  CreateDisplay();
  std::unique_ptr<TSurface> surface;
  ASSERT_EQ(display_.CreateSurface(&surface, 1, 1), S_OK);
  EXPECT_EQ(display_.CreateSurfaceFromText(&surface, nullptr, "", clBlack, clWhite), E_INVALIDARG);
  EXPECT_EQ(surface, nullptr);
  EXPECT_EQ(display_.CreateSurfaceFromText(nullptr, nullptr, "A", clBlack, clWhite), E_INVALIDARG);

  ddraw::FailNext("CreateSurface", DDERR_OUTOFMEMORY);
  EXPECT_EQ(display_.CreateSurfaceFromText(&surface, nullptr, "A", clBlack, clWhite),
            DDERR_OUTOFMEMORY);
  EXPECT_EQ(surface, nullptr);

  // CreateSurface succeeds in this call and only the drawing fails, so the caller is left with a
  // surface that has the text's size but no text.
  ddraw::FailNext("GetDC", DDERR_CANTCREATEDC);
  EXPECT_EQ(display_.CreateSurfaceFromText(&surface, nullptr, "A", clBlack, clWhite),
            DDERR_CANTCREATEDC);
  EXPECT_NE(surface, nullptr);
}

TEST_F(DisplaySurfaceTest, DrawTextWritesOpaqueTextAtThePosition) {
  CreateDisplay();
  std::unique_ptr<TSurface> surface;
  ASSERT_EQ(display_.CreateSurface(&surface, 60, 30), S_OK);
  const std::vector<uint32_t> before(60 * 30, 0x00112233);
  // Fills the surface with a colour that is no mix of red and lime, so untouched pixels can be
  // told from drawn ones both inside and outside the text.
  WriteAll(surface->FDDSurface.Get(), before);

  EXPECT_EQ(surface->DrawText(nullptr, "", 0, 0, clBlack, clWhite), E_INVALIDARG);
  EXPECT_EQ(ReadAll(surface->FDDSurface.Get()), before) << "nothing drawn";
  TSurface empty;
  EXPECT_EQ(empty.DrawText(nullptr, "A", 0, 0, clBlack, clWhite), E_INVALIDARG);

  const SIZE extent = ScreenExtent(nullptr, "Hi");
  // The whole cell has to fit on the 60 x 30 surface; if it were clipped, the area checked below
  // would not be the full text.
  ASSERT_LT(5 + extent.cx, 60);
  ASSERT_LT(7 + extent.cy, 30);
  ASSERT_EQ(surface->DrawText(nullptr, "Hi", 5, 7, clRed, clLime), DD_OK);
  const std::vector<uint32_t> after = ReadAll(surface->FDDSurface.Get());
  std::vector<uint32_t> cell;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 60; ++x) {
      const uint32_t p = after[static_cast<size_t>(y * 60 + x)];
      // The cell runs from (5, 7) up to but not including (5 + cx, 7 + cy). Pixels in it are
      // collected for the colour check, and those around it must still hold the fill.
      if (x >= 5 && x < 5 + extent.cx && y >= 7 && y < 7 + extent.cy) {
        cell.push_back(p);
      } else {
        EXPECT_EQ(p, 0x00112233u) << "outside the text at " << x << "," << y;
      }
    }
  }
  // Since no pixel of the cell may keep the old fill, this shows that the gaps between the letters
  // are painted with the background colour too.
  ExpectLimeOnRed(cell);
}

}  // namespace
