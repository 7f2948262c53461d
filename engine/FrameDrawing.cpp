// Text and shapes of one frame: colour fills of the back buffer for the shapes (so every pixel
// format is served by the display's own fill), rendered and colour-keyed text surfaces kept
// while in use, glyph-font text blitted from the engine's strips.
#include "engine/FrameDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Fonts.h"
#include "engine/Vorn2dEngine.h"

namespace {

// The raw back-buffer value of Color, from the surface's own channel masks.
uint32_t RawColour(IDirectDrawSurface7& Surface, TColor Color) {
  DDSURFACEDESC2 desc{};
  desc.dwSize = sizeof desc;
  if (FAILED(Surface.GetSurfaceDesc(&desc))) return 0;
  const DDPIXELFORMAT& f = desc.ddpfPixelFormat;
  const auto channel = [](uint32_t value, DWORD mask) -> uint32_t {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    const uint32_t top = mask >> shift;
    return ((value * top + 127) / 255) << shift;
  };
  return channel(Color & 0xFF, f.dwRBitMask) | channel((Color >> 8) & 0xFF, f.dwGBitMask) |
         channel((Color >> 16) & 0xFF, f.dwBBitMask);
}

// Wide enough for a product of two coordinate spans (each below 2^33).
__extension__ typedef __int128 Wide;

// floor(sqrt(v)), exactly: the floating-point root, corrected by whole steps.
uint64_t FloorSqrt(uint64_t v) {
  auto root = static_cast<uint64_t>(std::sqrt(static_cast<double>(v)));
  while (root > 0 && Wide{root} * root > v) --root;
  while (Wide{root + 1} * (root + 1) <= v) ++root;
  return root;
}

// Texts not drawn for this many frames give their surfaces back.
constexpr uint64_t kKeepTextFrames = 2;

}  // namespace

TVornFrameDrawing::~TVornFrameDrawing() = default;

void TVornFrameDrawing::DrawText(int X, int Y, const std::string& Text, TColor Color,
                                 TFont* Font) {
  if (Text.empty()) return;
  TCommand c;
  c.kind = TCommand::Kind::Text;
  c.x = X, c.y = Y, c.color = Color, c.text = Text;
  c.font = Font != nullptr ? Font->Handle() : nullptr;
  FQueue.push_back(std::move(c));
}

void TVornFrameDrawing::DrawGlyphText(int X, int Y, const std::string& Text, int32_t GlyphFont) {
  FontSlot(GlyphFont, *FEngine);  // an unknown number is told now, where the call is
  TCommand c;
  c.kind = TCommand::Kind::GlyphText;
  c.x = X, c.y = Y, c.text = Text, c.glyphFont = GlyphFont;
  FQueue.push_back(std::move(c));
}

int TVornFrameDrawing::TextWidth(const std::string& Text, TFont* Font) const {
  SIZE extent{};
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return 0;
  HGDIOBJ previous = Font != nullptr ? SelectObject(screen, Font->Handle()) : nullptr;
  GetTextExtentPoint32(screen, Text.data(), static_cast<int>(Text.size()), &extent);
  if (previous != nullptr) SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  return extent.cx;
}

int TVornFrameDrawing::TextHeight(const std::string& Text, TFont* Font) const {
  SIZE extent{};
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return 0;
  HGDIOBJ previous = Font != nullptr ? SelectObject(screen, Font->Handle()) : nullptr;
  const std::string measured = Text.empty() ? std::string(" ") : Text;
  GetTextExtentPoint32(screen, measured.data(), static_cast<int>(measured.size()), &extent);
  if (previous != nullptr) SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  return extent.cy;
}

int TVornFrameDrawing::GlyphTextWidth(const std::string& Text, int32_t GlyphFont) const {
  const auto slot = static_cast<size_t>(FontSlot(GlyphFont, *FEngine));
  const TFontPos& widths = FEngine->FFontWidths[slot];
  int width = 0;
  for (const char ch : Text) {
    const int code = static_cast<uint8_t>(ch);
    if (code >= 32 && static_cast<size_t>(code - 32) < widths.size()) {
      width += widths[static_cast<size_t>(code - 32)];
    }
  }
  return width;
}

int TVornFrameDrawing::GlyphTextHeight(int32_t GlyphFont) const {
  return FEngine->FFontHeights[static_cast<size_t>(FontSlot(GlyphFont, *FEngine))];
}

void TVornFrameDrawing::FillRect(int X, int Y, int Width, int Height, TColor Color) {
  if (Width <= 0 || Height <= 0) return;
  Fill(X, Y, int64_t{X} + Width, int64_t{Y} + Height, Color);
}

void TVornFrameDrawing::FrameRect(int X, int Y, int Width, int Height, TColor Color) {
  if (Width <= 0 || Height <= 0) return;
  const int64_t right = int64_t{X} + Width, bottom = int64_t{Y} + Height;
  Fill(X, Y, right, int64_t{Y} + 1, Color);
  Fill(X, bottom - 1, right, bottom, Color);
  Fill(X, int64_t{Y} + 1, int64_t{X} + 1, bottom - 1, Color);
  Fill(right - 1, int64_t{Y} + 1, right, bottom - 1, Color);
}

// The part of [Left, Right) x [Top, Bottom) on the panel, queued when there is one. In 64 bits,
// so that shapes reaching far beyond the panel neither overflow nor queue what cannot show.
void TVornFrameDrawing::Fill(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom,
                             TColor Color) {
  Left = std::max<int64_t>(Left, 0);
  Top = std::max<int64_t>(Top, 0);
  Right = std::min<int64_t>(Right, FEngine->Width());
  Bottom = std::min<int64_t>(Bottom, FEngine->Height());
  if (Left >= Right || Top >= Bottom) return;
  TCommand c;
  c.kind = TCommand::Kind::Fill;
  c.x = static_cast<int>(Left), c.y = static_cast<int>(Top);
  c.width = static_cast<int>(Right - Left), c.height = static_cast<int>(Bottom - Top);
  c.color = Color;
  FQueue.push_back(std::move(c));
}

void TVornFrameDrawing::Span(int64_t X1, int64_t X2, int64_t Y, TColor Color) {
  if (X2 < X1) std::swap(X1, X2);
  Fill(X1, Y, X2 + 1, Y + 1, Color);
}

// Bresenham: every pixel from one end to the other, each once. After i steps along the longer
// axis the shorter one has taken round(i * Short / Long) steps, halves rounded up, which is the
// pixel the step-by-step error walk reaches; so only the steps over the panel are walked, however
// far the ends lie beyond it.
void TVornFrameDrawing::DrawLine(int X1, int Y1, int X2, int Y2, TColor Color) {
  const int64_t dx = std::abs(int64_t{X2} - X1), dy = std::abs(int64_t{Y2} - Y1);
  const int64_t sx = X1 < X2 ? 1 : -1, sy = Y1 < Y2 ? 1 : -1;
  const bool alongX = dx >= dy;
  const int64_t longSteps = alongX ? dx : dy, shortSteps = alongX ? dy : dx;
  const int64_t longStart = alongX ? X1 : Y1, shortStart = alongX ? Y1 : X1;
  const int64_t longSign = alongX ? sx : sy, shortSign = alongX ? sy : sx;
  const int64_t longSize = alongX ? FEngine->Width() : FEngine->Height();
  const int64_t shortSize = alongX ? FEngine->Height() : FEngine->Width();
  // The steps whose longer-axis coordinate lies on the panel, [0, longSize).
  int64_t first = longSign > 0 ? -longStart : longStart - (longSize - 1);
  int64_t last = longSign > 0 ? longSize - 1 - longStart : longStart;
  first = std::max<int64_t>(first, 0);
  last = std::min(last, longSteps);
  if (first > last) return;
  // Shorter-axis steps taken after `first` steps, floor((2 * i * Short + Long) / (2 * Long)),
  // and its remainder, carried from step to step. The first product needs more than 64 bits.
  const int64_t twiceLong = 2 * longSteps;
  int64_t taken = 0, remainder = longSteps;
  if (longSteps > 0) {
    const Wide scaled = Wide{2} * first * shortSteps + longSteps;
    taken = static_cast<int64_t>(scaled / twiceLong);
    remainder = static_cast<int64_t>(scaled % twiceLong);
  }
  for (int64_t i = first; i <= last; ++i) {
    const int64_t along = longStart + longSign * i, across = shortStart + shortSign * taken;
    if (across >= 0 && across < shortSize) {
      if (alongX) {
        Fill(along, across, along + 1, across + 1, Color);
      } else {
        Fill(across, along, across + 1, along + 1, Color);
      }
    }
    remainder += 2 * shortSteps;
    if (remainder >= twiceLong) remainder -= twiceLong, ++taken;
  }
}

// The midpoint circle, found row by row and column by column over the panel rather than walked
// round: in the first octant the walk reaches column offset X(y) = (floor(sqrt(4R² - 4y²)) + 1)
// / 2 at row offset y (its midpoint test, made exact), up to the last offset Y where X(y) >= y;
// the other octants mirror it. So the work is the panel's rows and columns, whatever the radius.
void TVornFrameDrawing::DrawCircle(int CX, int CY, int Radius, TColor Color, bool Filled) {
  if (Radius < 0) return;
  const int64_t cx = CX, cy = CY, r = Radius;
  const int64_t width = FEngine->Width(), height = FEngine->Height();
  if (cx + r < 0 || cy + r < 0 || cx - r >= width || cy - r >= height) return;
  // 4R² stays below 2^64 for any radius of the 32-bit range.
  const uint64_t fourR2 = 4 * static_cast<uint64_t>(r) * static_cast<uint64_t>(r);
  const auto square = [](int64_t v) { return static_cast<uint64_t>(v) * static_cast<uint64_t>(v); };
  const auto along = [&](int64_t y) {
    return static_cast<int64_t>((FloorSqrt(fourR2 - 4 * square(y)) + 1) / 2);
  };
  int64_t last = 0;  // Y: X(y) falls as y grows, so the last y with X(y) >= y is searched for
  for (int64_t high = r; last < high;) {
    const int64_t mid = last + (high - last + 1) / 2;
    if (along(mid) >= mid) {
      last = mid;
    } else {
      high = mid - 1;
    }
  }
  const int64_t lastAlong = along(last);
  if (Filled) {
    // Each row's span is the widest the walk draws there: X(d) from the octants where d is the
    // row offset, and from those where d is X(y), the largest such y, the last with X(y) >= d.
    for (int64_t row = std::max<int64_t>(0, cy - r); row < std::min(height, cy + r + 1); ++row) {
      const int64_t d = std::abs(row - cy);
      int64_t half = d <= last ? along(d) : -1;
      if (d >= lastAlong) {
        const int64_t y =
            d == 0 ? last
                   : std::min<int64_t>(
                         last, static_cast<int64_t>(FloorSqrt(fourR2 - square(2 * d - 1)) / 2));
        half = std::max(half, y);
      }
      if (half >= 0) Span(cx - half, cx + half, row, Color);
    }
    return;
  }
  const auto point = [&](int64_t x, int64_t y) { Fill(x, y, x + 1, y + 1, Color); };
  for (int64_t row = std::max<int64_t>(0, cy - last); row < std::min(height, cy + last + 1);
       ++row) {
    const int64_t x = along(std::abs(row - cy));
    point(cx - x, row);
    point(cx + x, row);
  }
  for (int64_t column = std::max<int64_t>(0, cx - last); column < std::min(width, cx + last + 1);
       ++column) {
    const int64_t down = along(std::abs(column - cx));
    point(column, cy - down);
    point(column, cy + down);
  }
}

void TVornFrameDrawing::DrawQueued() {
  ++FFrame;
  TDisplay* display = FEngine->FDisplay.get();
  if (display != nullptr) {
    for (const TCommand& c : FQueue) {
      switch (c.kind) {
        case TCommand::Kind::Fill:
          RunFill(c, *display);
          break;
        case TCommand::Kind::Text:
          RunText(c, *display);
          break;
        case TCommand::Kind::GlyphText:
          RunGlyphText(c, *display);
          break;
      }
    }
  }
  FQueue.clear();
  std::erase_if(FTexts, [this](const auto& entry) {
    return FFrame - entry.second.lastFrame >= kKeepTextFrames;
  });
}

void TVornFrameDrawing::RunFill(const TCommand& c, TDisplay& Display) {
  IDirectDrawSurface7* back = Display.FBackBuffer.Get();
  if (back == nullptr) return;
  const int width = FEngine->Width(), height = FEngine->Height();
  RECT r{std::max(c.x, 0), std::max(c.y, 0), std::min(c.x + c.width, width),
         std::min(c.y + c.height, height)};
  if (r.left >= r.right || r.top >= r.bottom) return;
  DDBLTFX fx{};
  fx.dwSize = sizeof fx;
  fx.dwFillColor = RawColour(*back, c.color);
  (void)back->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL, &fx);
}

void TVornFrameDrawing::RunText(const TCommand& c, TDisplay& Display) {
  TCachedText& cached = FTexts[TTextKey{c.text, c.color, c.font}];
  if (!cached.surface) {
    HRESULT hr = Display.CreateSurfaceFromText(&cached.surface, c.font, c.text,
                                               FEngine->BkColour, c.color);
    if (hr == S_OK) hr = cached.surface->SetColorKey(FEngine->BkColour);
    if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "CreateSurfaceFromText");
  }
  cached.lastFrame = FFrame;
  const HRESULT hr = Display.Blt(c.x, c.y, cached.surface.get(), nullptr);
  if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "Blt");
}

void TVornFrameDrawing::RunGlyphText(const TCommand& c, TDisplay& Display) {
  const auto slot = static_cast<size_t>(FontSlot(c.glyphFont, *FEngine));
  TSurface* strip = FEngine->FFontSurfaces[slot].get();
  const TFontPos& widths = FEngine->FFontWidths[slot];
  const TFontPos& positions = FEngine->FFontPositions[slot];
  const int32_t height = FEngine->FFontHeights[slot];
  // In 64 bits: a text starting near the end of the range must not wrap round onto the panel.
  int64_t x = c.x;
  for (const char ch : c.text) {
    if (x >= FEngine->Width()) break;  // the rest is beyond the panel's right edge
    const int code = static_cast<uint8_t>(ch);
    if (code < 32 || static_cast<size_t>(code - 32) >= widths.size()) continue;
    const int32_t k = code - 32;
    const TRect source = GlyphRect(widths, positions, height, k);
    const HRESULT hr = Display.Blt(static_cast<int>(x), c.y, strip, &source);
    if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "Blt");
    x += widths[static_cast<size_t>(k)];
  }
}
