// Button labels: an "@" marks the next character as the hot letter and is not shown.
#pragma once

#include <string_view>

namespace resedit::ui {

struct Console;

// The columns the label takes on the screen.
int LabelWidth(std::string_view label);

// Draws the label at the cursor in (foreground, background), its hot letter in
// `hot_colour` on the same background.
void DrawLabel(Console& c, std::string_view label, int foreground, int background, int hot_colour);

}  // namespace resedit::ui
