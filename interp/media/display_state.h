// The display state every output statement consults (display.h shows text by it).
#pragma once

#include <cstdint>

namespace interp {

struct DisplayState {
  int vga_mode = 0;
  int foreground_colour = 7;
  int background_colour = 0;
  // The VGA-mode text cursor in 8 x 8 cells. Text runs on past the screen without
  // scrolling (to the same addresses modulo 65,536), so these only ever grow.
  int64_t text_row = 1;
  int64_t text_column = 1;
  uint8_t text_attribute = 0x07;  // the colours text is printed in on the text screen
};

}  // namespace interp
