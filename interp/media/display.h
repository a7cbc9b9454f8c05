// The display state every output statement consults, and text output.
#pragma once

#include <cstdint>
#include <string_view>

namespace interp {

struct Interpreter;

struct DisplayState {
  int vga_mode = 0;
  int foreground_colour = 7;
  int background_colour = 0;
  // The VGA-mode text cursor in 8 x 8 cells. Text runs on past the screen without
  // scrolling (to the same addresses modulo 65,536), so these only ever grow.
  int64_t text_row = 1;
  int64_t text_column = 1;
  uint8_t text_attribute = 0x07;  // the colours text is printed in on the text screen
};

// Shows text at the cursor; each carriage return in it ends a line. A new line
// follows when `new_line` is not 0.
void SayText(Interpreter& in, std::string_view text, float new_line);

// The cursor from (1, 1): the screen's own in text mode, (text_row, text_column) in VGA.
float CursorRow(Interpreter& in);
float CursorColumn(Interpreter& in);
void SetCursor(Interpreter& in, float row, float column);

// The colours later text is printed in (foreground 0-31, 16-31 blinking; background
// 0-15, the low three bits taking effect).
void SetTextColours(Interpreter& in, int foreground, int background);

// Clears the text screen in the current colours; the cursor goes home.
void ClearTextScreen(Interpreter& in);

// Back to the text screen as USE TEXT does it: cleared, text mode set; and on to
// the VGA screen as USE VGA does it.
void ReturnToTextMode(Interpreter& in);
void EnterGraphicsMode(Interpreter& in);

// Ends a line that holds text, so that what is shown next has a line of its own.
void StartOwnLine(Interpreter& in);

// Text on the screen at the cursor only, not in the plain stream (the line editor's
// field, its echo and its erasing).
void ShowOnScreen(Interpreter& in, std::string_view text);

// Text straight to the text console at its cursor (the trace), and to the stream.
void ConsolePrint(Interpreter& in, std::string_view text, bool new_line);

}  // namespace interp
