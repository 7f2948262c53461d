// The calls a game of one's own reaches for, beside the engine's own classes: text and shapes of one
// frame, the mouse at any time, typed text, exact motion, hidden objects and handles, AddObj by
// name, PNG strips and recorded input. Each runs in the ready-made program on the headless host.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/Vorn2dApp.h"
#include "platform/host/HostKeys.h"
#include "platform/host/Png.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/PngRead.h"
#include "tests/support/StepWorld.h"
#include "tests/support/StripFiles.h"

namespace {

using test_support::TStepWorld;

// Shared ground for the tests: RunApp plays one whole program and keeps its messages in err_, then
// Shot and At look at the picture it left behind. World and engine live only as long as the app
// inside RunApp, so a test copies what it needs from them into its own locals while the run lasts.
class GameCallsTest : public test_support::HeadlessTest {
 protected:
  // Runs Setup and the frames to the end, saves the last frame under the name in shot, and returns
  // the program's exit status. A test that makes two runs and compares them needs two names, or
  // the second picture replaces the first.
  int RunApp(std::vector<std::string> args, const std::function<void(TVorn2dApp&)>& Setup,
             const std::string& shot = "last.png") {
    args.insert(args.begin(), "game");
    std::vector<char*> argv;
    // These pointers reach into the strings of args, so args must not grow or change from here
    // until the app is gone.
    for (std::string& a : args) argv.push_back(a.data());
    // The closing null is what main's argv has too; it is not counted in the argument count, which
    // comes from args.
    argv.push_back(nullptr);
    TVorn2dApp app(static_cast<int>(args.size()), argv.data(), "Game", 320, 200);
    app.OnLastFrame = [shot](TVorn2dApp& a) { a.Engine().SaveScreenshot(shot); };
    // The capture spans Run alone, so err_ holds the messages of the latest run and nothing from
    // the one before.
    testing::internal::CaptureStderr();
    const int status = app.Run(Setup);
    err_ = testing::internal::GetCapturedStderr();
    return status;
  }
  // EXPECT and not ASSERT, because gtest's ASSERT returns without a value and cannot stand in a
  // function that returns one.
  static test_support::PngPicture Shot(const std::string& name = "last.png") {
    test_support::PngPicture picture;
    EXPECT_TRUE(test_support::ReadPng(name, picture)) << name;
    return picture;
  }
  // Pixels lie row by row, red in the high byte: clRed reads as 0xFF0000. There is no range check,
  // so x and y must lie inside the picture.
  static uint32_t At(const test_support::PngPicture& p, int x, int y) {
    return p.pixels[static_cast<size_t>(y * p.width + x)];
  }
  // The newest window of the host. It needs an open window, as back() on an empty list is
  // undefined, so it is called from world steps and scheduled events, not before the run.
  int Window() { return host().WindowIds().back(); }
  std::string err_;
  TVornEdit* w_focus_ = nullptr;
};

TEST_F(GameCallsTest, TextAndShapesAreDrawnIntoOneFrameOnly) {
  int measured = 0;
  const int status = RunApp({"--frames", "3"}, [&](TVorn2dApp& a) {
    a.MakeWorld<TStepWorld>([&a, &measured](TStepWorld& w) {
      if (w.Frames == 1) a.Draw().FillRect(0, 0, 320, 200, clWhite);  // gone by the last frame
      if (w.Frames != 3) return;
      // Sizes are widths and heights, not far corners: this one covers columns 10 to 29 and rows
      // 10 to 19. The outline on the next line therefore ends at 40 + 20 - 1 = 59 and 10 + 10 - 1
      // = 19, the far corner checked below.
      a.Draw().FillRect(10, 10, 20, 10, clRed);
      a.Draw().FrameRect(40, 10, 20, 10, clLime);
      a.Draw().DrawLine(70, 10, 90, 30, clBlue);
      a.Draw().DrawCircle(150, 50, 10, clYellow, true);
      a.Draw().DrawCircle(200, 50, 10, clAqua);
      measured = a.Draw().TextWidth("Score 120");
      a.Draw().DrawText(10, 100, "Score 120", clWhite);
      a.Draw().FillRect(-5, 190, 400, 50, clFuchsia);  // clipped to the panel
    });
  });
  ASSERT_EQ(status, 0) << err_;
  const auto p = Shot();
  EXPECT_EQ(At(p, 15, 15), 0xFF0000u) << "filled rectangle";
  EXPECT_EQ(At(p, 40, 10), 0x00FF00u) << "outline corner";
  EXPECT_EQ(At(p, 50, 15), 0x000000u) << "outline inside";
  EXPECT_EQ(At(p, 59, 19), 0x00FF00u) << "outline far corner";
  EXPECT_EQ(At(p, 70, 10), 0x0000FFu) << "line start";
  EXPECT_EQ(At(p, 80, 20), 0x0000FFu) << "line middle";
  EXPECT_EQ(At(p, 90, 30), 0x0000FFu) << "line end";
  EXPECT_EQ(At(p, 150, 50), 0xFFFF00u) << "filled circle centre";
  EXPECT_EQ(At(p, 150, 40), 0xFFFF00u) << "filled circle top";
  EXPECT_EQ(At(p, 200, 50), 0x000000u) << "outlined circle centre";
  EXPECT_EQ(At(p, 210, 50), 0x00FFFFu) << "outlined circle edge";
  EXPECT_EQ(At(p, 0, 195), 0xFF00FFu);
  EXPECT_EQ(At(p, 319, 199), 0xFF00FFu);
  // Nothing drawn in frame 3 touches this point, so white here could only be left over from frame
  // 1.
  EXPECT_EQ(At(p, 300, 150), 0x000000u) << "the first frame's fill is gone";
  // The text lies inside the width measured before it was drawn.
  EXPECT_GT(measured, 40);
  // The bounds start crossed over. If no white pixel is found they stay at 320 and -1, which pass
  // the first two checks below, and only the last one, that the ink reaches past the middle of the
  // measured width, fails.
  int left = 320, right = -1;
  for (int y = 100; y < 125; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (At(p, x, y) == 0xFFFFFFu) left = std::min(left, x), right = std::max(right, x);
    }
  }
  EXPECT_GE(left, 10);
  EXPECT_LE(right, 10 + measured);
  EXPECT_GT(right, 10 + measured / 2);
}

// The pixels of a line, one step at a time (Bresenham's error walk), those on a 320 x 200 panel.
std::vector<bool> WalkedLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  std::vector<bool> lit(320 * 200, false);
  // With dy kept negative, one error term serves both axes. From (0, 0) to (4, 2), dx is 4, dy is
  // -2 and the error starts at 2; the walk lights (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
  const int64_t dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int64_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  // One pass for each pixel of the line, on the panel or off it, so the time grows with the full
  // length. Coordinates near the ends of int would take billions of passes.
  for (int64_t error = dx + dy;;) {
    if (x1 >= 0 && x1 < 320 && y1 >= 0 && y1 < 200) lit[static_cast<size_t>(y1 * 320 + x1)] = true;
    // Tested after the pixel is lit, so the end point belongs to the line and a line of no length
    // lights one pixel.
    if (x1 == x2 && y1 == y2) return lit;
    // Taken once, before either step changes the error: both tests must see the same value for a
    // diagonal step to come out right.
    const int64_t twice = 2 * error;
    if (twice >= dy) error += dy, x1 += sx;
    if (twice <= dx) error += dx, y1 += sy;
  }
}

// The pixels of a circle, walked round its eighth from the top of the first octant (the
// midpoint walk), those on a 320 x 200 panel: outlined, or filled with spans between the octants.
std::vector<bool> WalkedCircle(int64_t cx, int64_t cy, int64_t r, bool filled) {
  std::vector<bool> lit(320 * 200, false);
  // Takes its ends in either order and cuts them to the panel; a span wholly to one side leaves
  // the loop empty. With both ends equal it lights a single pixel, which is how the outline uses
  // it.
  const auto fill = [&lit](int64_t x1, int64_t x2, int64_t y) {
    if (y < 0 || y >= 200) return;
    for (int64_t x = std::max<int64_t>(std::min(x1, x2), 0);
         x <= std::min<int64_t>(std::max(x1, x2), 319); ++x) {
      lit[static_cast<size_t>(y * 320 + x)] = true;
    }
  };
  // Here x falls from r while y climbs from 0, until they cross. For r = 3 the error runs -2, 1, 2
  // and the points are (3, 0), (3, 1), (2, 2). A radius of 0 lights just the centre.
  for (int64_t x = r, y = 0, error = 1 - r; x >= y;) {
    for (const int64_t sy : {-1, 1}) {
      if (filled) {
        // Each point gives two rows on either side of the centre: a wide span near the middle and
        // a narrow one near the top or bottom. Together they cover the disc without gaps.
        fill(cx - x, cx + x, cy + sy * y);
        fill(cx - y, cx + y, cy + sy * x);
      } else {
        for (const int64_t sx : {-1, 1}) {
          fill(cx + sx * x, cx + sx * x, cy + sy * y);
          fill(cx + sx * y, cx + sx * y, cy + sy * x);
        }
      }
    }
    ++y;
    if (error < 0) {
      error += 2 * y + 1;
    } else {
      // x goes down before the error is updated, since the new error is reckoned from the new x.
      --x;
      error += 2 * (y - x) + 1;
    }
  }
  return lit;
}

// Shapes whose ends lie far beyond the panel, up to the ends of the coordinate range: their part
// on the panel is drawn as the whole shape would draw it, at once, without overflowing.
TEST_F(GameCallsTest, ShapesReachingFarBeyondThePanelDrawTheirPartOnIt) {
  struct Line {
    int x1, y1, x2, y2;
  };
  std::vector<Line> walked = {{-3000, -1000, 3500, 2900}, {319, -2500, 0, 2600},
                              {-40, 150, 400, 20},        {5000, 199, -5000, 0},
                              {160, 100, 160, 100},       {100, -7, 100, 250}};
  // A fixed seed keeps the shapes the same from run to run. The braces below also fix the order in
  // which the Random calls are made, which the arguments of an ordinary call would not.
  RandSeed(11);
  for (int i = 0; i < 8; ++i) {
    walked.push_back(
        {Random(8000) - 4000, Random(8000) - 4000, Random(8000) - 4000, Random(8000) - 4000});
  }
  // Plays a whole one-frame program for one shape and returns which pixels are not black. The map
  // is indexed as y * 320 + x, like those of the walks, so the two compare directly.
  const auto drawn = [this](const std::function<void(TVorn2dApp&)>& draw) {
    const int status = RunApp({"--frames", "1"}, [&draw](TVorn2dApp& a) {
      a.MakeWorld<TStepWorld>([&a, &draw](TStepWorld&) { draw(a); });
    });
    EXPECT_EQ(status, 0) << err_;
    const auto p = Shot();
    std::vector<bool> lit(320 * 200, false);
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) lit[static_cast<size_t>(y * 320 + x)] = At(p, x, y) != 0;
    }
    return lit;
  };
  for (const Line& l : walked) {
    const auto lit =
        drawn([&l](TVorn2dApp& a) { a.Draw().DrawLine(l.x1, l.y1, l.x2, l.y2, clWhite); });
    EXPECT_EQ(lit, WalkedLine(l.x1, l.y1, l.x2, l.y2))
        << "(" << l.x1 << ", " << l.y1 << ") to (" << l.x2 << ", " << l.y2 << ")";
  }

  // Circles, outlined and filled, across the panel's edges and around it: the walk's pixels.
  struct Circle {
    int cx, cy, r;
  };
  // Special cases come first. Radius 300 round the centre surrounds the panel, whose corners are
  // about 189 away, so the outline shows nothing and the disc fills it all. The last circle lies
  // far below, with its top at row 5000 - 4930 = 70.
  std::vector<Circle> circles = {{160, 100, 0},  {160, 100, 1},   {-5, 100, 40},
                                 {330, -10, 60}, {160, 100, 300}, {160, 5000, 4930}};
  for (int i = 0; i < 6; ++i)
    circles.push_back({Random(800) - 240, Random(600) - 200, Random(400)});
  for (const Circle& c : circles) {
    for (const bool filled : {false, true}) {
      const auto lit = drawn(
          [&c, filled](TVorn2dApp& a) { a.Draw().DrawCircle(c.cx, c.cy, c.r, clWhite, filled); });
      EXPECT_EQ(lit, WalkedCircle(c.cx, c.cy, c.r, filled))
          << "(" << c.cx << ", " << c.cy << ") radius " << c.r << (filled ? ", filled" : "");
    }
  }

  // Too long to walk here: what they show is known.
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  // A shape with a rule in place of a walk: expected says for each pixel of the panel whether it
  // must be lit.
  struct Far {
    const char* name;
    std::function<void(TVorn2dApp&)> draw;
    std::function<bool(int x, int y)> expected;
  };
  // The 2 in 4e9 line is in row 1 from about x = -1e9 to 1e9, which takes in the whole panel. The
  // far edges of the rectangles fall off the panel, so the outline shows only its top and left
  // sides. The largest disc has its top at (kMax - 101) - (kMax - 200) = 99, and near the top its
  // edge stays in one row for some 46,000 columns either side, where the panel needs 160.
  const Far far[] = {
      {"a row across the whole range",
       [](TVorn2dApp& a) { a.Draw().DrawLine(kMin, 5, kMax, 5, clWhite); },
       [](int, int y) { return y == 5; }},
      {"the diagonal of the whole range",
       [](TVorn2dApp& a) { a.Draw().DrawLine(kMin, kMin, kMax, kMax, clWhite); },
       [](int x, int y) { return x == y; }},
      // Two rows down over 4e9 columns: the first step down comes halfway to the second.
      {"a slope of 2 in 4e9",
       [](TVorn2dApp& a) { a.Draw().DrawLine(-2000000000, 0, 2000000000, 2, clWhite); },
       [](int, int y) { return y == 1; }},
      {"a rectangle to the ends of the range",
       [](TVorn2dApp& a) { a.Draw().FillRect(10, 20, kMax, kMax, clWhite); },
       [](int x, int y) { return x >= 10 && y >= 20; }},
      {"an outline to the ends of the range",
       [](TVorn2dApp& a) { a.Draw().FrameRect(5, 7, kMax, kMax, clWhite); },
       [](int x, int y) { return (y == 7 && x >= 5) || (x == 5 && y >= 7); }},
      {"a circle round a far point",
       [](TVorn2dApp& a) { a.Draw().DrawCircle(kMax, kMax, 1000, clWhite, true); },
       [](int, int) { return false; }},
      // The largest radius, its centre below the panel: the top of the disc fills the rows from
      // the one the circle crosses, the same row everywhere on a panel so narrow beside it.
      {"the largest disc from below",
       [](TVorn2dApp& a) { a.Draw().DrawCircle(160, kMax - 101, kMax - 200, clWhite, true); },
       [](int, int y) { return y >= 99; }},
  };
  for (const Far& f : far) {
    const auto lit = drawn(f.draw);
    // Counted, not compared as whole maps, so a failure prints one number and the shape's name.
    int wrong = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x)
        wrong += lit[static_cast<size_t>(y * 320 + x)] != f.expected(x, y);
    }
    EXPECT_EQ(wrong, 0) << f.name;
  }
}

TEST_F(GameCallsTest, TheMouseIsKnownInEveryFrameWithItsPressesAndReleases) {
  std::vector<std::string> seen;
  const int status = RunApp({"--frames", "12"}, [&](TVorn2dApp& a) {
    // Each step notes what it sees before it sends new input, so input sent in frame n shows in
    // frame n + 1. As seen counts from 0, that is seen[n]: the move of frame 2 is looked for in
    // seen[2].
    a.MakeWorld<TStepWorld>([&](TStepWorld& w) {
      TVorn2dEngine& e = *w.Engine;
      std::string line = std::to_string(e.MouseX()) + "," + std::to_string(e.MouseY());
      if (e.MousePressedSinceLastFrame(mbLeft)) line += " pressed";
      if (e.MouseReleasedSinceLastFrame(mbLeft)) line += " released";
      if (e.MouseButtonDown(mbLeft)) line += " down";
      seen.push_back(line);
      if (w.Frames == 2) {
        host::HostEvent move;
        move.type = host::HostEvent::Type::MouseMove;
        move.window = Window();
        move.x = 100, move.y = 50;
        host().PushEvent(move);
      }
      if (w.Frames == 5) {
        // Pressed and released between two frames: seen all the same.
        host().MouseDownAt(Window(), host::MouseButton::Left, 30, 40);
        // The release is one pixel away from the press, which shows that the position reported is
        // that of the latest event.
        host().MouseUpAt(Window(), host::MouseButton::Left, 31, 41);
      }
      if (w.Frames == 8) host().MouseDownAt(Window(), host::MouseButton::Left, 60, 70);
    });
  });
  ASSERT_EQ(status, 0) << err_;
  // ASSERT, because the lines below index into seen and must not run past its end.
  ASSERT_GE(seen.size(), 11u);
  EXPECT_EQ(seen[2], "100,50");
  EXPECT_EQ(seen[5], "31,41 pressed released");
  // Press and release are each reported for one frame only, while the position stays.
  EXPECT_EQ(seen[6], "31,41");
  EXPECT_EQ(seen[8], "60,70 pressed down");
  EXPECT_EQ(seen[9], "60,70 down");
}

TEST_F(GameCallsTest, TypedTextKeepsEveryPressAndAnEditBoxTakesItAll) {
  std::string typed, editText;
  int32_t caret = -1;
  TVornEdit* edit = nullptr;
  TFont font;
  font.Name = "Arial";
  font.Height = -14;
  // Registered before the run under the number that edit->Font names below.
  RegisterFont(5, &font);
  const int status = RunApp({"--frames", "10"}, [&](TVorn2dApp& a) {
    edit = CreateComponent<TVornEdit>(&a.Form());
    edit->SetParent(&a.Engine());
    edit->SetBounds(20, 20, 200, 24);
    edit->Font = 5;
    edit->Transparent = true;
    edit->IsVisible = true;
    edit->TypedInput = true;
    a.MakeWorld<TStepWorld>([&](TStepWorld& w) {
      // Gathered over every frame, so characters typed while the edit box has the focus would show
      // up here if they reached the game as well.
      typed += w.Engine->TypedText();
      // Empty, it is hit anywhere in its rectangle.
      if (w.Frames == 1) host().MouseDownAt(Window(), host::MouseButton::Left, 150, 35);
      if (w.Frames == 2) {
        host().MouseUpAt(Window(), host::MouseButton::Left, 150, 35);
        // The press sent in frame 1 is enough to give the focus; the release has only just been
        // sent.
        EXPECT_EQ(w.Engine->FFocusedEdit, edit);
        // "Quickly" within one frame, as xdotool types it, and a Backspace and an "l".
        const int keys[] = {host::kKeyLeftShift, host::kKeyQ, -host::kKeyLeftShift, host::kKeyU,
                            host::kKeyI, host::kKeyC, host::kKeyK, host::kKeyL, host::kKeyY,
                            host::kKeyBackspace, host::kKeyY};
        for (int k : keys) {
          if (k < 0) {
            host().ReleaseKey(-k);
            continue;
          }
          host().PressKey(k);
          if (k != host::kKeyLeftShift) host().ReleaseKey(k);
        }
      }
      // Return makes the edit box let go of the focus, so the keys sent in frame 8 go to the
      // game's own typed text.
      if (w.Frames == 5) host().PressKey(host::kKeyReturn);
      if (w.Frames == 8) {
        w_focus_ = w.Engine->FFocusedEdit;
        editText = edit->Text;  // the edit box goes with the form when Run ends
        caret = edit->FCaretPos;
        for (int k : {host::kKeyA, host::kKeyB, host::kKeySpace, host::kKeyC}) {
          host().PressKey(k);
          host().ReleaseKey(k);
        }
      }
    });
  });
  ASSERT_EQ(status, 0) << err_;
  EXPECT_EQ(typed, "ab c") << "the game's own characters once the edit box let go, none lost";
  EXPECT_EQ(editText, "Quickly") << "the edit box took the Backspace too";
  EXPECT_EQ(caret, 7);
  EXPECT_EQ(w_focus_, nullptr);
}

TEST_F(GameCallsTest, ExactMotionKeepsFractionsWhereThePartsMotionStalls) {
  int32_t exactX = 0, exactY = 0, partX = 0;
  const int status = RunApp({"--frames", "65"}, [&](TVorn2dApp& a) {
    test_support::WriteStrip("dot.bmp", 4, 4, pf32bit, [](int, int) { return clWhite; });
    // The step runs in each frame and overwrites the three numbers, so after the run they hold the
    // last positions. Object 0 is the exact one and object 1 the plain one, in the order they are
    // added below.
    TStepWorld& w = a.MakeWorld<TStepWorld>([&](TStepWorld& world) {
      exactX = world.Objects[0]->X;
      exactY = world.Objects[0]->Y;
      partX = world.Objects[1]->X;
    });
    w.AddSprite("dot.bmp", 1, false, 10);
    TVornObjectOptions exact;
    // At 64 frames a second this is 20 / 64 = 0.3125 pixels a frame across and under a tenth of a
    // pixel up. No single step reaches a whole pixel, so the object moves only if the fractions
    // are carried over.
    exact.X = 10, exact.Y = 100, exact.Exact = 1, exact.VelocityX = 20.0, exact.VelocityY = -5.0;
    a.AddObj(exact);
    w.AddObj(true, 0, 10, 150, 1, 0, 0, -1, 0);  // speed 1 toward the far right
    w.SetDestination(1, 300, 150);
  });
  ASSERT_EQ(status, 0) << err_;
  // 64 frames of 1000/64 ms after the first: one second.
  EXPECT_EQ(exactX, 30);
  EXPECT_EQ(exactY, 95);
  EXPECT_EQ(partX, 10) << "the world's own rounding keeps a speed-1 object where it is";
}

TEST_F(GameCallsTest, HandlesOutliveIndexShiftsAndHiddenObjectsAreNotDrawn) {
  uint64_t second = 0, first = 0;
  bool foundAfterDelete = false, goneAfterDelete = false;
  const int status = RunApp({"--frames", "3"}, [&](TVorn2dApp& a) {
    test_support::WriteStrip("box.bmp", 10, 10, pf32bit,
                             [](int x, int y) { return x == 0 && y == 0 ? clBlack : clRed; });
    TVornGameWorld& w = a.World();
    w.AddSprite("box.bmp", 1, false, 10);
    TVornObjectOptions o;
    o.X = 20, o.Y = 20, o.Kind = 1;
    first = a.AddObj(o).Handle();
    // The same options are used again, so Y stays 20 for all three objects and the hidden one
    // keeps Kind 2.
    o.X = 60, o.Kind = 2;
    second = a.AddObj(o).Handle();
    o.X = 100, o.Hidden = true;
    a.AddObj(o);
    // Removing the object at index 0 moves the second one down into its place. The handle taken
    // earlier must still find it there, while the deleted object's handle must find nothing.
    w.DeleteObj(w.Find(first));
    foundAfterDelete = w.Find(second) != nullptr && w.Find(second)->Kind == 2 &&
                       w.IndexOf(w.Find(second)) == 0;
    goneAfterDelete = w.Find(first) == nullptr;
  });
  ASSERT_EQ(status, 0) << err_;
  EXPECT_TRUE(foundAfterDelete);
  EXPECT_TRUE(goneAfterDelete);
  const auto p = Shot();
  EXPECT_EQ(At(p, 25, 25), 0u) << "deleted";
  EXPECT_EQ(At(p, 65, 25), 0xFF0000u);
  EXPECT_EQ(At(p, 105, 25), 0u) << "hidden";
}

TEST_F(GameCallsTest, APngStripIsKeyedOnItsTransparentPixels) {
  // 2 frames of 8 x 8: a transparent ring round an opaque blue square, half-transparent pixels
  // counted as transparent below half.
  std::vector<uint32_t> argb(16 * 8, 0x00000000u);
  // An opaque square over columns and rows 2 to 5 of each frame. The second frame starts 8 columns
  // to the right in the same rows and is green, so showing the wrong frame would be noticed.
  for (int y = 2; y < 6; ++y) {
    for (int x = 2; x < 6; ++x) {
      argb[static_cast<size_t>(y * 16 + x)] = 0xFF0000FFu;
      argb[static_cast<size_t>(y * 16 + x + 8)] = 0xC000FF00u;
    }
  }
  // White at alpha 127 of 255, just under half: if it were drawn, the point (101, 101) checked
  // below would not be black.
  argb[static_cast<size_t>(1 * 16 + 1)] = 0x7FFFFFFFu;  // alpha below half
  ASSERT_TRUE(host::WritePngWithAlpha("strip.png", argb.data(), 16, 8, 16));
  const int status = RunApp({"--frames", "2"}, [&](TVorn2dApp& a) {
    a.Background = clBlack;
    a.Draw();
    TVornGameWorld& w = a.World();
    w.AddSprite("strip.png", 2, false, 10);
    a.AddObj(TVornObjectOptions{.X = 100, .Y = 100});
    a.Draw().FillRect(0, 0, 1, 1, clBlack);
  });
  ASSERT_EQ(status, 0) << err_;
  const auto p = Shot();
  EXPECT_EQ(At(p, 103, 103), 0x0000FFu);
  EXPECT_EQ(At(p, 101, 101), 0u) << "alpha below half is transparent";
  EXPECT_EQ(At(p, 100, 100), 0u);
}

TEST_F(GameCallsTest, ARecordedRunReplaysToTheSamePicture) {
  // Both runs use this one game, so they differ only in where their input comes from.
  const auto game = [this](TVorn2dApp& a) {
    test_support::WriteStrip("box.bmp", 10, 10, pf32bit,
                             [](int x, int y) { return x == 0 && y == 0 ? clBlack : clRed; });
    TStepWorld& w = a.MakeWorld<TStepWorld>([&a](TStepWorld& world) {
      TVornGameObject& box = *world.Objects[0];
      if (a.KeyDown(DIK_RIGHT)) box.X += 2;
      if (a.KeyPressed(DIK_SPACE)) box.Y += 10;
      // The click sets the position outright, whatever the keys did before: the box ends at (200,
      // 90), and (205, 95) lies inside its 10 x 10 pixels.
      if (a.MousePressed()) box.SetExactPosition(a.MouseX(), a.MouseY());
      // One random number is drawn in each step and shown. The last pictures can match only if the
      // replay starts from the same seed and takes as many steps.
      a.Draw().DrawText(5, 180, "x " + std::to_string(box.X) + " r " +
                                    std::to_string(Random(1000)), clWhite);
    });
    w.AddSprite("box.bmp", 1, false, 10);
    w.AddObj(true, 1, 20, 20, 0, 0, 0, -1, 0);
  };
  // The recording: keys held and tapped, a click, on the headless host's clock.
  const int recorded = RunApp({"--frames", "80", "--record", "input.txt"}, [&](TVorn2dApp& a) {
    game(a);
    // Times are in microseconds from the host's present clock. The last event comes at 720 ms,
    // well inside the 80 frames, which last about 1.25 s at 64 a second.
    const uint64_t t = host().NowMicros();
    host().ScheduleAt(t + 100'000, [this] { host().PressKey(host::kKeyRight); });
    host().ScheduleAt(t + 400'000, [this] { host().ReleaseKey(host::kKeyRight); });
    host().ScheduleAt(t + 500'000, [this] {
      host().PressKey(host::kKeySpace);
      host().ReleaseKey(host::kKeySpace);
    });
    host().ScheduleAt(t + 700'000,
                      [this] { host().MouseDownAt(Window(), host::MouseButton::Left, 200, 90); });
    host().ScheduleAt(t + 720'000,
                      [this] { host().MouseUpAt(Window(), host::MouseButton::Left, 200, 90); });
  }, "recorded.png");
  ASSERT_EQ(recorded, 0) << err_;
  std::ifstream log("input.txt");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  // Searching backwards from position 0 can match only at the start, so this checks that the file
  // begins with the header and a seed line.
  EXPECT_EQ(text.rfind("vorn2d-input 1\nseed ", 0), 0u);
  EXPECT_NE(text.find(" k205+"), std::string::npos) << text.substr(0, 200);
  EXPECT_NE(text.find(" d1:"), std::string::npos);

  // No frame count and no scheduled keys here: the input has to come from the record.
  const int replayed = RunApp({"--replay", "input.txt"}, game, "replayed.png");
  ASSERT_EQ(replayed, 0) << err_;
  const auto a = Shot("recorded.png"), b = Shot("replayed.png");
  EXPECT_EQ(a.pixels, b.pixels) << "the same last picture";
  EXPECT_EQ(At(a, 205, 95), 0xFF0000u) << "the click moved the box";
}

TEST_F(GameCallsTest, ABadInputRecordIsRefusedWithItsLine) {
  std::ofstream("bad.txt") << "vorn2d-input 1\nseed 4\n3 k57+\n2 k57-\n";
  const int status = RunApp({"--replay", "bad.txt"}, {});
  EXPECT_EQ(status, 1);
  EXPECT_NE(err_.find("bad.txt:4: a frame line starts with its tick"), std::string::npos) << err_;
}

}  // namespace
