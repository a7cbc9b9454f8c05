// The mouse driver, functions 0 to 3, in the driver's coordinates
// (x 0-639, y 0-199 in both modes the system uses).
#pragma once

namespace platform {

struct Machine;

struct MouseState {
  int x = 320, y = 100;
  bool left = false, right = false;
  int hide_count = 1;  // the pointer shows while this is 0
  // A click can be over before the program next looks (a tap, or a press and release
  // read together): a press that no status query has reported yet keeps its button
  // down, and its release waits, with the point where it came, for the next query.
  int unseen_presses = 0;  // bit 0 left, bit 1 right
  int held_releases = 0;
  int release_x = 0, release_y = 0;
};

namespace mouse {

struct Status {
  int x = 0, y = 0;
  int buttons = 0;  // bit 0 left, bit 1 right
};

void Reset(Machine& m);    // function 0
void Show(Machine& m);     // function 1
void Hide(Machine& m);     // function 2
Status Query(Machine& m);  // function 3: takes pending mouse input first
// Applies a press or release of `button` (0 left, 1 right) as the driver sees it.
void SetButton(Machine& m, int button, bool down);
bool Shown(const Machine& m);

}  // namespace mouse
}  // namespace platform
