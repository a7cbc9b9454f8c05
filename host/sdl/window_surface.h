// The window's own pixels, scaled by the CPU. Only the part of the picture that
// changed is scaled and sent to the display, so a blinking cursor costs a few
// hundred pixels rather than a frame: idle windows stay idle even where OpenGL is
// done in software (virtual machines, remote and virtual X servers).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "host/window_picture.h"

namespace host::window {

struct Surface {
  SDL_Surface* pixels = nullptr;  // SDL's, good until the window's size changes
  Area area;                      // where the picture goes on it
  ScaleMap map;
  std::vector<uint32_t> mapped;  // the picture in the surface's pixel format
};

// Takes the window's surface afresh (at the start, after a resize) and blackens it;
// false when the window has none.
bool AttachSurface(SDL_Window* window, Scaling scaling, Surface& surface);

// Scales `patch` of the 640 x 400 RGB picture onto the surface and sends that part of
// the window to the display.
void DrawPatch(SDL_Window* window, const std::vector<uint8_t>& rgb, Patch patch, Surface& surface);

// Scales the whole picture (nothing when `rgb` is empty) and sends the whole window.
void DrawWhole(SDL_Window* window, const std::vector<uint8_t>& rgb, Surface& surface);

}  // namespace host::window
