// DRAW, LOAD and GRAB: shapes, pictures and sprites on the VGA screen.
#pragma once

#include <string_view>

namespace interp {

struct Interpreter;

// The text after "DRAW ", as written.
void DrawStatement(Interpreter& in, std::string_view argument);
// The text after "LOAD ", as written.
void LoadStatement(Interpreter& in, std::string_view argument);
// The text after "GRAB ", upper-cased.
void GrabStatement(Interpreter& in, std::string_view argument);

// Draws a 20 x 20 sprite (column by column, 255 transparent) with its top-left at
// (x, y), switching to VGA first.
void DrawSprite(Interpreter& in, std::string_view sprite, int x, int y);

}  // namespace interp
