// The graphics kit's own state (graphics_kit.h draws by it).
#pragma once

#include <cstdint>

namespace common {

// The kit's own state: where the 8 x 8 font is, and the text cursor of
// DrawTextAtCursor (in 8-pixel columns and 5-pixel rows).
struct KitState {
  uint32_t rom_font = 0;
  int kit_row = 0;
  int kit_column = 0;
};

}  // namespace common
