// A top-level window's pixels read back as packed rows, to compare whole pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/Host.h"
#include "platform/win/WinApi.h"

namespace test_support {

// The client pixels of a window, 0x00RRGGBB, top-down, width per row; empty if it has none.
inline std::vector<uint32_t> WindowPicture(HWND hwnd) {
  const WindowPixels* pixels = GetWindowPixels(hwnd);
  std::vector<uint32_t> packed;
  if (pixels == nullptr || pixels->Data() == nullptr) return packed;
  host::CopyPicture(
      host::HostPixels{pixels->Data(), pixels->width, pixels->height, pixels->Pitch()}, packed);
  return packed;
}

}  // namespace test_support
