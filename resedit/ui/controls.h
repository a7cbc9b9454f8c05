// The small controls of the editor's screens: a double-line box, a 3-D button, the
// Yes/No/Help and OK/Cancel/Help dialogs, a scrolling list box and a one-line input
// field. They draw with the console's cursor and colours and leave the colours they
// set last; none saves the screen under it (the caller draws its screen again).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace resedit::ui {

struct Console;

// Dialog results.
constexpr int kAnswerYes = 1, kAnswerNo = 0, kAnswerEsc = -1;

// A box of 201/205/187/186/200/188 between the corners (top, left) and (bottom,
// right), its inside cleared, in the current colours.
void DrawDoubleBox(Console& c, int top, int left, int bottom, int right);

// A button of three rows (row to row + 2) and w + 2 columns, w the label's length
// without its "@" characters (an "@" marks the next character, drawn in
// `hot_colour`). States: 1 default, 2 being pressed (drawn pressed, then after 0.2 s
// as a default button, and `state` becomes 1), 3 pressed, 0 disabled, any other normal.
void DrawButton(Console& c, std::string_view label, int& state, int row, int col, int hot_colour);

// The message in a box with three buttons; returns kAnswerYes (Y, blank, Enter, S or
// a click on Yes), kAnswerNo (N) or kAnswerEsc. Help (H, F1 or its button) shows
// the help for `help_topic` and goes on waiting.
int YesNoHelpDialog(Console& c, std::string_view message, std::string_view help_topic);
// As YesNoHelpDialog with OK (O, blank, Enter) and Cancel (C); S is not accepted.
int OkCancelHelpDialog(Console& c, std::string_view message, std::string_view help_topic);

// The help page of a dialog's topic ("RESMSG1", "32klimit", "err"; any other, the
// general page) in a message box that a key closes.
void ShowHelp(Console& c, std::string_view help_topic);

// A list of `count` items (items[0] is item 1) at (row, col), `width` columns wide and
// height + 1 rows high, moved through with Up, Down, PgUp, PgDn, Home and End.
// Returns the chosen item (Enter), 0 for Esc, or minus the first character's code of
// any other key (so 0 for an extended key the list does not use). `current`, when
// given, receives the highlighted item at the return.
int ListBox(Console& c, const std::vector<std::string>& items, int row, int col, int width,
            int height, int count, int* current = nullptr);

// Prints `prompt` and `width` blanks (the field) at the cursor and reads a text:
// Enter returns it, Esc returns an empty text; characters of `refused` sound a short
// tone; a full field takes only Backspace and Enter; with width below 1 the first
// key's character is returned at once.
std::string InputField(Console& c, std::string_view prompt, int width, std::string_view refused);

}  // namespace resedit::ui
