#include "common/graphics_kit.h"

#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/rom_fonts.h"
#include "platform/video.h"
#include "tests/unit/platform/test_machine.h"

namespace common {
namespace {

struct Kit {
  Kit() {
    SetGraphicsMode(pc.machine);
    LoadRomFont(pc.machine, kit);
  }
  uint8_t Pixel(int x, int y) { return uint8_t(GetPixel(pc.machine, x, y)); }
  // The glyph's rows as the screen shows them at (x, y) in `colour`.
  bool ShowsGlyph(int x, int y, uint8_t code, int colour) {
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        bool set = platform::kFont8x8[code * 8 + r] & (0x80 >> c);
        if (set != (Pixel(x + c, y + r) == colour)) return false;
      }
    }
    return true;
  }
  platform::testing::TestMachine pc;
  KitState kit;
};

TEST(GraphicsKit, DrawsTextWithAdvanceWrapAndBackground) {
  Kit k;
  DrawText(k.pc.machine, k.kit, 8, 8, "AB", 4, 8, 5, 0);
  EXPECT_TRUE(k.ShowsGlyph(8, 8, 'A', 4));
  EXPECT_TRUE(k.ShowsGlyph(16, 8, 'B', 4));
  EXPECT_EQ(k.Pixel(8, 15), 0);  // background 0 leaves the pixels alone
  DrawText(k.pc.machine, k.kit, 312, 40, "XY", 7, 8, 5, 2);
  EXPECT_TRUE(k.ShowsGlyph(312, 40, 'X', 7));
  EXPECT_TRUE(k.ShowsGlyph(0, 45, 'Y', 7));  // past x 320: to x 0, 5 rows down
  EXPECT_EQ(k.Pixel(0, 52), 2);              // a clear bit in the background colour
  k.kit.kit_row = 2;
  k.kit.kit_column = 3;
  DrawTextAtCursor(k.pc.machine, k.kit, "C", 9, 8, 5, 0);
  EXPECT_TRUE(k.ShowsGlyph(24, 10, 'C', 9));
}

TEST(GraphicsKit, PixelsWrapAtSixtyFourKilobytes) {
  Kit k;
  PutPixel(k.pc.machine, 0, 205, 9);  // 320 * 205 = 65600 -> 64 within the window
  EXPECT_EQ(k.Pixel(64, 0), 9);
  PutPixel(k.pc.machine, 10, 0, 0x1FF);  // the low 8 bits
  EXPECT_EQ(k.Pixel(10, 0), 0xFF);
  PutPixel(k.pc.machine, 11, 0, 3);
  EXPECT_EQ(GetPixel(k.pc.machine, 10, 0), 0x03FF);  // the next pixel in the high byte
}

}  // namespace
}  // namespace common
