// Handles and objects: DIB sections, object queries, selection rules, deletion and owning handles,
// stale handles, fills and contexts over the caller's memory.
#include <gtest/gtest.h>

#include "tests/platform/gdi/GdiTestUtil.h"

namespace {

using gdi_test::MakeDib;
using gdi_test::MemoryDC;

// Each case spoils a 4 x 4, 8-bit request that is otherwise good, so the refusal comes from that
// change alone.
TEST(DibSection, RefusesImpossibleRequests) {
  struct Case {
    const char* name;
    void (*change)(BITMAPINFO&);
  };
  const Case cases[] = {
      {"planes", [](BITMAPINFO& i) { i.bmiHeader.biPlanes = 2; }},
      {"bit count", [](BITMAPINFO& i) { i.bmiHeader.biBitCount = 3; }},
      {"zero width", [](BITMAPINFO& i) { i.bmiHeader.biWidth = 0; }},
      {"negative width", [](BITMAPINFO& i) { i.bmiHeader.biWidth = -4; }},
      {"zero height", [](BITMAPINFO& i) { i.bmiHeader.biHeight = 0; }},
      {"too large", [](BITMAPINFO& i) { i.bmiHeader.biWidth = i.bmiHeader.biHeight = 10000; }},
      {"palette too big",
       [](BITMAPINFO& i) {
         // Four bits can index 16 colours, so 17 is the first count that cannot fit.
         i.bmiHeader.biBitCount = 4;
         i.bmiHeader.biClrUsed = 17;
       }},
      {"rle", [](BITMAPINFO& i) { i.bmiHeader.biCompression = BI_RLE8; }},
      {"zero mask",
       [](BITMAPINFO& i) {
         // The masks are read from bmiColors, which the zeroed info leaves at 0 for all three
         // channels.
         i.bmiHeader.biBitCount = 16;
         i.bmiHeader.biCompression = BI_BITFIELDS;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biHeight = 4;
    info.bmiHeader.biBitCount = 8;
    c.change(info);
    // The pointer starts out non-null, so the check below proves that a refused call clears it.
    void* bits = &info;
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
  }
}

TEST(DibSection, PaletteSizeAndPixelMemory) {
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 3;
  info.bmiHeader.biHeight = 2;  // bottom-up
  info.bmiHeader.biBitCount = 8;
  // An 8-bit bitmap may have 256 entries; a non-zero biClrUsed cuts the palette to that many.
  info.bmiHeader.biClrUsed = 3;
  // RGBQUAD lists blue first, so this entry reads back as RGB(0x10, 0x20, 0x30).
  info.bmiColors[2] = RGBQUAD{0x30, 0x20, 0x10, 0};
  void* bits = nullptr;
  gdi::OwnedBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->palette.size(), 3u);
  // The first bytes of memory are the bottom row.
  static_cast<uint8_t*>(bits)[1] = 2;
  // The context is declared after the bitmap and so ends first. The other way round, the bitmap's
  // owner would try to delete it while it is still selected, which DeleteObject refuses.
  auto dc = MemoryDC(bitmap.get());
  EXPECT_EQ(GetPixel(dc.get(), 1, 1), RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(GetPixel(dc.get(), 1, 0), RGB(0, 0, 0));
}

TEST(Objects, GetObjectDescribesBitmaps) {
  auto bitmap = MakeDib(gdi_test::k565, 5, 3, true);
  BITMAP bm;
  ASSERT_EQ(GetObject(bitmap.get(), sizeof(bm), &bm), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(bm.bmWidth, 5);
  EXPECT_EQ(bm.bmHeight, 3);
  // Five 16-bit pixels take 10 bytes, and rows are padded to a multiple of 4, giving 12.
  EXPECT_EQ(bm.bmWidthBytes, 12);
  EXPECT_EQ(bm.bmBitsPixel, 16);
  EXPECT_EQ(bm.bmBits, bitmap->bits.data());

  DIBSECTION ds;
  // The buffer size picks the answer: room for a DIBSECTION gets the header and masks as well,
  // while a size below BITMAP, such as the 4 further down, gets 0.
  ASSERT_EQ(GetObject(bitmap.get(), sizeof(ds), &ds), static_cast<int>(sizeof(DIBSECTION)));
  EXPECT_EQ(ds.dsBmih.biHeight, -3);  // top-down
  EXPECT_EQ(ds.dsBmih.biCompression, BI_BITFIELDS);
  EXPECT_EQ(ds.dsBitfields[0], 0xF800u);
  EXPECT_EQ(ds.dsBitfields[1], 0x07E0u);
  EXPECT_EQ(ds.dsBitfields[2], 0x001Fu);
  EXPECT_EQ(GetObject(bitmap.get(), 4, &bm), 0);
  EXPECT_EQ(GetObjectType(bitmap.get()), OBJ_BITMAP);

  // With no context to match, the bitmap comes out as 32 bits a pixel.
  gdi::OwnedBitmap compatible(CreateCompatibleBitmap(nullptr, 7, 2));
  ASSERT_EQ(GetObject(compatible.get(), sizeof(ds), &ds), static_cast<int>(sizeof(DIBSECTION)));
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 32);
  EXPECT_EQ(ds.dsBm.bmWidth, 7);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 0, 2), nullptr);
}

TEST(Objects, ABitmapLivesInOneContextAtATime) {
  auto bitmap = MakeDib(gdi_test::k32, 2, 2);
  auto first = MemoryDC(nullptr);
  auto second = MemoryDC(nullptr);
  // SelectObject returns the object it replaces. The test keeps it, since putting it back is one
  // way to free the bitmap from this context.
  HGDIOBJ defaultBitmap = SelectObject(first.get(), bitmap.get());
  ASSERT_NE(defaultBitmap, nullptr);
  EXPECT_EQ(SelectObject(second.get(), bitmap.get()), nullptr);

  // Selected: not deletable, and still whole afterwards.
  EXPECT_FALSE(DeleteObject(bitmap.get()));
  BITMAP bm;
  EXPECT_EQ(GetObject(bitmap.get(), sizeof(bm), &bm), static_cast<int>(sizeof(BITMAP)));

  // The context's own 1 x 1 monochrome bitmap can go back but never be deleted or moved.
  EXPECT_EQ(GetObject(defaultBitmap, sizeof(bm), &bm), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_FALSE(DeleteObject(defaultBitmap));
  EXPECT_EQ(SelectObject(second.get(), defaultBitmap), nullptr);
  // Putting the default bitmap back hands out the test's bitmap, and only then can the second
  // context take it.
  EXPECT_EQ(SelectObject(first.get(), defaultBitmap), bitmap.get());
  EXPECT_NE(SelectObject(second.get(), bitmap.get()), nullptr);

  // Deleting the context frees the bitmap for deletion.
  second.reset();
  // The owner gives the handle up with release, so it does not delete the bitmap a second time
  // when the test ends.
  EXPECT_TRUE(DeleteObject(bitmap.release()));
}

TEST(Objects, OnlyMemoryContextsTakeBitmaps) {
  auto bitmap = MakeDib(gdi_test::k32, 2, 2);
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetObjectType(screen), OBJ_DC);
  EXPECT_EQ(SelectObject(screen, bitmap.get()), nullptr);
  // The refused selection must leave no mark, or the bitmap would count as in use and could not be
  // deleted.
  EXPECT_EQ(bitmap->selectedInto, 0);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);

  auto memory = MemoryDC(nullptr);
  EXPECT_EQ(GetObjectType(memory.get()), OBJ_MEMDC);
  EXPECT_FALSE(DeleteObject(memory.get()));  // contexts end with DeleteDC
  // ReleaseDC pairs with GetDC and answers 0 for a memory context, which stays alive for its owner
  // to delete.
  EXPECT_EQ(ReleaseDC(nullptr, memory.get()), 0);
}

TEST(Objects, StaleHandlesFailCleanly) {
  // Live objects first: a handle is an address, and a new object could take a freed one.
  auto live = MakeDib(gdi_test::k32, 2, 2);
  auto liveDc = MemoryDC(live.get());
  HDC staleDc = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(DeleteDC(staleDc));
  // Released from its owner at once, because the test deletes it by hand.
  HBITMAP bitmap = MakeDib(gdi_test::k32, 2, 2).release();
  HGDIOBJ staleBitmap = bitmap;
  ASSERT_TRUE(DeleteObject(bitmap));
  // The brush may get the address of an object deleted above. That does no harm, as it is deleted
  // too before the checks begin.
  HBRUSH staleBrush = CreateSolidBrush(RGB(1, 2, 3));
  HGDIOBJ staleBrushObject = staleBrush;
  ASSERT_TRUE(DeleteObject(staleBrushObject));

  BITMAP bm;
  RECT all{0, 0, 2, 2};
  EXPECT_FALSE(DeleteObject(staleBitmap));
  EXPECT_EQ(GetObjectType(staleBitmap), 0u);
  EXPECT_EQ(GetObject(staleBitmap, sizeof(bm), &bm), 0);
  // Either side of a selection can be stale: first the object with a live context, then the
  // context with a live object.
  EXPECT_EQ(SelectObject(liveDc.get(), staleBitmap), nullptr);
  EXPECT_EQ(SelectObject(staleDc, live.get()), nullptr);
  EXPECT_FALSE(DeleteDC(staleDc));
  EXPECT_EQ(ReleaseDC(nullptr, staleDc), 0);
  EXPECT_EQ(GetPixel(staleDc, 0, 0), gdi::CLR_INVALID);
  EXPECT_EQ(SetPixel(staleDc, 0, 0, 0), gdi::CLR_INVALID);
  EXPECT_EQ(FillRect(staleDc, &all, nullptr), 0);
  EXPECT_EQ(FillRect(liveDc.get(), &all, staleBrush), 0);
  EXPECT_EQ(CreateCompatibleDC(staleDc), nullptr);
  EXPECT_EQ(GetObjectType(nullptr), 0u);
  EXPECT_FALSE(DeleteObject(nullptr));
}

// The raw handles outlive their owners here and are only looked up, never dereferenced. No object
// is created between the end of the block and the checks, so neither address can be live again.
TEST(Objects, OwnedHandlesDeleteTheirObjectWhenTheyEnd) {
  HGDIOBJ bitmap = nullptr;
  HGDIOBJ font = nullptr;
  {
    const gdi::OwnedBitmap ownedBitmap(CreateCompatibleBitmap(nullptr, 2, 2));
    const LOGFONTA logFont{};
    const gdi::Owned<gdi::FontObject> ownedFont(CreateFontIndirect(&logFont));
    bitmap = ownedBitmap.get();
    font = ownedFont.get();
    ASSERT_EQ(GetObjectType(bitmap), OBJ_BITMAP);
    ASSERT_EQ(GetObjectType(font), OBJ_FONT);
  }
  EXPECT_EQ(GetObjectType(bitmap), 0u);
  EXPECT_EQ(GetObjectType(font), 0u);
}

TEST(Objects, FontsAndBrushesSwapWithTheStockOnes) {
  auto dc = MemoryDC(nullptr);
  // A font built with new is a handle like any other: it can be selected and queried, and it ends
  // with DeleteObject.
  auto* font = new gdi::FontObject;
  font->logFont.lfHeight = -13;
  // The context hands out a stock font object even though its own font field is null while the
  // default is in use, as the check after the swap back shows.
  HGDIOBJ stockFont = SelectObject(dc.get(), font);
  ASSERT_NE(stockFont, nullptr);
  EXPECT_EQ(GetObjectType(stockFont), OBJ_FONT);
  EXPECT_EQ(dc->font, font);
  EXPECT_FALSE(DeleteObject(font));  // selected
  LOGFONTA logFont;
  ASSERT_EQ(GetObject(font, sizeof(logFont), &logFont), static_cast<int>(sizeof(LOGFONTA)));
  EXPECT_EQ(logFont.lfHeight, -13);
  EXPECT_EQ(SelectObject(dc.get(), stockFont), font);
  EXPECT_EQ(dc->font, nullptr);  // back on the default font
  EXPECT_FALSE(DeleteObject(stockFont));
  EXPECT_TRUE(DeleteObject(font));

  HBRUSH brush = CreateSolidBrush(RGB(9, 8, 7));
  HGDIOBJ stockBrush = SelectObject(dc.get(), brush);
  EXPECT_EQ(GetObjectType(stockBrush), OBJ_BRUSH);
  EXPECT_FALSE(DeleteObject(brush));
  // The stock brush goes back in first, since a selected brush cannot be deleted.
  EXPECT_EQ(SelectObject(dc.get(), stockBrush), brush);
  EXPECT_FALSE(DeleteObject(stockBrush));
  EXPECT_TRUE(DeleteObject(brush));
}

TEST(Objects, FillRectIsClippedAndStoredInTheLayout) {
  auto bitmap = MakeDib(gdi_test::k565, 4, 3);
  auto dc = MemoryDC(bitmap.get());
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  // The right and bottom edges are exclusive. Clipped to the 4 x 3 bitmap, the rectangle covers
  // columns 2 and 3 of rows 0 and 1, so four pixels turn red.
  const RECT rect{2, -5, 9, 2};
  EXPECT_EQ(FillRect(dc.get(), &rect, brush), 1);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool inside = x >= 2 && y < 2;
      EXPECT_EQ(gdi::ReadRaw(bitmap->View(), x, y), inside ? 0xF800u : 0u) << x << "," << y;
    }
  }
  // This brush was passed to FillRect and never selected, so it can be deleted while the context
  // lives.
  EXPECT_TRUE(DeleteObject(brush));
}

TEST(Objects, ContextOverTheCallersPixels) {
  // The context draws straight into this vector, which is declared first and so outlives it.
  std::vector<uint16_t> memory(3 * 2, 0);
  gdi::PixelBuffer pixels;
  pixels.bits = reinterpret_cast<uint8_t*>(memory.data());
  pixels.width = 3;
  pixels.height = 2;
  // Three 16-bit pixels make 6 bytes with no padding, where a DIB section would use 8; the
  // caller's stride is taken as given.
  pixels.stride = 6;
  pixels.bitCount = 16;
  pixels.redMask = gdi::kRed565;
  pixels.greenMask = gdi::kGreen565;
  pixels.blueMask = gdi::kBlue565;
  gdi_test::OwnedDC dc(CreateDCForPixels(pixels));
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(SetPixel(dc.get(), 2, 1, RGB(0, 0, 255)), RGB(0, 0, 255));
  // Row 0 comes first in memory, so pixel (2, 1) is element 1 * 3 + 2 = 5, and full blue in 565 is
  // 0x001F.
  EXPECT_EQ(memory[5], 0x001F);
  EXPECT_EQ(GetPixel(dc.get(), 2, 1), RGB(0, 0, 255));
  // An empty buffer has no pixels to draw on and gets no context.
  EXPECT_EQ(CreateDCForPixels(gdi::PixelBuffer{}), nullptr);
}

}  // namespace
