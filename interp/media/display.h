// Text output, by the display state (display_state.h).
#pragma once

#include <string_view>

namespace interp {

struct Interpreter;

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
