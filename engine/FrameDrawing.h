// TVornFrameDrawing: text and shapes drawn into one frame only. A game calls it from its
// UpdateFrame (or anywhere between frames); what it asks for is drawn over the world and its
// overlay controls, in the order asked, just before the frame is presented, and is gone in the
// next. Texts are rendered once and kept while they are drawn in consecutive frames.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "display/VornDisplay.h"
#include "platform/forms/Graphics.h"

class TVorn2dEngine;

class TVornFrameDrawing {
 public:
  explicit TVornFrameDrawing(TVorn2dEngine* Engine) : FEngine(Engine) {}
  TVornFrameDrawing(const TVornFrameDrawing&) = delete;
  TVornFrameDrawing& operator=(const TVornFrameDrawing&) = delete;
  ~TVornFrameDrawing();

  // A line of text with its top-left corner at panel point (X, Y): in Color with a platform
  // font (none: the engine's default, MS Sans Serif bold 16 px, as AddText), keyed on the
  // engine's BkColour as AddText's messages are.
  void DrawText(int X, int Y, const std::string& Text, TColor Color, TFont* Font = nullptr);
  // The same with a registered glyph font (RegisterFont), in the font's own colour.
  void DrawGlyphText(int X, int Y, const std::string& Text, int32_t GlyphFont);
  // A text's size in pixels before it is drawn.
  int TextWidth(const std::string& Text, TFont* Font = nullptr) const;
  int TextHeight(const std::string& Text, TFont* Font = nullptr) const;
  int GlyphTextWidth(const std::string& Text, int32_t GlyphFont) const;
  int GlyphTextHeight(int32_t GlyphFont) const;

  // Shapes in panel coordinates, clipped to the panel.
  void FillRect(int X, int Y, int Width, int Height, TColor Color);
  void FrameRect(int X, int Y, int Width, int Height, TColor Color);  // a one-pixel outline
  void DrawLine(int X1, int Y1, int X2, int Y2, TColor Color);        // both ends drawn
  void DrawCircle(int CX, int CY, int Radius, TColor Color, bool Filled = false);

  // The engine's frame: draws what was asked for onto the back buffer and forgets it.
  void DrawQueued();
  // Nothing asked for is drawn (a frame that is not presented).
  void Forget() { FQueue.clear(); }
  // Restored surfaces come back without their pixels: the texts are rendered again.
  void ForgetTexts() { FTexts.clear(); }

 private:
  struct TCommand {
    enum class Kind { Text, GlyphText, Fill } kind = Kind::Fill;
    int x = 0, y = 0, width = 0, height = 0;
    TColor color = 0;
    std::string text;
    HFONT font = nullptr;
    int32_t glyphFont = 0;
  };
  struct TCachedText {
    std::unique_ptr<TSurface> surface;
    uint64_t lastFrame = 0;
  };
  using TTextKey = std::tuple<std::string, TColor, HFONT>;

  void Fill(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom, TColor Color);
  void Span(int64_t X1, int64_t X2, int64_t Y, TColor Color);
  void RunFill(const TCommand& Command, TDisplay& Display);
  void RunText(const TCommand& Command, TDisplay& Display);
  void RunGlyphText(const TCommand& Command, TDisplay& Display);

  TVorn2dEngine* FEngine;
  std::vector<TCommand> FQueue;
  std::map<TTextKey, TCachedText> FTexts;
  uint64_t FFrame = 0;
};
