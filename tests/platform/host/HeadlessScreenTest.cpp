// The headless host's windows, the composed screen and PNG screenshots.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/host/HeadlessHost.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/PngRead.h"
#include "tests/support/ShowPicture.h"

namespace {

using host::HeadlessHost;
using test_support::ShowPicture;

constexpr uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0;
constexpr uint32_t Y = 0xFFFF00, C = 0x00FFFF, M = 0xFF00FF;

TEST(HeadlessHostWindows, KeepTheStateTheyAreGiven) {
  HeadlessHost h;
  int a = h.CreateNativeWindow("Korvane", 10, 20, 320, 240);
  int b = h.CreateNativeWindow("Отчёт", 0, 0, 50, 40);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(h.WindowIds(), (std::vector<int>{1, 2}));

  const HeadlessHost::WindowState* w = h.Window(a);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->caption, "Korvane");
  EXPECT_EQ(w->x, 10);
  EXPECT_EQ(w->y, 20);
  EXPECT_EQ(w->width, 320);
  EXPECT_EQ(w->height, 240);
  EXPECT_FALSE(w->visible);
  EXPECT_FALSE(w->fullScreen);
  EXPECT_EQ(w->presentCount, 0);

  h.SetNativeCaption(a, "Korvane 2");
  h.MoveNativeWindow(a, -5, 7);
  h.ResizeNativeWindow(a, 640, 480);
  h.ShowNativeWindow(a, true);
  h.SetNativeFullScreen(a, true, 800, 600);
  EXPECT_EQ(w->caption, "Korvane 2");
  EXPECT_EQ(w->x, -5);
  EXPECT_EQ(w->y, 7);
  EXPECT_EQ(w->width, 640);
  EXPECT_EQ(w->height, 480);
  EXPECT_TRUE(w->visible);
  EXPECT_TRUE(w->fullScreen);
  EXPECT_EQ(w->fullWidth, 800);
  EXPECT_EQ(w->fullHeight, 600);
  EXPECT_EQ(h.Window(b)->caption, "Отчёт");  // the other window is untouched

  h.DestroyNativeWindow(a);
  EXPECT_EQ(h.Window(a), nullptr);
  EXPECT_EQ(h.WindowIds(), (std::vector<int>{2}));
  EXPECT_EQ(h.CreateNativeWindow("new", 0, 0, 1, 1), 3);  // ids are not reused
}

TEST(HeadlessHostWindows, ThePictureIsDrawnInPlaceAndShownWithoutACopy) {
  HeadlessHost h;
  int w = h.CreateNativeWindow("w", 0, 0, 2, 2);
  const HeadlessHost::WindowState* s = h.Window(w);
  const host::HostPicture picture = h.NativePicture(w, 2, 2);
  ASSERT_NE(picture.pixels, nullptr);
  EXPECT_EQ(picture.pixels, s->picture.data()) << "the stored picture is the memory handed out";
  EXPECT_EQ(picture.pitchPixels, 2);
  EXPECT_EQ(s->picture, (std::vector<uint32_t>{K, K, K, K})) << "a new picture starts black";

  // Three pixels per row in memory, two of them picture: the third must not leak in.
  const std::vector<uint32_t> source = {R, G, M, B, W, M};
  ASSERT_TRUE(ShowPicture(h, w, source, 2, 2, 3));
  EXPECT_EQ(s->picture, (std::vector<uint32_t>{R, G, B, W}));
  EXPECT_EQ(s->pictureWidth, 2);
  EXPECT_EQ(s->pictureHeight, 2);
  EXPECT_EQ(s->presentCount, 1);

  // Drawn in place and presented again: the same memory is shown, nothing is copied.
  h.NativePicture(w, 2, 2).pixels[3] = Y;
  h.PresentNativeWindow(w);
  EXPECT_EQ(h.NativePicture(w, 2, 2).pixels, picture.pixels);
  EXPECT_EQ(s->picture, (std::vector<uint32_t>{R, G, B, Y}));
  EXPECT_EQ(s->presentCount, 2);

  // A full-screen picture may be larger than the window; a new size starts black.
  const host::HostPicture big = h.NativePicture(w, 4, 3);
  EXPECT_EQ(big.pitchPixels, 4);
  EXPECT_EQ(s->pictureWidth, 4);
  EXPECT_EQ(s->pictureHeight, 3);
  EXPECT_EQ(s->picture, std::vector<uint32_t>(4 * 3, K));

  // Nothing to draw into for an unknown window or an empty size.
  EXPECT_EQ(h.NativePicture(w + 1, 2, 2).pixels, nullptr);
  EXPECT_EQ(h.NativePicture(w, 0, 3).pixels, nullptr);
  h.PresentNativeWindow(w + 1);
  EXPECT_EQ(s->presentCount, 2);
}

TEST(HeadlessHostScreen, GeometryDefaultsAndWorkArea) {
  HeadlessHost standard;
  host::HostRect screen = standard.ScreenRect();
  EXPECT_EQ(screen.left, 0);
  EXPECT_EQ(screen.top, 0);
  EXPECT_EQ(screen.right, 1024);
  EXPECT_EQ(screen.bottom, 768);
  EXPECT_EQ(standard.WorkArea().right, 1024);
  EXPECT_EQ(standard.WorkArea().bottom, 768);

  standard.SetWorkArea({0, 0, 1024, 728});
  host::HostRect work = standard.WorkArea();
  EXPECT_EQ(work.bottom, 728);
  EXPECT_EQ(standard.ScreenRect().bottom, 768);  // the screen itself stays
  EXPECT_EQ(standard.ComposeScreen().size(), 1024u * 768u);
}

// Screens here are 6x4 so every pixel can be written out.
TEST(HeadlessHostScreen, ComposesVisibleWindowsClippedWithLaterOnTop) {
  HeadlessHost h(6, 4);
  // Window 1: 3x2 at (-1, 1), half off the left edge.
  int first = h.CreateNativeWindow("1", -1, 1, 3, 2);
  std::vector<uint32_t> p1 = {R, G, B,  //
                              Y, C, M};
  ASSERT_TRUE(ShowPicture(h, first, p1, 3, 2));
  // Window 2: 2x3 at (4, 2), over the bottom-right edge; picture only 1 wide, so its second
  // client column is black.
  int second = h.CreateNativeWindow("2", 4, 2, 2, 3);
  std::vector<uint32_t> p2 = {W, W, W};
  ASSERT_TRUE(ShowPicture(h, second, p2, 1, 3));
  // Window 3: hidden, covering everything.
  int hidden = h.CreateNativeWindow("3", 0, 0, 6, 4);
  std::vector<uint32_t> p3(24, M);
  ASSERT_TRUE(ShowPicture(h, hidden, p3, 6, 4));
  // Window 4: 2x1 at (1, 2), created later, so over window 1.
  int top = h.CreateNativeWindow("4", 1, 2, 2, 1);
  std::vector<uint32_t> p4 = {B, R};
  ASSERT_TRUE(ShowPicture(h, top, p4, 2, 1));
  for (int w : {first, second, top}) h.ShowNativeWindow(w, true);

  const std::vector<uint32_t> expected = {
      K, K, K, K, K, K,  //
      G, B, K, K, K, K,  //
      C, B, R, K, W, K,  //
      K, K, K, K, W, K,  //
  };
  EXPECT_EQ(h.ComposeScreen(), expected);

  h.ShowNativeWindow(first, false);
  h.MoveNativeWindow(top, 10, 10);  // entirely off screen
  const std::vector<uint32_t> afterHide = {
      K, K, K, K, K, K,  //
      K, K, K, K, K, K,  //
      K, K, K, K, W, K,  //
      K, K, K, K, W, K,  //
  };
  EXPECT_EQ(h.ComposeScreen(), afterHide);
}

TEST(HeadlessHostScreen, FullScreenPictureIsScaledNearestOverTheWholeScreen) {
  HeadlessHost h(6, 4);
  int under = h.CreateNativeWindow("under", 0, 0, 6, 4);
  std::vector<uint32_t> grey(24, 0x808080);
  ASSERT_TRUE(ShowPicture(h, under, grey, 6, 4));
  h.ShowNativeWindow(under, true);

  int game = h.CreateNativeWindow("game", 100, 100, 3, 2);  // position ignored in full screen
  h.SetNativeFullScreen(game, true, 3, 2);
  std::vector<uint32_t> picture = {R, G, B,  //
                                   Y, C, M};
  ASSERT_TRUE(ShowPicture(h, game, picture, 3, 2));
  h.ShowNativeWindow(game, true);

  const std::vector<uint32_t> expected = {
      R, R, G, G, B, B,  //
      R, R, G, G, B, B,  //
      Y, Y, C, C, M, M,  //
      Y, Y, C, C, M, M,  //
  };
  EXPECT_EQ(h.ComposeScreen(), expected);

  // Shrinking a 4x4 picture onto 2x2 keeps every other pixel of every other row.
  HeadlessHost small(2, 2);
  int w = small.CreateNativeWindow("w", 0, 0, 4, 4);
  small.SetNativeFullScreen(w, true, 4, 4);
  std::vector<uint32_t> quads = {R, R, G, G,  //
                                 R, R, G, G,  //
                                 B, B, W, W,  //
                                 B, B, W, W};
  ASSERT_TRUE(ShowPicture(small, w, quads, 4, 4));
  small.ShowNativeWindow(w, true);
  EXPECT_EQ(small.ComposeScreen(), (std::vector<uint32_t>{R, G, B, W}));
}

class HeadlessHostPng : public test_support::HeadlessTest {};

TEST_F(HeadlessHostPng, WritesExactPixelsTopDown) {
  // Pitch of 3 with a 2-pixel-wide picture, odd channel values to catch byte-order slips.
  const std::vector<uint32_t> pixels = {0x123456, 0xABCDEF, 0x999999,  //
                                        0x000001, 0xFE0080, 0x999999};
  ASSERT_TRUE(host::WritePng("shot.png", pixels.data(), 2, 2, 3));

  test_support::PngPicture read;
  ASSERT_TRUE(test_support::ReadPng("shot.png", read));
  EXPECT_EQ(read.width, 2);
  EXPECT_EQ(read.height, 2);
  EXPECT_EQ(read.pixels, (std::vector<uint32_t>{0x123456, 0xABCDEF, 0x000001, 0xFE0080}));
}

TEST_F(HeadlessHostPng, SavesWindowScreenshotsAndTheComposedScreen) {
  int w = host().CreateNativeWindow("w", 1022, 766, 3, 2);  // partly off the 1024x768 screen
  const std::vector<uint32_t> picture = {R, G, B, Y, C, M};
  ASSERT_TRUE(ShowPicture(host(), w, picture, 3, 2));
  host().ShowNativeWindow(w, true);

  test_support::PngPicture read;
  ASSERT_TRUE(host().SaveScreenshot(w, "window.png"));
  ASSERT_TRUE(test_support::ReadPng("window.png", read));
  EXPECT_EQ(read.width, 3);
  EXPECT_EQ(read.height, 2);
  EXPECT_EQ(read.pixels, picture);

  ASSERT_TRUE(host().SaveScreen("screen.png"));
  ASSERT_TRUE(test_support::ReadPng("screen.png", read));
  ASSERT_EQ(read.width, 1024);
  ASSERT_EQ(read.height, 768);
  EXPECT_EQ(read.pixels, host().ComposeScreen());
  EXPECT_EQ(read.pixels[766 * 1024 + 1023], G);
  EXPECT_EQ(read.pixels[767 * 1024 + 1022], Y);
}

TEST_F(HeadlessHostPng, FailuresReturnFalseAndLeaveNoFile) {
  const std::vector<uint32_t> pixels = {R, G};
  std::filesystem::create_directory("folder");
  EXPECT_FALSE(host::WritePng("missing/shot.png", pixels.data(), 2, 1, 2));
  EXPECT_FALSE(host::WritePng("folder", pixels.data(), 2, 1, 2));
  EXPECT_FALSE(host::WritePng("bad.png", nullptr, 2, 1, 2));
  EXPECT_FALSE(host::WritePng("bad.png", pixels.data(), 0, 1, 0));
  EXPECT_FALSE(host::WritePng("bad.png", pixels.data(), 2, 1, 1));  // pitch shorter than a row
  EXPECT_FALSE(std::filesystem::exists("bad.png"));

  int w = host().CreateNativeWindow("never presented", 0, 0, 2, 2);
  EXPECT_FALSE(host().SaveScreenshot(w, "none.png"));
  host().NativePicture(w, 2, 2);  // drawn into, perhaps, but not shown yet
  EXPECT_FALSE(host().SaveScreenshot(w, "none.png"));
  EXPECT_FALSE(host().SaveScreenshot(w + 1, "none.png"));
  EXPECT_FALSE(std::filesystem::exists("none.png"));
}

}  // namespace
