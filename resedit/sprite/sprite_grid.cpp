/*
 * Converts sprites between text and grid, column first both ways, so 400 bytes loaded come back
 * unchanged.
 */
#include "resedit/sprite/sprite_grid.h"

#include <algorithm>

namespace resedit::sprite {

SpriteGrid LoadGrid(std::string_view sprite) {
  SpriteGrid grid;
  std::size_t count = std::min<std::size_t>(sprite.size(), kSpriteBytes);
  for (std::size_t i = 0; i < count; ++i) {
    // Byte 47 lands in column 2, row 7.
    grid.cells[i / kGridSide][i % kGridSide] = uint8_t(sprite[i]);
  }
  return grid;
}

std::string GridBytes(const SpriteGrid& grid) {
  std::string bytes;
  bytes.reserve(kSpriteBytes);
  for (const auto& column : grid.cells) bytes.append(column.begin(), column.end());
  return bytes;
}

void Transpose(SpriteGrid& grid) {
  // Without the copy, cells already overwritten would be read as sources.
  const SpriteGrid scratch = grid;
  for (int x = 0; x < kGridSide; ++x) {
    for (int y = 0; y < kGridSide; ++y) grid.cells[x][y] = scratch.cells[y][x];
  }
}

}  // namespace resedit::sprite
