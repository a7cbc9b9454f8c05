// The editor's calls to the mouse driver (functions 0 to 3), in the forms its screens
// read them: text cells from (1, 1), or pixels from (1, 1) in mode 13h.
#pragma once

namespace resedit::ui {

struct Console;

struct MouseTextState {
  bool left = false, right = false;
  int row = 1, column = 1;  // driver y div 8 + 1, x div 8 + 1
};

struct MouseGraphicsState {
  bool left = false, right = false;
  int x = 1, y = 1;  // driver x + 1, y + 1 (x runs 1-640 across the 320 pixels)
};

// Function 0: the pointer hidden, in the middle of the screen; -1 (a driver is there).
int ResetMouse(Console& c);
void MouseShow(Console& c);  // function 1
void MouseHide(Console& c);  // function 2
// Function 3, read as text cells.
MouseTextState MouseTextStatus(Console& c);
// Function 3: sets left and right for buttons that are down but never clears them, so
// callers clear them before the call.
void MouseGraphicsStatus(Console& c, MouseGraphicsState& state);
// 1 when the left button is down now and up again 0.05 s later (a click), else 0.
int MouseClicked(Console& c);

}  // namespace resedit::ui
