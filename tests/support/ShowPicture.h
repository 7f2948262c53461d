// A picture drawn into a host window as the window system draws it, then presented.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/Host.h"

namespace test_support {

// Copies width x height pixels (rows pitch apart, width when 0) into the window's picture and
// presents it; false when the host has no picture of that size for the window.
inline bool ShowPicture(host::Host& host, int window, const std::vector<uint32_t>& pixels,
                        int width, int height, int pitch = 0) {
  const host::HostPicture into = host.NativePicture(window, width, height);
  if (!host::CopyPicture(host::HostPixels{pixels.data(), width, height, pitch != 0 ? pitch : width},
                         into)) {
    return false;
  }
  host.PresentNativeWindow(window);
  return true;
}

}  // namespace test_support
