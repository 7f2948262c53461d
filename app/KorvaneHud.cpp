// The game's feedback over each frame: hit flashes, the transport's row, blinking life icons,
// edge markers, the start help, the line under an outcome and the pause line.
#include "app/KorvaneHud.h"

#include <algorithm>
#include <cmath>

#include "app/KorvaneMain.h"
#include "app/KorvaneWorld.h"
#include "engine/Vorn2dEngine.h"
#include "engine/WorldArithmetic.h"

namespace {

using world_arithmetic::TickDifference;

// Red goes to the low byte and blue to the third, so Rgb(255, 70, 70) is 0x004646FF. Nothing is
// masked: each part must lie in 0 to 255.
constexpr TColor Rgb(int R, int G, int B) {
  return static_cast<TColor>(R) | (static_cast<TColor>(G) << 8) | (static_cast<TColor>(B) << 16);
}

constexpr TColor kWhite = Rgb(255, 255, 255);
constexpr TColor kFrameColour = Rgb(120, 140, 220);
constexpr TColor kBoxColour = Rgb(0, 0, 0);
constexpr TColor kTransportColour = Rgb(90, 255, 90);
constexpr TColor kAlienColour = Rgb(255, 70, 70);
constexpr TColor kGoOnColour = Rgb(255, 220, 120);
constexpr TColor kHelpColour = Rgb(230, 230, 255);
constexpr TColor kEmptyBarColour = Rgb(60, 60, 60);
constexpr TColor kRouteColour = Rgb(120, 180, 255);

// Where the transport starts and where it wins.
constexpr int32_t kRouteStart = 1590;

// The top row: the transport's icon and its two bars, right of the three life icons.
constexpr int32_t kRowLeft = 76;
constexpr int32_t kIconHeight = 30;
// Outer edges. The one-pixel frame leaves 218 - 120 - 2 = 96 pixels to fill.
constexpr int32_t kBarLeft = 120, kBarRight = 218;
constexpr int32_t kHealthTop = 6, kHealthBottom = 14;
constexpr int32_t kRouteTop = 20, kRouteBottom = 26;

// Markers: how far inside the panel's edge the tip stays, and the arrow's size.
constexpr int32_t kMarkerInset = 6;
constexpr double kArrowLength = 16, kArrowHalfWidth = 8;

// Multiplying avoids the rounding of a division. With a maximum of 150, health 76 and up is green,
// 38 to 75 yellow, 37 and below red.
TColor HealthColour(int32_t Health, int32_t MaxHealth) {
  if (Health * 2 > MaxHealth) return Rgb(80, 230, 80);
  if (Health * 4 > MaxHealth) return Rgb(240, 210, 60);
  return Rgb(240, 60, 60);
}

}  // namespace

TKorvaneHud::TKorvaneHud(TKorvaneWorld& World, const TKorvaneTexts& Texts)
    : FWorld(World), FEngine(World.Engine), FTexts(Texts) {
  // Taken here and not in Prepare, so a life lost before the first frame still counts as a drop in
  // NoteHits.
  FLives = Lives;
}

TKorvaneHud::~TKorvaneHud() = default;

// Without an engine the panel counts as 0 by 0, which leaves Fill nothing after clipping.
int32_t TKorvaneHud::Width() const {
  return FEngine != nullptr ? FEngine->Width() : 0;
}
int32_t TKorvaneHud::Height() const {
  return FEngine != nullptr ? FEngine->Height() : 0;
}

// Surfaces and fonts once the world's sprites are there, on the first frame.
void TKorvaneHud::Prepare() {
  // Until the display exists this returns with FPrepared still false, so the next call tries
  // again. After that the setup runs once, whatever came of the surfaces and fonts.
  if (FPrepared || FEngine == nullptr || !FEngine->FDisplay) return;
  FPrepared = true;
  TDisplay& display = *FEngine->FDisplay;
  (void)display.CreateSurface(&FPixelProbe, 1, 1);
  // The transport as it flies, facing right: its own sprite's first frame at its heading.
  const TVornGameObject* transport = FWorld.Transport();
  if (transport != nullptr && transport->Sprite != nullptr) {
    TBitmap& frame = transport->Sprite->RotatedFrame(0);
    // Scaled to 30 rows in the frame's own proportions, but at most 120 - 76 - 4 = 40 wide so that
    // it stays clear of the bars. A 40 by 40 frame becomes 30 by 30. The inner max avoids dividing
    // by a zero height.
    const int32_t width =
        std::min(kBarLeft - kRowLeft - 4,
                 std::max(1, frame.Width() * kIconHeight / std::max(1, frame.Height())));
    // The first step that fails ends the chain and drops the icon; the row is then drawn with its
    // bars alone.
    if (display.CreateSurface(&FTransportIcon, width, kIconHeight) != S_OK ||
        FTransportIcon->DrawBitmap(frame.Handle(), 0, 0, frame.Width(), frame.Height()) != S_OK ||
        FTransportIcon->SetColorKey(0xFFFFFFFF) != S_OK) {  // keyed on its top-left colour
      FTransportIcon.reset();
    }
  }
  // The outcome messages' face, larger, for the line that says how to go on and the pause.
  FLargeFont.reset(
      CreateFont(-26, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif"));
  FMediumFont.reset(
      CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif"));
  FSmallFont.reset(
      CreateFont(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif"));
  // Baselines for NoteHits, which runs right after this in the first DrawOverFrame and so finds no
  // health loss there. Object 0 is taken as the ship, object 1 as the transport.
  FShipHealth = FWorld.ObjectCount() > 0 ? FWorld.Objects[0]->Health : 0;
  FTransportHealth = FWorld.ObjectCount() > 1 ? FWorld.Objects[1]->Health : 0;
}

// NoteHits goes first so that a hit shows in the frame that brought it. What is drawn later covers
// what came before, which puts the help box on top.
void TKorvaneHud::DrawOverFrame(uint32_t Now) {
  Prepare();
  if (!FPrepared) return;
  NoteHits(Now);
  DrawFlashes(Now);
  DrawMarkers();
  DrawTransportRow();
  DrawBlinkingIcon(Now);
  if (FWorld.Decided()) DrawGoOn();
  if (FWorld.FWaitingForPlayer) DrawHelp();
}

// Hits are found by comparing with the values kept from the previous call; no one reports them. A
// new hit during a flash restarts its time.
void TKorvaneHud::NoteHits(uint32_t Now) {
  const TVornGameObject* ship = FWorld.Ship();
  const TVornGameObject* transport = FWorld.Transport();
  // A ship that lost a life has its health back, but it was hit all the same.
  if (ship != nullptr && (ship->Health < FShipHealth || Lives < FLives)) {
    FShipHit = true;
    FShipHitAt = Now;
  }
  if (transport != nullptr && transport->Health < FTransportHealth) {
    FTransportHit = true;
    FTransportHitAt = Now;
  }
  // Lives is already the lower count, so going from 3 to 2 blinks the third icon and from 1 to 0
  // the first. A drop from 3 to 1 in one frame blinks just the second.
  if (Lives < FLives && Lives >= 0 && Form1 != nullptr) {
    FBlinkingIcon = Lives == 2   ? Form1->VornStatic3
                    : Lives == 1 ? Form1->VornStatic2
                                 : Form1->VornStatic1;
    FBlinkStart = Now;
  }
  // Stored after the comparisons, which need the old values. A missing object is kept as 0, so its
  // return with health is not a hit.
  FShipHealth = ship != nullptr ? ship->Health : 0;
  FTransportHealth = transport != nullptr ? transport->Health : 0;
  FLives = Lives;
}

void TKorvaneHud::DrawFlashes(uint32_t Now) {
  auto flash = [&](const TVornGameObject* Object, bool Hit, uint32_t At) {
    if (Object == nullptr || !Hit || Object->Sprite == nullptr) return;
    const int64_t since = TickDifference(Now, static_cast<int32_t>(At));
    // In steps of 80 ms the outline shows at 0 to 79, is gone at 80 to 159 and shows again at 160
    // to 239.
    if (since < 0 || since >= kFlashTime || (since / 80) % 2 != 0) return;
    const int32_t left = Object->X - FWorld.CameraX, top = Object->Y - FWorld.CameraY;
    // One frame of the strip, where the object's picture is drawn.
    const int32_t right = left + Object->Sprite->FFrameWidth;
    const int32_t bottom = top + Object->Sprite->FFrameHeight;
    // Four bars two pixels thick, one pixel clear of the picture: with left at 100 the left bar
    // covers columns 97 and 98. The top and bottom bars include the corners. Fill trims what
    // leaves the panel.
    Fill(left - 3, top - 3, right + 3, top - 1, kWhite);
    Fill(left - 3, bottom + 1, right + 3, bottom + 3, kWhite);
    Fill(left - 3, top - 1, left - 1, bottom + 1, kWhite);
    Fill(right + 1, top - 1, right + 3, bottom + 1, kWhite);
  };
  flash(FWorld.Ship(), FShipHit, FShipHitAt);
  flash(FWorld.Transport(), FTransportHit, FTransportHitAt);
}

// The bars are drawn even when there is no transport; they then show just the empty colour.
void TKorvaneHud::DrawTransportRow() {
  const TVornGameObject* transport = FWorld.Transport();
  if (FTransportIcon) (void)FEngine->FDisplay->Blt(kRowLeft, 2, FTransportIcon.get(), nullptr);
  const int32_t inner = kBarRight - kBarLeft - 2;
  // Health: what is left of the transport's 150.
  DrawOutlinedBox(kBarLeft, kHealthTop, kBarRight, kHealthBottom);
  Fill(kBarLeft + 1, kHealthTop + 1, kBarRight - 1, kHealthBottom - 1, kEmptyBarColour);
  if (transport != nullptr && transport->MaxHealth > 0 && transport->Health > 0) {
    // At least one pixel while any health is left: 1 of 150 gives 96 / 150 = 0, raised to 1, and
    // 75 gives 48.
    const int32_t filled = std::clamp(transport->Health * inner / transport->MaxHealth, 1, inner);
    Fill(kBarLeft + 1, kHealthTop + 1, kBarLeft + 1 + filled, kHealthBottom - 1,
         HealthColour(transport->Health, transport->MaxHealth));
  }
  // The way from the start to the far base, as far as the transport has come.
  DrawOutlinedBox(kBarLeft, kRouteTop, kBarRight, kRouteBottom);
  Fill(kBarLeft + 1, kRouteTop + 1, kBarRight - 1, kRouteBottom - 1, kEmptyBarColour);
  if (transport != nullptr) {
    // Clamped to the route, so a transport behind the start shows an empty bar and one past
    // VictoryX a full one.
    const int64_t done = std::clamp<int64_t>(int64_t{transport->X} - kRouteStart, 0,
                                             TKorvaneWorld::VictoryX - kRouteStart);
    // Rounded down with no minimum, unlike health: the first pixel appears after 1/96 of the way.
    const int32_t filled =
        static_cast<int32_t>(done * inner / (TKorvaneWorld::VictoryX - kRouteStart));
    if (filled > 0) {
      Fill(kBarLeft + 1, kRouteTop + 1, kBarLeft + 1 + filled, kRouteBottom - 1, kRouteColour);
    }
  }
}

void TKorvaneHud::DrawMarkers() {
  FMarkers.clear();
  const int32_t w = Width(), h = Height();
  const double cx = w / 2.0, cy = h / 2.0;
  // Returns true only when it drew a marker, so the caller knows that the last entry of FMarkers
  // is its own.
  auto mark = [&](const TVornGameObject& Object, TColor Colour) -> bool {
    const int32_t ow = Object.Sprite != nullptr ? Object.Sprite->FFrameWidth : 0;
    const int32_t oh = Object.Sprite != nullptr ? Object.Sprite->FFrameHeight : 0;
    const int64_t left = int64_t{Object.X} - FWorld.CameraX;
    const int64_t top = int64_t{Object.Y} - FWorld.CameraY;
    // One visible pixel of the frame is enough to leave the marker out.
    if (left + ow > 0 && left < w && top + oh > 0 && top < h) return false;  // on screen
    const double dx = static_cast<double>(left) + ow / 2.0 - cx;
    const double dy = static_cast<double>(top) + oh / 2.0 - cy;
    // FillArrow divides by the length of this direction, so it must not be zero.
    if (dx == 0 && dy == 0) return false;
    // Each reach is the factor that brings the line from the panel's centre to the inset edge on
    // that axis, and the smaller one is met first. On an 800 by 600 panel with dx 788 and dy 200,
    // reachX is 394 / 788 = 0.5 and reachY 1.47, so the tip is at (794, 400). 1e300 stands for an
    // axis the line never crosses.
    const double reachX = dx != 0 ? (cx - kMarkerInset) / std::fabs(dx) : 1e300;
    const double reachY = dy != 0 ? (cy - kMarkerInset) / std::fabs(dy) : 1e300;
    const double t = std::min(reachX, reachY);
    const int32_t x = static_cast<int32_t>(std::lround(cx + dx * t));
    const int32_t y = static_cast<int32_t>(std::lround(cy + dy * t));
    FillArrow(x, y, dx, dy, Colour);
    FMarkers.push_back({Object.Kind, x, y});
    return true;
  };
  // The aliens come before the transport, so its arrow lies over theirs and its marker ends up
  // last in the list.
  for (const auto& object : FWorld.Objects) {
    if (object->Kind == TKorvaneWorld::KindSmallAlien ||
        object->Kind == TKorvaneWorld::KindLargeAlien) {
      mark(*object, kAlienColour);
    }
  }
  const TVornGameObject* transport = FWorld.Transport();
  if (transport == nullptr || !mark(*transport, kTransportColour)) return;
  // Beside the transport's marker, inward: its way left to the far base, in whole hundreds.
  const TMarker& tip = FMarkers.back();
  const int32_t left = std::max(0, TKorvaneWorld::VictoryX - transport->X);
  // Rounded up: 1234 becomes 1300, 1 becomes 100 and 0 stays 0. The text thus changes once per
  // hundred, and DrawText renders it again just then.
  const std::string text = FTexts.ToBase + " " + std::to_string((left + 99) / 100 * 100);
  // Position 0, 0 is a placeholder; the real one needs the rendered size.
  DrawText(FDistanceText, text, FSmallFont.get(), kTransportColour, 0, 0);
  if (!FDistanceText) return;
  const int32_t tw = FDistanceText->FSurface->FWidth, th = FDistanceText->FSurface->FHeight;
  // Its centre inward from the tip, far enough that the arrow and the text do not meet.
  const double dx = tip.X - cx, dy = tip.Y - cy, length = std::max(1.0, std::hypot(dx, dy));
  const double ux = dx / length, uy = dy / length;
  // Arrow length, a gap of 6 and half the text's extent along the direction. Pointing straight
  // right with a text 60 wide this is 16 + 6 + 30 = 52, which puts the text's right edge 22 pixels
  // from the tip.
  const double away = kArrowLength + 6 + std::fabs(ux) * tw / 2 + std::fabs(uy) * th / 2;
  int32_t x = static_cast<int32_t>(std::lround(tip.X - ux * away)) - tw / 2;
  int32_t y = static_cast<int32_t>(std::lround(tip.Y - uy * away)) - th / 2;
  // Kept two pixels inside the panel. The inner max holds the upper bound at or above the lower,
  // as std::clamp requires, when the text is wider than the panel.
  x = std::clamp(x, 2, std::max(2, w - tw - 2));
  y = std::clamp(y, 2, std::max(2, h - th - 2));
  FDistanceText->FX = x;
  FDistanceText->FY = y;
  FDistanceText->Draw();
}

void TKorvaneHud::DrawBlinkingIcon(uint32_t Now) {
  // While the control is visible nothing is added here; the blink shows once it has been hidden.
  if (FBlinkingIcon == nullptr || FBlinkingIcon->IsVisible || !FBlinkingIcon->FSurface) return;
  const int64_t since = TickDifference(Now, static_cast<int32_t>(FBlinkStart));
  if (since < 0 || since >= kBlinkTime) {
    FBlinkingIcon = nullptr;
    return;
  }
  // 1200 ms hold eight steps of 150 ms. The even ones show the icon, so it appears four times and
  // ends dark.
  if ((since / 150) % 2 == 0) FBlinkingIcon->Draw();
}

void TKorvaneHud::DrawGoOn() {
  // Under the outcome message, which the rules place at (Width / 2 - 200, 200).
  DrawText(FGoOnText, FTexts.GoOn, FLargeFont.get(), kGoOnColour, Width() / 2 - 200, 236);
  // The slot stays empty if the text could not be rendered.
  if (FGoOnText) FGoOnText->Draw();
}

void TKorvaneHud::DrawHelp() {
  // True on the first call, as the slots keep their number afterwards. If a render throws, the
  // sizes already match, so the lines are not tried again and the check below leaves the whole box
  // out.
  if (FHelpTexts.size() != FTexts.Help.size()) {
    FHelpTexts.resize(FTexts.Help.size());
    for (size_t i = 0; i < FTexts.Help.size(); ++i) {
      DrawText(FHelpTexts[i], FTexts.Help[i], nullptr, kHelpColour, 0, 0);
    }
  }
  for (const auto& text : FHelpTexts) {
    if (!text) return;
  }
  DrawText(FHelpStartText, FTexts.HelpStart, FMediumFont.get(), kGoOnColour, 0, 0);
  constexpr int32_t kLine = 22, kTop = 300, kPad = 14;
  int32_t widest = FHelpStartText ? FHelpStartText->FSurface->FWidth : 0;
  for (const auto& text : FHelpTexts) widest = std::max(widest, text->FSurface->FWidth);
  const int32_t startHeight = FHelpStartText ? FHelpStartText->FSurface->FHeight : 0;
  // Five lines give 300 + 28 + 110 + 10 = 448 plus the height of the start line.
  const int32_t bottom =
      kTop + 2 * kPad + static_cast<int32_t>(FHelpTexts.size()) * kLine + 10 + startHeight;
  // A widest text of 500 on a panel of 800 gives a box from 136 to 664, with the help lines
  // starting at 150.
  const int32_t left = (Width() - widest) / 2 - kPad, right = (Width() + widest) / 2 + kPad;
  DrawOutlinedBox(left, kTop, right, bottom);
  int32_t y = kTop + kPad;
  for (const auto& text : FHelpTexts) {
    text->FX = left + kPad;
    text->FY = y;
    text->Draw();
    y += kLine;
  }
  // The start line may be missing without costing the player the rest of the help.
  if (FHelpStartText) {
    FHelpStartText->FX = (Width() - FHelpStartText->FSurface->FWidth) / 2;
    FHelpStartText->FY = y + 10;
    FHelpStartText->Draw();
  }
}

void TKorvaneHud::DrawPaused() {
  // The pause may come before the first frame, so the setup is asked for here too.
  Prepare();
  if (!FPrepared) return;
  DrawText(FPausedText, FTexts.Paused, FLargeFont.get(), kGoOnColour, 0, 0);
  DrawText(FPausedHowText, FTexts.PausedHow, nullptr, kHelpColour, 0, 0);
  // Both lines are needed, since the box is sized from their rendered widths and heights.
  if (!FPausedText || !FPausedHowText) return;
  constexpr int32_t kTop = 250, kPad = 14;
  const int32_t widest = std::max(FPausedText->FSurface->FWidth, FPausedHowText->FSurface->FWidth);
  const int32_t bottom =
      kTop + 2 * kPad + FPausedText->FSurface->FHeight + 8 + FPausedHowText->FSurface->FHeight;
  DrawOutlinedBox((Width() - widest) / 2 - kPad, kTop, (Width() + widest) / 2 + kPad, bottom);
  FPausedText->FX = (Width() - FPausedText->FSurface->FWidth) / 2;
  FPausedText->FY = kTop + kPad;
  FPausedText->Draw();
  FPausedHowText->FX = (Width() - FPausedHowText->FSurface->FWidth) / 2;
  FPausedHowText->FY = FPausedText->FY + FPausedText->FSurface->FHeight + 8;
  FPausedHowText->Draw();
}

// Adding the length of the pause to each start keeps its age: a hit 100 ms old when the game
// stopped is 100 ms old when it goes on. Unsigned addition wraps just as the tick count does.
void TKorvaneHud::ShiftTimes(uint32_t Delta) {
  FShipHitAt += Delta;
  FTransportHitAt += Delta;
  FBlinkStart += Delta;
}

void TKorvaneHud::DrawOutlinedBox(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  // The whole area is painted in the frame colour and then covered one pixel further in, which
  // leaves the border. Right and Bottom are exclusive.
  Fill(Left, Top, Right, Bottom, kFrameColour);
  Fill(Left + 1, Top + 1, Right - 1, Bottom - 1, kBoxColour);
}

// Draws nothing itself: it fills Slot, and the caller calls Draw. Text alone decides whether a
// slot is reused, so a new font, colour or position with the same text has no effect; callers that
// move a text set FX and FY themselves.
void TKorvaneHud::DrawText(std::unique_ptr<TVornTextSurface>& Slot, const std::string& Text,
                           HFONT Font, TColor Colour, int32_t X, int32_t Y) {
  if (Slot && Slot->FText == Text) return;
  // Emptied first, so that a failed render cannot leave the old text on show.
  Slot.reset();
  if (FFailedTexts.count(Text) != 0) return;
  try {
    Slot = std::make_unique<TVornTextSurface>(FEngine, Text, Font, Colour, X, Y);
  } catch (...) {
    // Noted before the error goes on to the caller. Later calls with this text then return with an
    // empty slot, whatever font they ask for.
    FFailedTexts.insert(Text);
    throw;
  }
}

void TKorvaneHud::Fill(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, TColor Colour) {
  // Clipped by hand, because DirectDraw rejects a rectangle that leaves the surface instead of
  // trimming it.
  RECT rect{std::max(Left, 0), std::max(Top, 0), std::min(Right, Width()),
            std::min(Bottom, Height())};
  if (rect.left >= rect.right || rect.top >= rect.bottom || !FPixelProbe) return;
  IDirectDrawSurface7* back = FEngine->FDisplay->FBackBuffer.Get();
  if (back == nullptr) return;
  DDBLTFX fx;
  fx.dwSize = sizeof fx;
  // Arrows call Fill once per row, so the conversion of a colour is looked up here after its first
  // use.
  auto known = FPixelValues.find(Colour);
  if (known == FPixelValues.end()) {
    known = FPixelValues.emplace(Colour, FPixelProbe->ColorToPixel(Colour)).first;
  }
  fx.dwFillColor = known->second;
  (void)back->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

// The direction may have any length but zero, which mark rules out before calling.
void TKorvaneHud::FillArrow(int32_t X, int32_t Y, double Dx, double Dy, TColor Colour) {
  const double length = std::hypot(Dx, Dy);
  const double ux = Dx / length, uy = Dy / length;
  // The tip, and the two corners of the base behind it.
  const double ax = X, ay = Y;
  // The base lies 16 pixels behind the tip and 8 to either side. A tip at (794, 300) pointing
  // right has its corners at (778, 308) and (778, 292).
  const double bx = X - ux * kArrowLength - uy * kArrowHalfWidth;
  const double by = Y - uy * kArrowLength + ux * kArrowHalfWidth;
  const double qx = X - ux * kArrowLength + uy * kArrowHalfWidth;
  const double qy = Y - uy * kArrowLength - ux * kArrowHalfWidth;
  // Cross product: its sign tells on which side of the line the point lies, and 0 means on it.
  auto side = [](double x0, double y0, double x1, double y1, double px, double py) {
    return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
  };
  const int32_t top = static_cast<int32_t>(std::floor(std::min({ay, by, qy})));
  const int32_t bottom = static_cast<int32_t>(std::ceil(std::max({ay, by, qy})));
  const int32_t left = static_cast<int32_t>(std::floor(std::min({ax, bx, qx})));
  const int32_t right = static_cast<int32_t>(std::ceil(std::max({ax, bx, qx})));
  for (int32_t y = top; y <= bottom; ++y) {
    int32_t runStart = -1;
    // One column past the right edge, where inside is false, so that a run reaching the edge is
    // still closed and painted.
    for (int32_t x = left; x <= right + 1; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double s1 = side(ax, ay, bx, by, px, py), s2 = side(bx, by, qx, qy, px, py),
                   s3 = side(qx, qy, ax, ay, px, py);
      // A pixel belongs to the triangle when its centre is on the same side of all three edges.
      // Accepting either sign makes the order of the corners irrelevant.
      const bool inside =
          x <= right && ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0));
      if (inside && runStart < 0) runStart = x;
      if (!inside && runStart >= 0) {
        // One rectangle per run of pixels instead of one blit per pixel.
        Fill(runStart, y, x, y + 1, Colour);
        runStart = -1;
      }
    }
  }
}
