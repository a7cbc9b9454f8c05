// "dat.dat": the sprite exported as text, for programs that build sprites from
// numbers.
#pragma once

#include <string>

#include "resedit/sprite/sprite_grid.h"

namespace resedit::ui {
struct Console;
}

namespace resedit::sprite {

// Column by column, each cell as " N ," (the number's own leading blank, one blank
// after it, a comma), all on one line ending with CR LF.
std::string DatText(const SpriteGrid& grid);

// Writes the file in the current directory, whole or not at all; a file that cannot
// be written ends the run with a message saying why.
void WriteDatFile(ui::Console& c, const SpriteGrid& grid);

}  // namespace resedit::sprite
