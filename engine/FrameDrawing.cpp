// Text and shapes of one frame: colour fills of the back buffer for the shapes (so every pixel
// format is served by the display's own fill), rendered and colour-keyed text surfaces kept
// while in use, glyph-font text blitted from the engine's strips.
#include "engine/FrameDrawing.h"

#include <algorithm>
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
  TCommand c;
  c.kind = TCommand::Kind::Fill;
  c.x = X, c.y = Y, c.width = Width, c.height = Height, c.color = Color;
  FQueue.push_back(std::move(c));
}

void TVornFrameDrawing::FrameRect(int X, int Y, int Width, int Height, TColor Color) {
  if (Width <= 0 || Height <= 0) return;
  FillRect(X, Y, Width, 1, Color);
  FillRect(X, Y + Height - 1, Width, 1, Color);
  FillRect(X, Y + 1, 1, Height - 2, Color);
  FillRect(X + Width - 1, Y + 1, 1, Height - 2, Color);
}

void TVornFrameDrawing::Span(int X1, int X2, int Y, TColor Color) {
  if (X2 < X1) std::swap(X1, X2);
  FillRect(X1, Y, X2 - X1 + 1, 1, Color);
}

// Bresenham: every pixel from one end to the other, each once.
void TVornFrameDrawing::DrawLine(int X1, int Y1, int X2, int Y2, TColor Color) {
  const int dx = std::abs(X2 - X1), dy = -std::abs(Y2 - Y1);
  const int sx = X1 < X2 ? 1 : -1, sy = Y1 < Y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    FillRect(X1, Y1, 1, 1, Color);
    if (X1 == X2 && Y1 == Y2) return;
    const int twice = 2 * error;
    if (twice >= dy) error += dy, X1 += sx;
    if (twice <= dx) error += dx, Y1 += sy;
  }
}

// The midpoint circle: its eight octants, or the spans between them when filled.
void TVornFrameDrawing::DrawCircle(int CX, int CY, int Radius, TColor Color, bool Filled) {
  if (Radius < 0) return;
  int x = Radius, y = 0, error = 1 - Radius;
  while (x >= y) {
    if (Filled) {
      Span(CX - x, CX + x, CY + y, Color);
      if (y != 0) Span(CX - x, CX + x, CY - y, Color);
      if (x != y) {
        Span(CX - y, CX + y, CY + x, Color);
        Span(CX - y, CX + y, CY - x, Color);
      }
    } else {
      const int points[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y},
                                {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
      for (const auto& p : points) FillRect(CX + p[0], CY + p[1], 1, 1, Color);
    }
    ++y;
    if (error < 0) {
      error += 2 * y + 1;
    } else {
      --x;
      error += 2 * (y - x) + 1;
    }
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
  int x = c.x;
  for (const char ch : c.text) {
    const int code = static_cast<uint8_t>(ch);
    if (code < 32 || static_cast<size_t>(code - 32) >= widths.size()) continue;
    const int32_t k = code - 32;
    const TRect source = GlyphRect(widths, positions, height, k);
    const HRESULT hr = Display.Blt(x, c.y, strip, &source);
    if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "Blt");
    x += widths[static_cast<size_t>(k)];
  }
}
