// Presents through an SDL renderer, for a window SDL has no window surface for: on a display of
// a depth its framebuffer code does not know (30-bit deep colour), SDL_GetWindowSurface fails,
// while a renderer (OpenGL) still draws there. The picture stays in the host's memory and goes
// out as a streaming texture, placed as it would be in a surface of the window's size.
#include <SDL.h>

#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/host/ProgramName.h"
#include "platform/host/SdlHost.h"

namespace host {

void SdlHost::PresentThroughRenderer(NativeWindow& w) {
  const size_t pixels = static_cast<size_t>(w.pictureWidth) * static_cast<size_t>(w.pictureHeight);
  if (w.cannotDraw || pixels == 0 || w.picture.size() < pixels) return;
  if (w.renderer == nullptr) {
    const std::string surfaceError = SDL_GetError();
    w.renderer = SDL_CreateRenderer(w.sdl, -1, 0);
    if (w.renderer == nullptr) {
      // Nothing draws on this display (one of 8 bits with a palette): the window stays empty,
      // and the player is told why, once, rather than left looking at it.
      w.cannotDraw = true;
      std::fprintf(stderr,
                   "%s: cannot draw into the window on this display (no window surface: %s; "
                   "no renderer: %s)\n",
                   ProgramName().c_str(), surfaceError.c_str(), SDL_GetError());
      return;
    }
  }
  if (w.texture == nullptr || w.textureWidth != w.pictureWidth ||
      w.textureHeight != w.pictureHeight) {
    if (w.texture != nullptr) SDL_DestroyTexture(w.texture);
    w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                  w.pictureWidth, w.pictureHeight);
    if (w.texture == nullptr) return;
    // Whole steps stay sharp, as in a surface.
    SDL_SetTextureScaleMode(w.texture, SDL_ScaleModeNearest);
    w.textureWidth = w.pictureWidth;
    w.textureHeight = w.pictureHeight;
  }
  SDL_UpdateTexture(w.texture, nullptr, w.picture.data(), w.pictureWidth * 4);
  int outputWidth = 0, outputHeight = 0;
  if (SDL_GetRendererOutputSize(w.renderer, &outputWidth, &outputHeight) != 0) return;
  const Placement p = PicturePlacement(w, outputWidth, outputHeight);
  const uint32_t band = w.fullScreen ? 0 : kBorder;
  SDL_SetRenderDrawColor(w.renderer, static_cast<Uint8>(band >> 16), static_cast<Uint8>(band >> 8),
                         static_cast<Uint8>(band), 255);
  SDL_RenderClear(w.renderer);
  const SDL_Rect dest{p.x, p.y, p.width, p.height};
  SDL_RenderCopy(w.renderer, w.texture, nullptr, &dest);
  SDL_RenderPresent(w.renderer);
}

void SdlHost::ReleaseRenderer(NativeWindow& w) {
  if (w.texture != nullptr) SDL_DestroyTexture(w.texture);
  if (w.renderer != nullptr) SDL_DestroyRenderer(w.renderer);
  w.texture = nullptr;
  w.renderer = nullptr;
}

}  // namespace host
