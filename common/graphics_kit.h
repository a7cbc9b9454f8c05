// The graphics kit: mode 13h drawing on the virtual PC's video window (A000:0000,
// pixel (x, y) at 320 * y + x, addresses wrapping at 64 KiB) and the BIOS mode sets.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {
struct Machine;
}

namespace common {

// The kit's own state: where the 8 x 8 font is, and the text cursor of
// DrawTextAtCursor (in 8-pixel columns and 5-pixel rows).
struct KitState {
  uint32_t rom_font = 0;
  int kit_row = 0;
  int kit_column = 0;
};

void SetGraphicsMode(platform::Machine& m);  // BIOS mode 13h: cleared, default palette
void SetTextMode(platform::Machine& m);      // BIOS mode 03h: 80 x 25 colour text

// Asks the BIOS where its 8 x 8 font is and keeps the address for the text operations.
void LoadRomFont(platform::Machine& m, KitState& kit);

void PutPixel(platform::Machine& m, int x, int y, int colour);
// 16 bits: the low byte is the pixel, the high byte the next one.
uint16_t GetPixel(const platform::Machine& m, int x, int y);

// Each character's glyph with its top-left at (x, y): set bits in `colour`, clear bits
// in `background` only when it is above 0; then x grows by `advance`, and at 320 or
// more x becomes 0 and y grows by `wrap_step`.
void DrawText(platform::Machine& m, const KitState& kit, int x, int y, std::string_view text,
              int colour, int advance, int wrap_step, int background);
void DrawTextAtCursor(platform::Machine& m, const KitState& kit, std::string_view text, int colour,
                      int advance, int wrap_step, int background);

}  // namespace common
