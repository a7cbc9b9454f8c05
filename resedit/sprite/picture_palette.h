// "G" of the sprite painter: a GIF picture shown for its colours, so that the sprite
// is painted with the picture's palette.
#pragma once

namespace resedit::ui {
struct Console;
}

namespace resedit::sprite {

// Asks for a file name on the mode 13h screen and shows that picture, which loads
// its palette. An empty answer, or a name that gives no file to read, only beeps; a
// picture the kit refuses ends the run with the kit's message. The caller draws its
// screen again in any case.
void LoadPicturePalette(ui::Console& c);

}  // namespace resedit::sprite
