// The sprite painter: a 20 x 20 sprite edited pixel by pixel in mode 13h with the
// mouse and the keyboard. Sprites are 400 bytes, column by column (byte 20 x x + y
// is the pixel at column x, row y), one palette index each, 255 transparent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace resedit::ui {
struct Console;
}

namespace resedit::sprite {

// What the painter keeps from one use to the next within a run.
struct SpriteEditorState {
  uint8_t current_colour = 0;  // the colour the mouse paints with
};

// Edits `sprite` (a text shorter than 400 bytes loads colour 0 where it ends) and
// returns the edited 400 bytes, or an empty text when the user chose not to save.
// Always leaves the screen in the 80 x 25 text mode.
std::string SpriteEditor(ui::Console& c, SpriteEditorState& state, std::string_view sprite);

}  // namespace resedit::sprite
