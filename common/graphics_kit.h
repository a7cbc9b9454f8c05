// The graphics kit: mode 13h drawing on the virtual PC's video window (A000:0000,
// pixel (x, y) at 320 * y + x, addresses wrapping at 64 KiB) and the BIOS mode sets.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/kit_state.h"

namespace platform {
struct Machine;
}

namespace common {

void SetGraphicsMode(platform::Machine& m);  // BIOS mode 13h: cleared, default palette
void SetTextMode(platform::Machine& m);      // BIOS mode 03h: 80 x 25 colour text

// Asks the BIOS where its 8 x 8 font is and keeps the address for the text operations.
void LoadRomFont(platform::Machine& m, KitState& kit);

// Pixels have no clipping: (x, y) is the byte at 320 x y + x modulo 65,536 of the
// window, for any coordinates.
void PutPixel(platform::Machine& m, int64_t x, int64_t y, int colour);
// 16 bits: the low byte is the pixel, the high byte the next one.
uint16_t GetPixel(const platform::Machine& m, int64_t x, int64_t y);

// Each character's glyph with its top-left at (x, y): set bits in `colour`, clear bits
// in `background` only when it is above 0; then x grows by `advance`, and at 320 or
// more x becomes 0 and y grows by `wrap_step`.
void DrawText(platform::Machine& m, const KitState& kit, int64_t x, int64_t y,
              std::string_view text, int colour, int advance, int wrap_step, int background);
void DrawTextAtCursor(platform::Machine& m, const KitState& kit, std::string_view text, int colour,
                      int advance, int wrap_step, int background);

// Clamps every coordinate into the screen (x 0-319, y 0-199), then draws the line,
// both ends included, one pixel per step along the longer axis.
void DrawLine(platform::Machine& m, int x1, int y1, int x2, int y2, int colour);

// The outline of an ellipse around (cx, cy) with radii rx across and ry down, four-way
// symmetric, gaps between neighbouring columns filled, pixels as PutPixel sets them.
// Only the part whose coordinates fit in 16 bits (-32,768 to 32,767) is drawn, so an
// ellipse costs at most a few times what the window holds, however large it is.
// False (nothing drawn) when rx or ry is below 1: the caller reports error 9.
bool DrawEllipse(platform::Machine& m, int cx, int cy, int rx, int ry, int colour);

// Shows the first image of a GIF picture (the whole file's bytes) with its top-left at
// (x, y). The global colour table, when there is one, loads colour registers 0 to N-1
// (each value divided by 4). Pixels at x 320 or more, left of 0, above 0 or below row
// 199 are dropped. `before_colours` runs once the image descriptor is read, before the
// colours are loaded (a program that must switch to mode 13h itself does it there).
// On a refusal returns false with `message` one line saying why: "Bad screen
// descriptor.", "Unknown extension type.", "Can't handle local colormaps.", or what
// is wrong with a picture that cannot be decoded.
bool LoadGif(platform::Machine& m, std::string_view gif, int x, int y, std::string& message,
             const std::function<void()>& before_colours = {});

}  // namespace common
