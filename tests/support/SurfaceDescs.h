// The surface descriptions that DirectDraw tests and benchmarks ask CreateSurface for, named
// for what they make, and the capabilities that find a flipping chain's back buffer.
#pragma once

#include "platform/ddraw/DDraw.h"

namespace test_support {

inline DDSURFACEDESC2 OffscreenDesc(int width, int height) {
  DDSURFACEDESC2 desc;
  desc.dwSize = kDDSurfaceDesc2Size;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  desc.dwWidth = static_cast<DWORD>(width);
  desc.dwHeight = static_cast<DWORD>(height);
  return desc;
}

// The primary surface of a windowed program: the screen, drawn into through a clipper.
inline DDSURFACEDESC2 WindowedPrimaryDesc() {
  DDSURFACEDESC2 desc;
  desc.dwSize = kDDSurfaceDesc2Size;
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  return desc;
}

// A full-screen primary with one back buffer, asked for as the display asks for it (exclusive
// mode only).
inline DDSURFACEDESC2 FlippingChainDesc() {
  DDSURFACEDESC2 desc;
  desc.dwSize = kDDSurfaceDesc2Size;
  desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
  desc.dwBackBufferCount = 1;
  return desc;
}

// For GetAttachedSurface on a flipping chain's primary.
inline DDSCAPS2 BackBufferCaps() {
  DDSCAPS2 caps;
  caps.dwCaps = DDSCAPS_BACKBUFFER;
  return caps;
}

}  // namespace test_support
