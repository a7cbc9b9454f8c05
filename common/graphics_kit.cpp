#include "common/graphics_kit.h"

#include "platform/machine.h"
#include "platform/video.h"

namespace common {

void SetGraphicsMode(platform::Machine& m) { platform::video::SetGraphicsMode(m); }

void SetTextMode(platform::Machine& m) { platform::video::SetTextMode(m); }

void LoadRomFont(platform::Machine& m, KitState& kit) {
  kit.rom_font = platform::video::RomFont8x8Address(m);
}

namespace {

uint32_t WindowOffset(int x, int y) { return uint32_t(320 * y + x) & 0xFFFF; }

}  // namespace

void PutPixel(platform::Machine& m, int x, int y, int colour) {
  m.memory.Write8(platform::kVgaWindow + WindowOffset(x, y), uint8_t(colour));
  m.video.dirty = true;
}

uint16_t GetPixel(const platform::Machine& m, int x, int y) {
  uint32_t at = WindowOffset(x, y);
  return uint16_t(m.memory.Read8(platform::kVgaWindow + at) |
                  (m.memory.Read8(platform::kVgaWindow + ((at + 1) & 0xFFFF)) << 8));
}

void DrawText(platform::Machine& m, const KitState& kit, int x, int y, std::string_view text,
              int colour, int advance, int wrap_step, int background) {
  for (char ch : text) {
    uint32_t glyph = kit.rom_font + 8u * uint8_t(ch);
    for (int r = 0; r < 8; ++r) {
      uint8_t bits = m.memory.Read8(glyph + uint32_t(r));
      for (int c = 0; c < 8; ++c) {
        if (bits & (0x80 >> c)) {
          PutPixel(m, x + c, y + r, colour);
        } else if (background > 0) {
          PutPixel(m, x + c, y + r, background);
        }
      }
    }
    x += advance;
    if (x >= 320) {
      x = 0;
      y += wrap_step;
    }
  }
}

void DrawTextAtCursor(platform::Machine& m, const KitState& kit, std::string_view text, int colour,
                      int advance, int wrap_step, int background) {
  DrawText(m, kit, 8 * kit.kit_column, 5 * kit.kit_row, text, colour, advance, wrap_step, background);
}

}  // namespace common
