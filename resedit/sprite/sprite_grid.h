// The sprite painter's pixel grid and its 400-byte form (column by column: byte
// 20 x x + y is the cell at column x, row y).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/resource_file.h"

namespace resedit::sprite {

constexpr int kGridSide = common::kSpriteSide;
constexpr int kSpriteBytes = kGridSide * kGridSide;

struct SpriteGrid {
  std::array<std::array<uint8_t, kGridSide>, kGridSide> cells{};  // cells[x][y]
};

// A text shorter than 400 bytes leaves colour 0 in the cells it does not reach;
// bytes past the 400th are not the sprite's.
SpriteGrid LoadGrid(std::string_view sprite);
std::string GridBytes(const SpriteGrid& grid);

// Every cell (x, y) takes the value that cell (y, x) had.
void Transpose(SpriteGrid& grid);

}  // namespace resedit::sprite
