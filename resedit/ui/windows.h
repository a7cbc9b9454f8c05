// The richer text-mode pieces the file picker is made of: windows with frame styles,
// a title and a shadow; saving and restoring the screen under them; buttons with a
// half-block shadow; a centred message box; and a fixed-width field editor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace resedit::ui {

struct Console;

struct SplitColours {
  int foreground = 0, background = 0;
};
// A colour byte as (attribute AND 15, ((attribute - foreground) / 16) AND 255).
SplitColours SplitAttribute(int attribute);

// The segment of text video memory: B000h when the BIOS data area's CRT port (word at
// 0040:0063) has the low byte B4h (a monochrome adapter), else B800h.
uint16_t VideoSegment(const Console& c);

// The cells of rows top..bottom, columns left..right (two more columns and one more
// row with the shadow) as three header bytes (top, left, bytes per row) and each
// row's character-attribute pairs, straight from video memory.
std::string SaveScreen(Console& c, int top, int left, int bottom, int right, bool with_shadow);
// Writes a saved area back where it came from and empties it.
void RestoreScreen(Console& c, std::string& saved);

// A frame of `style` (1 single, 2 double, 3 double across and single down, 4 single
// across and double down, other: blanks) in the colours of `attribute`, its inside
// blank, the title (when not empty) centred in the top row between brackets; with the
// shadow, the two columns right of it and the row below it turn grey on black.
void DrawWindow(Console& c, std::string_view title, int top, int left, int bottom, int right,
                int attribute, bool with_shadow, int style);

// A one-row button with a half-block shadow. States: 0 (and any other) normal, 2
// pressed (moved right one column, no shadow), 1 a click: pressed for 0.2 s, then normal.
void ShadowButton(Console& c, std::string_view label, int state, int row, int col, int hot_colour,
                  int button_attribute, int background_attribute);

// The lines up to the first empty one in a window with `title`; centre_mode 1 or 3
// centres it across, 2 or 3 down (row and col receive its top-left corner), else it
// is at (row, col). Waits `seconds`, or for a key when that is 0 or less, then puts
// back the screen under it.
void MessageBox(Console& c, const std::vector<std::string>& lines, std::string_view title,
                double seconds, int centre_mode, int& row, int& col, int text_colour, int attribute,
                bool with_shadow, int style);

// Edits `value` (a text as wide as the field, its trailing blanks the empty part,
// shown as `fill_char`) at (row, col) in the current colours. `key` 255 on entry only
// draws the field. Otherwise returns when Enter, Tab, Up, Down (the value takes the
// edited text) or Esc (the value stays) ends it; `key` then holds that key's code.
// Only characters of `allowed` are taken (its first character 24 upper-cases what is
// typed, 25 lower-cases it); Insert switches between overwrite and insert.
// `shown_width` above 0 and below the value's length makes the field that many
// columns wide on the screen: it then shows the part of the value around the cursor
// and scrolls with it (a long path in a narrow field).
void EditField(Console& c, std::string_view allowed, std::string& value, int row, int col,
               char fill_char, int& key, int shown_width = 0);

// 1 when the keyboard's insert state is on (overwrite in the field editor), else 0.
int InsertActive(const Console& c);

}  // namespace resedit::ui
