// The open-file window: the names in one directory that match a mask, its
// subdirectories, and a file-name field; it draws over the current screen and puts
// back what was under it when it closes.
#pragma once

#include <string>
#include <string_view>

namespace resedit::ui {

struct Console;

// Lets the user choose a file; `result` receives its full DOS path, or an empty text
// (Esc). `mouse` is 0 (the mouse is not used); the attributes colour the window, the
// current items and the accents; `with_shadow` and `style` go to the outer window.
// The first directory is the current one, searched with `mask` (such as "*.GIF").
void FilePicker(Console& c, std::string& result, int mouse, int window_attribute,
                int highlight_attribute, int accent_attribute, bool with_shadow, int style,
                std::string_view mask);

}  // namespace resedit::ui
