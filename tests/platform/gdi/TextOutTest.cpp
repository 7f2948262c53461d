// Text on device contexts: font creation, colours and background mode, TextOut, extents,
// metrics, the default font, and handles that are not what they should be.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/GdiObjects.h"
#include "tests/platform/gdi/GdiTestUtil.h"
#include "tests/platform/gdi/TextTestSupport.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using gdi_test::OwnedDC;
using text_test::Bytes;
using text_test::Canvas;
using text_test::Length;

using OwnedFont = gdi::Owned<gdi::FontObject>;

// Each call makes a separate font object, owned by the returned OwnedFont. The tests declare it
// after the context, so it is destroyed first. A test that selects it should select the previous
// font back before the end of its scope.
OwnedFont GameFontHandle() {
  // A negative height asks for the character height without internal leading, not the cell height.
  // That is why -24 gives a 27-pixel cell in the metrics checked below.
  const LOGFONTA logFont = text_test::LogFont("Times New Roman", -24, FW_BOLD, true);
  return OwnedFont(CreateFontIndirect(&logFont));
}

// TextOut is the font's rasteriser with the context's colours and mode.
class TextOutModeTest : public ::testing::TestWithParam<int> {};

// Draws one text twice onto equally filled canvases, once through TextOut and once by calling the
// font's Draw directly, then compares every pixel. Run for both background modes.
TEST_P(TextOutModeTest, DrawsWithTheContextsFontColoursAndMode) {
  const int mode = GetParam();
  // Length counts bytes, not characters of any encoding: six escapes, a space and seven letters
  // make 14.
  const std::string text = "\xCA\xEE\xF0\xE2\xE0\xED Korvane";
  Canvas canvas(260, 40), reference(260, 40);
  // The fill differs from both the text colour and the black background, so the two modes give
  // different pictures: OPAQUE covers it with black inside the cells, TRANSPARENT leaves it
  // showing.
  canvas.Fill(RGB(30, 60, 90));
  reference.Fill(RGB(30, 60, 90));
  // The context draws straight into the canvas's memory, so the canvas is declared first and
  // outlives it.
  OwnedDC dc(CreateDCForPixels(canvas.buffer()));
  OwnedFont font = GameFontHandle();
  ASSERT_NE(dc, nullptr);
  ASSERT_NE(font, nullptr);
  ASSERT_NE(font->font, nullptr);
  const HGDIOBJ previous = SelectObject(dc.get(), font.get());
  SetTextColor(dc.get(), RGB(128, 128, 255));
  SetBkColor(dc.get(), RGB(0, 0, 0));
  SetBkMode(dc.get(), mode);
  ASSERT_TRUE(TextOut(dc.get(), 5, 6, text.c_str(), Length(text)));
  // The last argument is the opaque flag, so the reference follows the same mode as the context.
  font->font->Draw(reference.buffer(), nullptr, 5, 6, Bytes(text), Length(text), RGB(128, 128, 255),
                   RGB(0, 0, 0), mode == OPAQUE);
  EXPECT_EQ(canvas.Pixels(), reference.Pixels());
  // Two untouched canvases would also be equal, so this proves that something was drawn.
  EXPECT_GT(canvas.CountNot(RGB(30, 60, 90)), 0);

  SIZE size;
  ASSERT_TRUE(GetTextExtentPoint32(dc.get(), text.c_str(), Length(text), &size));
  EXPECT_EQ(size, font->font->Extent(Bytes(text), Length(text)));
  TEXTMETRICA metrics;
  ASSERT_TRUE(GetTextMetrics(dc.get(), &metrics));
  EXPECT_EQ(metrics.tmHeight, 27);
  EXPECT_EQ(metrics.tmAscent, 22);
  // The font is destroyed before the context, so it must not still be selected when the scope
  // ends.
  SelectObject(dc.get(), previous);
}

INSTANTIATE_TEST_SUITE_P(Modes, TextOutModeTest, ::testing::Values(OPAQUE, TRANSPARENT),
                         [](const auto& param) {
                           return std::string(param.param == OPAQUE ? "Opaque" : "Transparent");
                         });

TEST(TextOutTest, ColourAndModeSettersReturnThePreviousValue) {
  OwnedDC dc(CreateCompatibleDC(nullptr));
  ASSERT_NE(dc, nullptr);
  // The first call of each setter shows a new context's default: black text, white background,
  // OPAQUE mode.
  EXPECT_EQ(SetTextColor(dc.get(), RGB(1, 2, 3)), RGB(0, 0, 0));
  EXPECT_EQ(SetTextColor(dc.get(), RGB(4, 5, 6)), RGB(1, 2, 3));
  EXPECT_EQ(SetBkColor(dc.get(), RGB(7, 8, 9)), RGB(255, 255, 255));
  EXPECT_EQ(SetBkColor(dc.get(), RGB(0, 0, 0)), RGB(7, 8, 9));
  EXPECT_EQ(SetBkMode(dc.get(), TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetBkMode(dc.get(), 77), 0);  // refused, mode unchanged
  // Getting TRANSPARENT back proves that the refused 77 was not stored.
  EXPECT_EQ(SetBkMode(dc.get(), OPAQUE), TRANSPARENT);
}

// The system's text surfaces use font handle 0: the context's default, a bold sans-serif with
// a 16-pixel cell.
TEST(TextOutTest, DefaultFontIsBoldSansOfCellHeight16) {
  const auto font = gdi::DefaultFont();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->FamilyName(), "Liberation Sans");
  EXPECT_TRUE(font->Bold());
  EXPECT_FALSE(font->Italic());

  OwnedDC dc(CreateCompatibleDC(nullptr));
  ASSERT_NE(dc, nullptr);
  TEXTMETRICA metrics;
  // No font has been selected into this context, so these metrics come from the default one.
  ASSERT_TRUE(GetTextMetrics(dc.get(), &metrics));
  EXPECT_EQ(metrics.tmHeight, 16);
  EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, 16);
  EXPECT_EQ(metrics.tmWeight, FW_BOLD);
  EXPECT_EQ(gdi::FontOf(*dc), font);

  // Selecting a font and then the one handed back returns to the default.
  OwnedFont game = GameFontHandle();
  const HGDIOBJ previous = SelectObject(dc.get(), game.get());
  EXPECT_EQ(gdi::FontOf(*dc), game->font);
  SelectObject(dc.get(), previous);
  EXPECT_EQ(gdi::FontOf(*dc), font);
}

TEST(TextOutTest, CreateFontCopiesItsArgumentsAndCutsTheName) {
  // The name has 40 characters. LF_FACESIZE is 32 and one place goes to the terminator, so 31 are
  // kept: "Times New Roman With A Name Far".
  const std::string longName = "Times New Roman With A Name Far Too Long";
  OwnedFont font(
      CreateFont(-24, 3, 0, 0, FW_BOLD, 1, 0, 0, RUSSIAN_CHARSET, 0, 0, 0, 0, longName.c_str()));
  ASSERT_NE(font, nullptr);
  const LOGFONTA& lf = font->logFont;
  EXPECT_EQ(lf.lfHeight, -24);
  EXPECT_EQ(lf.lfWidth, 3);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfCharSet, RUSSIAN_CHARSET);
  EXPECT_EQ(std::string(lf.lfFaceName), longName.substr(0, LF_FACESIZE - 1));

  OwnedFont named(
      CreateFont(-24, 0, 0, 0, FW_BOLD, 1, 0, 0, RUSSIAN_CHARSET, 0, 0, 0, 0, "Times New Roman"));
  ASSERT_NE(named, nullptr);
  ASSERT_NE(named->font, nullptr);
  // The requested face is served by a substitute family, while the weight and slant asked for are
  // kept.
  EXPECT_EQ(named->font->FamilyName(), "Liberation Serif");
  EXPECT_TRUE(named->font->Bold());
  EXPECT_TRUE(named->font->Italic());
}

TEST(TextOutTest, BadHandlesAndArgumentsFailCleanly) {
  OwnedDC dc(CreateCompatibleDC(nullptr));
  ASSERT_NE(dc, nullptr);
  OwnedFont font = GameFontHandle();
  // Held as a raw handle because the test deletes it itself; an owner would delete it a second
  // time.
  HDC stale = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(DeleteDC(stale));
  // A font handle where a context belongs names the wrong kind of object.
  const HDC wrongKind = reinterpret_cast<HDC>(static_cast<gdi::GdiObject*>(font.get()));
  // The -1 values are markers: if they survive the loop, the failed extent calls wrote nothing to
  // the output.
  SIZE size{-1, -1};
  TEXTMETRICA metrics;
  for (HDC bad : {static_cast<HDC>(nullptr), stale, wrongKind}) {
    EXPECT_FALSE(TextOut(bad, 0, 0, "a", 1));
    EXPECT_FALSE(GetTextExtentPoint32(bad, "a", 1, &size));
    EXPECT_FALSE(GetTextMetrics(bad, &metrics));
    EXPECT_EQ(SetTextColor(bad, 0), gdi::CLR_INVALID);
    EXPECT_EQ(SetBkColor(bad, 0), gdi::CLR_INVALID);
    EXPECT_EQ(SetBkMode(bad, OPAQUE), 0);
  }
  EXPECT_EQ(size, (SIZE{-1, -1}));

  // Null text is refused only when the count says there is something to read; the same pointer
  // with count 0 succeeds below.
  EXPECT_FALSE(TextOut(dc.get(), 0, 0, nullptr, 3));
  EXPECT_FALSE(TextOut(dc.get(), 0, 0, "abc", -1));
  EXPECT_FALSE(GetTextExtentPoint32(dc.get(), "abc", 3, nullptr));
  EXPECT_FALSE(GetTextMetrics(dc.get(), nullptr));
  EXPECT_EQ(CreateFontIndirect(nullptr), nullptr);
  // An empty text is fine: nothing to draw, no width, the cell's height.
  EXPECT_TRUE(TextOut(dc.get(), 0, 0, nullptr, 0));
  ASSERT_TRUE(GetTextExtentPoint32(dc.get(), nullptr, 0, &size));
  // The height 16 is the default font's cell, as no font was selected into this context.
  EXPECT_EQ(size, (SIZE{0, 16}));
}

class TextOutWindowTest : public test_support::HeadlessTest {};

// Text drawn through a window's context reaches the host on the next flush, before the
// context is released.
TEST_F(TextOutWindowTest, WindowTextReachesTheHost) {
  HWND hwnd = CreateWindowEx(0, "Test", "Text", WS_OVERLAPPEDWINDOW, 0, 0, 200 + 8, 40 + 28,
                             nullptr, nullptr, GetModuleHandle(nullptr), nullptr);
  ASSERT_NE(hwnd, nullptr);
  // Ids are listed in creation order, so the last one belongs to the window just made.
  const int hostId = host().WindowIds().back();
  ShowWindow(hwnd, SW_SHOW);
  // Flushes what showing the window caused, so the text can only arrive with the second flush.
  FlushWindows();
  HDC dc = GetDC(hwnd);
  ASSERT_NE(dc, nullptr);
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkColor(dc, RGB(0, 0, 255));
  ASSERT_TRUE(TextOut(dc, 2, 2, "Hi", 2));
  FlushWindows();
  const auto* shown = host().Window(hostId);
  ASSERT_NE(shown, nullptr);
  const WindowPixels* pixels = GetWindowPixels(hwnd);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(shown->picture.data(), pixels->Data()) << "the host shows the window's own pixels";
  // The index is row 2, column 2, where TextOut began. The background is painted because a new
  // context is OPAQUE. RGB() keeps blue in the high byte, while window pixels keep it in the low
  // one.
  EXPECT_EQ(shown->picture[static_cast<size_t>(2 * pixels->width + 2)], 0x000000FFu)
      << "the cell's top-left corner: blue background, as 0x00RRGGBB";
  ReleaseDC(hwnd, dc);
  DestroyWindow(hwnd);
}

}  // namespace
