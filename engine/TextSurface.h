// TVornTextSurface: one message rendered once with a GDI font into its own surface, keyed on the
// engine's background colour, and blitted at a fixed place of the back buffer every frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "display/VornDisplay.h"

class TVorn2dEngine;

class TVornTextSurface {
 public:
  // Font 0 renders with the device context's default font.
  TVornTextSurface(TVorn2dEngine* Engine, const std::string& Text, HFONT Font, TColor Color,
                   int32_t X, int32_t Y);
  TVornTextSurface(const TVornTextSurface&) = delete;
  TVornTextSurface& operator=(const TVornTextSurface&) = delete;
  ~TVornTextSurface();

  // The whole surface with its top-left corner at (FX, FY), used as given.
  void Draw();

  TVorn2dEngine* FEngine = nullptr;
  std::unique_ptr<TSurface> FSurface;
  std::string FText;
  HFONT FFont = nullptr;
  TColor FColor = 0;
  int32_t FX = 0;
  int32_t FY = 0;
};
