// Shared helpers of the display tests: framed windows as the form makes them, raw surface
// pixels through Lock (tests/support's read-back), small bitmaps and BMP files built in code.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "display/VornDisplay.h"
#include "platform/ddraw/DDrawTestHooks.h"
#include "platform/gdi/Resources.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/SurfaceChecks.h"

namespace display_test {

// A picture of 0x00RRGGBB pixels, top-down.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// Each pixel from its position: a few distinct colours in blocks.
template <class ColourAt>
Picture MakePicture(int width, int height, ColourAt colourAt) {
  Picture picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.pixels.push_back(colourAt(x, y));
  }
  return picture;
}

// A 24-bit bottom-up BMP file image.
inline std::vector<uint8_t> EncodeBmp(const Picture& picture) {
  const uint32_t stride = static_cast<uint32_t>((picture.width * 3 + 3) / 4 * 4);
  const uint32_t imageSize = stride * static_cast<uint32_t>(picture.height);
  std::vector<uint8_t> out;
  auto put16 = [&](uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto put32 = [&](uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  put16(0x4D42);  // "BM"
  put32(14 + 40 + imageSize);
  put32(0);
  put32(14 + 40);
  put32(40);
  put32(static_cast<uint32_t>(picture.width));
  put32(static_cast<uint32_t>(picture.height));
  put16(1);
  put16(24);
  put32(BI_RGB);
  put32(imageSize);
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  for (int y = picture.height - 1; y >= 0; --y) {
    const size_t rowStart = out.size();
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t c = picture.pixels[static_cast<size_t>(y * picture.width + x)];
      out.push_back(static_cast<uint8_t>(c));        // blue
      out.push_back(static_cast<uint8_t>(c >> 8));   // green
      out.push_back(static_cast<uint8_t>(c >> 16));  // red
    }
    while (out.size() - rowStart < stride) out.push_back(0);
  }
  return out;
}

inline void WriteBmpFile(const std::string& name, const Picture& picture) {
  const std::vector<uint8_t> bytes = EncodeBmp(picture);
  std::ofstream file(name, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(file.good()) << name;
}

// A 32-bit top-down DIB section holding the picture.
inline gdi::OwnedBitmap MakeDib(const Picture& picture) {
  BITMAPINFO info{};
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  gdi::OwnedBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (bitmap != nullptr && bits != nullptr) {
    std::memcpy(bits, picture.pixels.data(), picture.pixels.size() * sizeof(uint32_t));
  }
  return bitmap;
}

class DisplayTest : public test_support::HeadlessTest {
 protected:
  void SetUp() override {
    test_support::HeadlessTest::SetUp();
    ddraw::ResetHooks();
  }
  void TearDown() override {
    ddraw::ResetHooks();
    for (const std::string& name : resources_) gdi::UnregisterResource(name);
    for (HWND hwnd : windows_) DestroyWindow(hwnd);
    test_support::HeadlessTest::TearDown();
  }

  // A top-level window made as the form makes it; (x, y) is its outer top-left corner and the
  // client area is clientWidth x clientHeight inside our frame.
  HWND MakeWindow(int x, int y, int clientWidth, int clientHeight,
                  DWORD style = WS_OVERLAPPEDWINDOW) {
    HWND hwnd =
        CreateWindowEx(0, "TForm", "Display", style, x, y, clientWidth + kFrameLeft + kFrameRight,
                       clientHeight + kFrameTop + kFrameBottom, nullptr, nullptr,
                       GetModuleHandle(nullptr), nullptr);
    windows_.push_back(hwnd);
    return hwnd;
  }

  // The engine's call: the image goes to the panel at client (panelLeft, panelTop).
  static HRESULT CreateForPanel(TDisplay& display, HWND hwnd, int panelLeft, int panelTop,
                                int width, int height) {
    RECT window{};
    GetWindowRect(hwnd, &window);
    return display.CreateWindowedDisplay(hwnd, width, height, window.left + panelLeft + 4,
                                         window.top + panelTop + 24);
  }

  void RegisterBmpResource(const std::string& name, const Picture& picture) {
    resourceData_.push_back(std::make_unique<std::vector<uint8_t>>(EncodeBmp(picture)));
    gdi::RegisterResource(name, resourceData_.back()->data(), resourceData_.back()->size());
    resources_.push_back(name);
  }

  // Raw pixel values of a surface, row by row, at its own pixel size.
  static std::vector<uint32_t> ReadAll(IDirectDrawSurface7* surface) {
    return test_support::ReadRawPixels(surface);
  }
  static void WriteAll(IDirectDrawSurface7* surface, const std::vector<uint32_t>& values) {
    test_support::WriteRawPixels(surface, values);
  }

 private:
  std::vector<HWND> windows_;
  std::vector<std::string> resources_;
  std::vector<std::unique_ptr<std::vector<uint8_t>>> resourceData_;
};

}  // namespace display_test
