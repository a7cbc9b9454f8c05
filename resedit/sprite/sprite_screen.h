// The sprite painter's mode 13h screen: the grid of 5 x 5 blocks with its frame, the
// preview at the sprite's own size, the title, the key legend and the colour strip.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "resedit/sprite/sprite_grid.h"

namespace resedit::ui {
struct Console;
}

namespace resedit::sprite {

// The whole screen, on a mode 13h screen already cleared; the pointer is shown.
void DrawSpriteScreen(ui::Console& c, const SpriteGrid& grid, uint8_t colour);
// The grid and the preview, with the pointer hidden meanwhile.
void DrawGridAndPreview(ui::Console& c, const SpriteGrid& grid);
// The five blocks around `colour` and its number.
void DrawColourStrip(ui::Console& c, uint8_t colour);

struct Cell {
  int x = 0, y = 0;
};
// The grid cell under the pixel (column, row), or nothing off the grid.
std::optional<Cell> CellUnder(int column, int row);

// Back to the text screen, the pointer hidden (the text screens do not use it).
void LeaveGraphics(ui::Console& c);
// Ends the run from the painter: the text screen, `message` on it, exit status 1.
[[noreturn]] void EndWithMessage(ui::Console& c, std::string_view message);

}  // namespace resedit::sprite
