// Many copies in one call: each is the BltFast it stands for, in order, and the first failure
// ends the call with BltFast's own code.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ddraw/DDrawBatch.h"
#include "tests/platform/ddraw/DDrawFixture.h"

namespace {

using ddraw::FastCopy;
using ddraw_test::DDrawTest;

constexpr uint32_t K = 0x00FF00FF;  // key colour
constexpr DWORD kKeyed = DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT;

class BltFastManyTest : public DDrawTest {
 protected:
  void SetUp() override {
    DDrawTest::SetUp();
    dd = MakeDirectDraw();
    uint32_t seed = 99;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    // Two narrow keyed sprites, a wide keyed one (drawn by its runs) and an unkeyed one.
    const struct {
      int width, height;
      bool keyed;
    } kinds[] = {{9, 9, true}, {7, 7, true}, {40, 6, true}, {5, 4, false}};
    for (const auto& s : kinds) {
      auto sprite = MakeOffscreen(dd.Get(), s.width, s.height);
      std::vector<uint32_t> pixels(static_cast<size_t>(s.width * s.height));
      for (uint32_t& p : pixels) {
        const uint32_t r = next() >> 8;
        p = r % 3 == 0 ? K : (r & 0x00FFFFFFu);
      }
      WriteAll(sprite.Get(), pixels);
      if (s.keyed) {
        DDCOLORKEY key{K, K};
        EXPECT_EQ(sprite->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
      }
      sprites.push_back(sprite);
    }
    // A scene's worth of copies: runs from one source, sources taking turns, parts of sprites,
    // overlaps.
    for (int i = 0; i < 60; ++i) {
      const size_t which = i < 20 ? 0 : i < 30 ? static_cast<size_t>(i % 2) : next() % 4;
      DDSURFACEDESC2 desc = test_support::OffscreenDesc(0, 0);
      EXPECT_EQ(sprites[which]->GetSurfaceDesc(&desc), DD_OK);
      const LONG w = static_cast<LONG>(desc.dwWidth), h = static_cast<LONG>(desc.dwHeight);
      const RECT from = i % 7 == 3 ? RECT{1, 1, w, h - 1} : RECT{0, 0, w, h};
      FastCopy copy;
      copy.source = sprites[which].Get();
      copy.x = next() % static_cast<DWORD>(kBackWidth - (from.right - from.left) + 1);
      copy.y = next() % static_cast<DWORD>(kBackHeight - (from.bottom - from.top) + 1);
      copy.from = from;
      copy.flags = which == 3 ? DDBLTFAST_WAIT : kKeyed;
      copies.push_back(copy);
    }
  }

  // The same copies made one BltFast at a time into a fresh back buffer, up to the first that
  // fails: the pixels and the code of that failure (DD_OK if none did).
  std::pair<std::vector<uint32_t>, HRESULT> OneByOne(const std::vector<FastCopy>& list) {
    auto back = Back();
    HRESULT hr = DD_OK;
    for (FastCopy c : list) {
      hr = back->BltFast(c.x, c.y, c.source, &c.from, c.flags);
      if (hr != DD_OK) break;
    }
    return {ReadAll(back.Get()), hr};
  }

  ComPtr<IDirectDrawSurface7> Back() {
    auto back = MakeOffscreen(dd.Get(), kBackWidth, kBackHeight);
    WriteAll(back.Get(), std::vector<uint32_t>(kBackWidth * kBackHeight, 0x00010203));
    return back;
  }

  static constexpr int kBackWidth = 64, kBackHeight = 40;
  ComPtr<IDirectDraw7> dd;
  std::vector<ComPtr<IDirectDrawSurface7>> sprites;
  std::vector<FastCopy> copies;
};

TEST_F(BltFastManyTest, MakesTheCopiesBltFastWouldInOrder) {
  const auto [expected, code] = OneByOne(copies);
  ASSERT_EQ(code, DD_OK);
  auto back = Back();
  size_t made = 99;
  ASSERT_EQ(ddraw::BltFastMany(back.Get(), copies.data(), copies.size(), &made), DD_OK);
  EXPECT_EQ(made, copies.size());
  EXPECT_EQ(ReadAll(back.Get()), expected);
}

// A copy BltFast refuses, in the middle of a run from one source: the call returns what BltFast
// returned for it, and the ones before it are made, the ones after it not.
TEST_F(BltFastManyTest, StopsAtTheFirstCopyBltFastRefuses) {
  const struct {
    const char* what;
    HRESULT code;
    void (*spoil)(FastCopy&);
  } cases[] = {
      {"past the right edge", DDERR_INVALIDRECT, [](FastCopy& c) { c.x = kBackWidth - 3; }},
      {"past the bottom", DDERR_INVALIDRECT, [](FastCopy& c) { c.y = kBackHeight; }},
      {"outside its source", DDERR_INVALIDRECT, [](FastCopy& c) { c.from.right += 1; }},
      {"an empty rectangle", DDERR_INVALIDRECT, [](FastCopy& c) { c.from.right = c.from.left; }},
      {"a flag BltFast does not know", DDERR_UNSUPPORTED,
       [](FastCopy& c) { c.flags |= 0x1000; }},
      {"no source", DDERR_INVALIDPARAMS, [](FastCopy& c) { c.source = nullptr; }},
  };
  for (const auto& k : cases) {
    std::vector<FastCopy> list = copies;
    k.spoil(list[12]);  // the thirteenth of the first run of twenty
    const auto [expected, code] = OneByOne(list);
    ASSERT_EQ(code, k.code) << k.what;
    auto back = Back();
    size_t made = 99;
    EXPECT_EQ(ddraw::BltFastMany(back.Get(), list.data(), list.size(), &made), k.code) << k.what;
    EXPECT_EQ(made, 12u) << k.what;
    EXPECT_EQ(ReadAll(back.Get()), expected) << k.what;
  }
}

// What happens to the surfaces between calls is seen by the next call; a failure queued by the
// test hooks lands on the copy it would land on one BltFast at a time.
TEST_F(BltFastManyTest, SeesTheSurfacesStateAndTheQueuedFailures) {
  auto back = Back();
  ASSERT_EQ(ddraw::BltFastMany(back.Get(), copies.data(), 5), DD_OK);
  DDSURFACEDESC2 desc = test_support::OffscreenDesc(0, 0);
  ASSERT_EQ(sprites[0]->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  size_t made = 99;
  EXPECT_EQ(ddraw::BltFastMany(back.Get(), copies.data(), 5, &made), DDERR_SURFACEBUSY);
  EXPECT_EQ(made, 0u);
  ASSERT_EQ(sprites[0]->Unlock(nullptr), DD_OK);

  ddraw::LoseAllSurfaces();
  EXPECT_EQ(ddraw::BltFastMany(back.Get(), copies.data(), 5, &made), DDERR_SURFACELOST);
  EXPECT_EQ(made, 0u);
  ASSERT_EQ(back->Restore(), DD_OK);
  ASSERT_EQ(sprites[0]->Restore(), DD_OK);

  ddraw::FailNext("BltFast", DD_OK);
  ddraw::FailNext("BltFast", DD_OK);
  ddraw::FailNext("BltFast", DDERR_GENERIC);
  EXPECT_EQ(ddraw::BltFastMany(back.Get(), copies.data(), 10, &made), DDERR_GENERIC);
  EXPECT_EQ(made, 2u);

  EXPECT_EQ(ddraw::BltFastMany(nullptr, copies.data(), 1, &made), DDERR_INVALIDPARAMS);
  EXPECT_EQ(made, 0u);
  EXPECT_EQ(ddraw::BltFastMany(back.Get(), nullptr, 0, &made), DD_OK);
  EXPECT_EQ(made, 0u);
}

}  // namespace
