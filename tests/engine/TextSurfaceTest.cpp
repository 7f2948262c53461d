// Text surfaces: a message rendered once at the size of its text, keyed on the engine's
// background colour, drawn where it was placed; failures name their operation.
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Tables.h"
#include "engine/TextSurface.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/SurfacePixels.h"

namespace engine_test {
namespace {

constexpr TColor kBkColour = 0x00402010;  // the engine's background, as a TColor
constexpr uint32_t kBack = 0x00123456;    // back buffer fill that is not the background

// Measured on the screen with the font selected (none: the screen's own font).
SIZE ScreenExtent(HFONT font, const std::string& text) {
  SIZE size{};
  HDC screen = GetDC(nullptr);
  HGDIOBJ previous = font != nullptr ? SelectObject(screen, font) : nullptr;
  GetTextExtentPoint32(screen, text.data(), static_cast<int>(text.size()), &size);
  if (previous != nullptr) SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  return size;
}

class TextSurfaceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine_->BkColour = kBkColour;
    Start();
    // The game's glyph font 0, used here as a GDI font.
    gameFont_.Name = "Times New Roman";
    gameFont_.Height = -24;
    gameFont_.Style = fsBold | fsItalic;
    gameFont_.Color = 0xFF8080;
  }
  TPixels Back() { return ReadSurface(engine_->FDisplay->FBackBuffer.Get()); }
  void ClearBack(uint32_t fill) { ASSERT_EQ(engine_->FDisplay->Clear(fill), S_OK); }
  TFont gameFont_;
};

TEST_F(TextSurfaceTest, TakesTheMeasuredSizeOfItsText) {
  struct Case {
    std::string text;
    bool gameFont;
  };
  const Case cases[] = {{"Mission accomplished", true},
                        {"\xCC\xE8\xF1\xF1\xE8\xFF", true},  // Cyrillic in Windows-1251
                        {"Wave 3", false},
                        {"i", true}};
  for (const Case& c : cases) {
    HFONT font = c.gameFont ? gameFont_.Handle() : nullptr;
    TVornTextSurface text(engine_, c.text, font, 0x00FFFFFF, 10, 20);
    const SIZE extent = ScreenExtent(font, c.text);
    ASSERT_GT(extent.cx, 0) << c.text;
    EXPECT_EQ(text.FSurface->FWidth, extent.cx) << c.text;
    EXPECT_EQ(text.FSurface->FHeight, extent.cy) << c.text;
    EXPECT_EQ(text.FText, c.text);
    EXPECT_EQ(text.FFont, font);
    EXPECT_EQ(text.FColor, 0x00FFFFFFu);
    EXPECT_EQ(text.FX, 10);
    EXPECT_EQ(text.FY, 20);
  }
}

// On a back buffer of another colour, every background pixel of the message is keyed out and
// every other pixel is drawn; the text's own colour shows where the letters are solid.
TEST_F(TextSurfaceTest, DrawsOnlyTheLettersAtItsPlace) {
  TVornTextSurface text(engine_, "Convoy lost", gameFont_.Handle(), gameFont_.Color, 30, 40);
  ASSERT_TRUE(text.FSurface->IsColorKeyed());
  const TPixels message = ReadSurface(text.FSurface->FDDSurface.Get());
  const uint32_t bk = SwapRB(kBkColour);
  ClearBack(kBack);
  text.Draw();
  const TPixels shown = Back();
  int letters = 0, keyed = 0;
  bool textColourSeen = false;
  for (int y = 0; y < message.height; ++y) {
    for (int x = 0; x < message.width; ++x) {
      const uint32_t source = message.At(x, y);
      if (source == bk) {
        ++keyed;
        ASSERT_EQ(shown.At(30 + x, 40 + y), kBack) << x << "," << y;
      } else {
        ++letters;
        ASSERT_EQ(shown.At(30 + x, 40 + y), source) << x << "," << y;
        textColourSeen = textColourSeen || source == SwapRB(gameFont_.Color);
      }
    }
  }
  EXPECT_GT(letters, 0);
  EXPECT_GT(keyed, letters) << "most of a line of text is background";
  EXPECT_TRUE(textColourSeen);
  for (int x = 29; x <= 30 + message.width; ++x) {
    EXPECT_EQ(shown.At(x, 39), kBack);
    EXPECT_EQ(shown.At(x, 40 + message.height), kBack);
  }
  // The engine's own background stays untouched too.
  ClearBack(bk);
  text.Draw();
  const TPixels onBk = Back();
  for (int y = 0; y < message.height; ++y) {
    for (int x = 0; x < message.width; ++x) {
      if (message.At(x, y) == bk) {
        ASSERT_EQ(onBk.At(30 + x, 40 + y), bk) << x << "," << y;
      }
    }
  }
}

TEST_F(TextSurfaceTest, TextInTheBackgroundColourDrawsNothing) {
  for (HFONT font : {gameFont_.Handle(), static_cast<HFONT>(nullptr)}) {
    TVornTextSurface text(engine_, "Invisible", font, kBkColour, 5, 5);
    ClearBack(kBack);
    text.Draw();
    const TPixels shown = Back();
    for (int y = 0; y < text.FSurface->FHeight; ++y) {
      for (int x = 0; x < text.FSurface->FWidth; ++x) ASSERT_EQ(shown.At(5 + x, 5 + y), kBack);
    }
  }
}

// The position is used as given: a message partly off the panel is clipped, not moved.
TEST_F(TextSurfaceTest, DrawsAtItsPositionUnchanged) {
  struct Case {
    int x, y;
  };
  const Case cases[] = {{0, 0}, {-7, -3}, {790, 590}};
  for (const Case& c : cases) {
    TVornTextSurface text(engine_, "WWW", gameFont_.Handle(), 0x00FFFFFF, c.x, c.y);
    const TPixels message = ReadSurface(text.FSurface->FDDSurface.Get());
    ClearBack(kBack);
    text.Draw();
    const TPixels shown = Back();
    int checked = 0;
    for (int y = 0; y < message.height; ++y) {
      for (int x = 0; x < message.width; ++x) {
        const int bx = c.x + x, by = c.y + y;
        if (bx < 0 || by < 0 || bx >= shown.width || by >= shown.height) continue;
        const uint32_t source = message.At(x, y);
        ASSERT_EQ(shown.At(bx, by), source == SwapRB(kBkColour) ? kBack : source)
            << c.x << "," << c.y << " pixel " << x << "," << y;
        ++checked;
      }
    }
    EXPECT_GT(checked, 0);
  }
}

TEST_F(TextSurfaceTest, FailuresNameTheirOperation) {
  const std::string generic = std::string(": ") + DDErrorString(DDERR_GENERIC);
  auto messageOf = [](const std::function<void()>& action) -> std::string {
    try {
      action();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "no error";
  };
  ddraw::FailNext("CreateSurface", DDERR_GENERIC);
  EXPECT_EQ(messageOf([&] { TVornTextSurface t(engine_, "Hello", nullptr, 0xFFFFFF, 0, 0); }),
            "CreateSurfaceFromText" + generic);
  EXPECT_EQ(LogLines().back(), "CreateSurfaceFromText" + generic);
  EXPECT_EQ(messageOf([&] { TVornTextSurface t(engine_, "", nullptr, 0xFFFFFF, 0, 0); }),
            std::string("CreateSurfaceFromText: ") + DDErrorString(E_INVALIDARG))
      << "an empty message has no surface";
  TVornTextSurface text(engine_, "Hello", nullptr, 0xFFFFFF, 0, 0);
  ddraw::FailNext("BltFast", DDERR_GENERIC);
  EXPECT_EQ(messageOf([&] { text.Draw(); }), "Blt" + generic);
  EXPECT_EQ(LogLines().back(), "Blt" + generic);
  EXPECT_EQ(messageOf([&] { text.Draw(); }), "no error") << "one failure only";
}

// A colour key that cannot be set does not stop the creation; the surface still counts as keyed,
// so the failure shows when the message is drawn.
TEST_F(TextSurfaceTest, AFailingKeyIsLeftToTheDrawing) {
  const size_t logged = LogLines().size();
  ddraw::FailNext("SetColorKey", DDERR_GENERIC);
  std::unique_ptr<TVornTextSurface> text;
  ASSERT_NO_THROW(
      text = std::make_unique<TVornTextSurface>(engine_, "Hello", nullptr, 0xFFFFFF, 0, 0));
  ASSERT_NE(text->FSurface, nullptr);
  EXPECT_EQ(LogLines().size(), logged);
  std::string message = "no error";
  try {
    text->Draw();
  } catch (const std::runtime_error& e) {
    message = e.what();
  }
  EXPECT_EQ(message, std::string("Blt: ") + DDErrorString(DDERR_NOCOLORKEY));
}

}  // namespace
}  // namespace engine_test
